// A second, informative baseline: the bare window with one label of Japanese
// text in the game's face, to show how much of the game's start-up is simply
// the cost of drawing Japanese text (fontconfig, the face, its glyphs).

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_frame.h"
#include "game_font.h"

int main(int argc, char* argv[]) {
  orvanta::bench::Mark("main");
  QApplication app(argc, argv);
  orvanta::bench::Mark("application");
  QWidget window;
  window.setWindowTitle(QStringLiteral("Orvanta"));
  window.setFixedSize(640, 400);
  QLabel label(QStringLiteral("大名を選んでください。"), &window);
  label.setFont(orvanta::ui::GameFont(14.25, true));
  orvanta::bench::Mark("window-built");
  orvanta::bench::QuitAfterFirstFrame quit(&window);
  window.show();
  return app.exec();
}
