// Draws text, the first frame or the game's pop-ups in a process of its own,
// so that each run starts with fontconfig untouched, as the game does;
// test_game_face runs it.
//
//   orvanta-font-face-driver MODE OUT.png
//
// MODE is one of
//   game        the program's font set-up, then a few glyphs in the game's face
//   plain       no set-up (fontconfig's full configuration), the same glyphs
//               in the face the game's own choice gives there
//   reference   no set-up, the same glyphs in the face the game must use,
//               named directly, never merged with a fallback face
//   other       no set-up, the same glyphs in DejaVu Sans: a face that is not
//               the game's, to show that the comparison tells faces apart
//   frame       the program's font set-up, then the main window's first frame
//   frame-full  no set-up, the main window's first frame
//   popups      the program's font set-up, then the home-page link's tooltip
//               above one of the game's message boxes, as they are shown
//   popups-full no set-up, the same
// It prints "start quick" or "start full" for the modes with the set-up,
// "family NAME" for the family the game's fonts ask for and "families
// A|B|..." for the families Qt was given.

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <string>

#include "font_configuration.h"
#include "form1.h"
#include "game.h"
#include "game_font.h"
#include "modal.h"
#include "module1.h"
#include "picture_label.h"
#include "platform_choice.h"
#include "program.h"
#include "random.h"

namespace {

// The face the game must draw with: its own where installed, else IPA P
// Gothic (which the game's set-up installs).
QString ExpectedFamily() {
  const QString own = orvanta::ui::GameFaceName();
  return QFontDatabase::hasFamily(own) ? own : QStringLiteral("IPAPGothic");
}

// Japanese and Latin glyphs at two of the game's sizes, one of them bold.
QImage DrawGlyphs(const QFont& regular, const QFont& bold) {
  QImage image(420, 70, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  painter.setFont(regular);
  painter.drawText(4, 24, QStringLiteral("大名を選んでください。羽柴秀吉 兵10"));
  painter.setFont(bold);
  painter.drawText(4, 58, QStringLiteral("1582年 夏 京 Pelumo"));
  return image;
}

void PrintStart(orvanta::ui::FontStart start) {
  std::printf("start %s\n", start == orvanta::ui::FontStart::Quick ? "quick" : "full");
}

void PrintFamilies() {
  QStringList families = QFontDatabase::families();
  families.sort();
  std::printf("family %s\nfamilies %s\n", orvanta::ui::GameFontFamily().toUtf8().constData(),
              families.join(QLatin1Char('|')).toUtf8().constData());
  std::fflush(stdout);
}

// Runs the started main window until `draw` has saved its picture.
int RunWindow(QApplication& app, const char* out, const std::function<QImage(orvanta::ui::Form1&)>& draw) {
  orvanta::ui::SetUpApplication("orvanta.test");
  PrintFamilies();
  orvanta::Module1 state;
  orvanta::EngineRandom random(1);
  orvanta::ui::Form1 form;
  orvanta::Game game(state, random, form);
  form.Start(game);
  // Once shown and laid out, as the first frame is drawn.
  QTimer::singleShot(0, &form, [&form, out, draw] {
    const bool saved = draw(form).save(QString::fromUtf8(out), "PNG");
    QApplication::exit(saved ? 0 : 3);
  });
  return orvanta::ui::RunProgram(app, form);
}

// The home-page link's tooltip, shown as the pointer would show it, above
// a message box of the game, on white.
QImage DrawPopups(orvanta::ui::Form1& form) {
  QWidget* link = form.Image1[1];
  QToolTip::showText(link->mapToGlobal(link->rect().center()), link->toolTip(), link);
  QImage tip;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget->grab().toImage();
  }
  QImage box;
  orvanta::ui::ModalSeam::SetAnswerer([&box](QDialog* window) {
    box = window->grab().toImage();
    window->accept();
  });
  orvanta::ui::ShowGameMessage(&form, QStringLiteral("羽柴秀吉 が 京 に攻め込みました"));
  orvanta::ui::ModalSeam::SetAnswerer({});
  if (tip.isNull() || box.isNull()) return {};
  QImage image(std::max(tip.width(), box.width()), tip.height() + box.height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawImage(0, 0, tip);
  painter.drawImage(0, tip.height(), box);
  return image;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orvanta-font-face-driver MODE OUT.png\n");
    return 2;
  }
  const std::string mode = argv[1];
  const char* out = argv[2];
  if (mode == "game" || mode == "frame" || mode == "popups") PrintStart(orvanta::ui::PrepareFontConfiguration());
  int qtArgc = 1;
  const auto app = orvanta::ui::CreateApplication(qtArgc, argv);
  if (mode == "frame" || mode == "frame-full") {
    return RunWindow(*app, out, [](orvanta::ui::Form1& form) { return form.grab().toImage(); });
  }
  if (mode == "popups" || mode == "popups-full") return RunWindow(*app, out, DrawPopups);

  QImage image;
  if (mode == "game" || mode == "plain") {
    PrintFamilies();
    image = DrawGlyphs(orvanta::ui::GameFont(12), orvanta::ui::GameFont(14.25, true));
  } else if (mode == "reference" || mode == "other") {
    QFont regular(mode == "reference" ? ExpectedFamily() : QStringLiteral("DejaVu Sans"));
    regular.setStyleStrategy(QFont::NoFontMerging);
    regular.setPointSizeF(12);
    QFont bold = regular;
    bold.setPointSizeF(14.25);
    bold.setBold(true);
    image = DrawGlyphs(regular, bold);
  } else {
    std::fprintf(stderr, "orvanta-font-face-driver: unknown mode %s\n", mode.c_str());
    return 2;
  }
  return image.save(QString::fromUtf8(out), "PNG") ? 0 : 3;
}
