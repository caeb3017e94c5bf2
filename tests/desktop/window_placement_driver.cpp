// Opens the main window, a battle over it and then the end window as the
// game does, on the platform the game itself would choose, and finds each
// window in a screenshot of the whole screen taken by the compositor. The
// test script that runs it takes the screenshots.
//
// Prints "platform NAME" and the QT_QPA_PLATFORM it leaves to the programs it
// starts, then "ready" once the battle window is up, and then reads the
// screenshot's path from its standard input; the same again for the end
// window. Prints where the windows were found, and exits 0 when
// the battle and end windows' centres lie on the main window's centre
// (within half a title bar), 1 when not, 2 when a window was not found.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "battle.h"
#include "form1.h"
#include "form_end.h"
#include "form_sensou.h"
#include "game.h"
#include "modal.h"
#include "module1.h"
#include "platform_choice.h"
#include "program.h"
#include "random.h"
#include "screen.h"
#include "window_over_owner.h"

using namespace orvanta;

namespace {

const QRgb kCream = qRgb(255, 255, 192);
const QRgb kBlack = qRgb(0, 0, 0);

bool Same(QRgb a, QRgb b) { return (a & 0xffffff) == (b & 0xffffff); }

// The battle window in the screenshot: its one-pixel black outer frame of the
// window's size with the cream background just inside it.
std::optional<QPoint> FindBattle(const QImage& shot, QSize size) {
  for (int y = 0; y + size.height() <= shot.height(); ++y) {
    for (int x = 0; x + size.width() <= shot.width(); ++x) {
      const int right = x + size.width() - 1, bottom = y + size.height() - 1;
      if (!Same(shot.pixel(x, y), kBlack) || !Same(shot.pixel(right, bottom), kBlack) ||
          !Same(shot.pixel(x + 1, y + 1), kCream) || !Same(shot.pixel(right - 1, bottom - 1), kCream)) {
        continue;
      }
      bool frame = true;
      for (int i = x; frame && i <= right; ++i) frame = Same(shot.pixel(i, y), kBlack) && Same(shot.pixel(i, bottom), kBlack);
      for (int j = y; frame && j <= bottom; ++j) frame = Same(shot.pixel(x, j), kBlack) && Same(shot.pixel(right, j), kBlack);
      if (frame) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// Where a block of own's drawing matches the screenshot, given as the place
// of own's top-left corner.
std::optional<QPoint> FindBlock(const QImage& shot, const QImage& own, QRect block) {
  for (int y = 0; y + own.height() <= shot.height(); ++y) {
    for (int x = 0; x + own.width() <= shot.width(); ++x) {
      bool match = true;
      for (int j = block.top(); match && j <= block.bottom(); j += 3) {
        for (int i = block.left(); match && i <= block.right(); i += 3) {
          match = Same(shot.pixel(x + i, y + j), own.pixel(i, j));
        }
      }
      if (match) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// The main window in the screenshot: where a corner block of its own drawing
// matches. Each corner is tried in turn, for a battle window may cover one.
std::optional<QPoint> FindMain(const QImage& shot, const QImage& own) {
  const int side = 40;
  for (const QPoint corner : {QPoint(0, 0), QPoint(own.width() - side, 0), QPoint(0, own.height() - side),
                              QPoint(own.width() - side, own.height() - side)}) {
    if (const auto found = FindBlock(shot, own, QRect(corner, QSize(side, side)))) return found;
  }
  return std::nullopt;
}

// Asks the test script for a screenshot of the whole screen and loads it.
QImage TakeScreenshot() {
  std::printf("ready\n");
  std::fflush(stdout);
  std::string path;
  std::getline(std::cin, path);
  const QImage shot = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  std::printf("screenshot %dx%d\n", shot.width(), shot.height());
  return shot;
}

}  // namespace

int main(int argc, char* argv[]) {
  const auto app = ui::CreateApplication(argc, argv);
  ui::SetUpApplication("io.github.pelumo.Orvanta");
  std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
  // What programs started from here (the desktop's opener) would inherit.
  std::printf("environment QT_QPA_PLATFORM=%s\n", qgetenv("QT_QPA_PLATFORM").constData());
  std::fflush(stdout);

  Module1 state;
  EngineRandom random;
  ui::Form1 form;
  Game game(state, random, form);
  form.Start(game);
  if (const QScreen* screen = form.screen()) ui::CentreOver(form, screen->availableGeometry());
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 2;
  QTest::qWait(300);  // let the compositor place and draw it
  const QImage own = form.grab().toImage().convertToFormat(QImage::Format_RGB32);

  // A battle of 姫路 on 京, opened by the main window as the rules open it.
  state.CurrentProvince = 9;
  state.TargetProvince = 1;
  state.ActingDaimyo = 9;
  state.DefendingDaimyo = 1;
  state.Soldiers[9] = 4500;
  state.Soldiers[1] = 1000;
  // Each window's verdict: 0 centred, 1 not, 2 not found.
  int battleResult = 2;
  int endResult = 2;
  // The end window covers the whole main window: the main window is found
  // in the battle's screenshot, and it does not move.
  std::optional<QPoint> mainAt;
  ui::ModalSeam::SetAnswerer([&](QDialog* window) {
    if (!QTest::qWaitForWindowExposed(window)) return;
    auto* battle = qobject_cast<ui::FormSensou*>(window);
    if (battle) battle->Timer1->stop();  // hold the picture still
    auto* end = qobject_cast<ui::FormEnd*>(window);
    if (end) end->Timer1->stop();
    QTest::qWait(500);
    const QImage shot = TakeScreenshot();
    if (!mainAt) mainAt = FindMain(shot, own);
    if (mainAt) std::printf("main window at %d,%d size %dx%d\n", mainAt->x(), mainAt->y(), own.width(), own.height());
    std::optional<QPoint> at;
    if (battle) {
      at = FindBattle(shot, battle->size());
    } else {
      // The end window: where a block of its own picture matches.
      const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
      at = FindBlock(shot, drawn, QRect(drawn.width() / 2 - 20, drawn.height() / 2 - 20, 40, 40));
    }
    const char* name = battle ? "battle" : "end";
    if (at) std::printf("%s window at %d,%d size %dx%d\n", name, at->x(), at->y(), window->width(), window->height());
    int& result = battle ? battleResult : endResult;
    if (mainAt && at) {
      const QPoint mainCentre = *mainAt + QPoint(own.width() / 2, own.height() / 2);
      const QPoint centre = *at + QPoint(window->width() / 2, window->height() / 2);
      const QPoint off = centre - mainCentre;
      std::printf("%s centre - main centre = %d,%d\n", name, off.x(), off.y());
      // Qt centres over the main window's frame as the window manager tells
      // it; a compositor that draws a frame without telling (weston) leaves
      // the window off the centre of the inside by up to half the frame: a
      // border of a few pixels, a title bar of up to 60. Weston's X11 window
      // manager also places a window that names its owner (WM_TRANSIENT_FOR)
      // at its offset from the owner's frame window, whose edge lies outside
      // the frame it draws by the width of its shadow: 26 pixels here.
      result = (std::abs(off.x()) <= 32 && off.y() <= 8 && off.y() >= -32) ? 0 : 1;
    }
    std::fflush(stdout);
    if (battle) {
      // Let the battle finish at once and close itself.
      battle->Timer1->setInterval(1);
      battle->Timer1->start();
    } else {
      window->close();
    }
  });
  Battle battle(state, random);
  form.FightBattle(battle);
  form.ShowEndScreen(Outcome::Victory, U"1600\r\n羽柴秀吉は天下人となりました\r\nおめでとうございます");
  ui::ModalSeam::SetAnswerer({});
  std::printf("battle %s, end %s\n", battleResult == 0 ? "centred" : "not centred",
              endResult == 0 ? "centred" : "not centred");
  return std::max(battleResult, endResult);
}
