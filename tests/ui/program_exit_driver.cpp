// A real run of the game program that a test starts as a separate process:
// the player chooses 羽柴 (house 9), the position is then set so that house 9
// holds thirteen provinces and 薩摩 stands alone and empty, and the driver
// plays the player's turns (attacking 薩摩 when it can, passing otherwise)
// until the victory and the end window. It writes what it sees to stdout;
// the program's own exit status is what the test checks.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "form1.h"
#include "form_end.h"
#include "form_sensou.h"
#include "game.h"
#include "modal.h"
#include "module1.h"
#include "program.h"
#include "random.h"

using namespace orvanta;

namespace {

void Say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// House 9 holds everything but 薩摩, which house 14 holds with no troops and
// no gold (so its own turns only inspect its domain).
void PrepareNearVictory(Module1& s) {
  for (int p = 1; p <= kProvinceCount; ++p) {
    s.Owner[p] = p == 14 ? 14 : 9;
    s.Soldiers[p] = p == 14 ? 0 : 60;
    s.Rice[p] = p == 14 ? 0 : 150;
  }
  s.Gold[14] = 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  ui::SetUpApplication("orvanta-exit-driver");
  Module1 state;
  EngineRandom random;
  ui::Form1 main;
  Game game(state, random, main);
  main.Start(game);
  main.Timer1->setInterval(1);  // the computer's turns at full speed

  ui::ModalSeam::SetAnswerer([&](QDialog* window) {
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
      Say(QStringLiteral("message: ") + box->text());
      if (box->text().startsWith(QStringLiteral("あなたは"))) PrepareNearVictory(state);
      box->accept();
    } else if (auto* battle = qobject_cast<ui::FormSensou*>(window)) {
      QTest::keyClick(battle, Qt::Key_Space);  // hurry the rounds
    } else if (auto* end = qobject_cast<ui::FormEnd*>(window)) {
      const int shown = end->Image1[0]->isVisible() ? 0 : 1;
      Say(QStringLiteral("end window: picture %1: ").arg(shown) +
          end->Label1->text().replace(QRegularExpression(QStringLiteral("\r?\n")), QStringLiteral("|")));
      QTest::mouseClick(end->Image1[shown], Qt::LeftButton);
    }
  });

  // On each of the player's turns: attack 薩摩 when its castle is offered,
  // otherwise pass.
  QTimer player;
  player.setInterval(1);
  QObject::connect(&player, &QTimer::timeout, [&] {
    if (state.GameStarted == 0 || game.TurnRunning() || game.Over() || main.Timer1->isActive()) return;
    if (main.Command2[13]->isEnabled()) {
      main.Command2[13]->click();
    } else {
      main.Command1[7]->click();
    }
  });

  QTimer::singleShot(0, &main, [&] {
    main.Command2[8]->click();  // choose 羽柴 by its castle
  });
  player.start();
  const int status = ui::RunProgram(app, main);
  Say(QStringLiteral("program ended: %1").arg(status));
  return status;
}
