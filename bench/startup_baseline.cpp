// The baseline for the start-up figures: a bare Qt Widgets window of the main
// window's size, shown, then the program ends after its first frame.

#include <QApplication>
#include <QWidget>

#include "first_frame.h"

int main(int argc, char* argv[]) {
  orvanta::bench::Mark("main");
  QApplication app(argc, argv);
  orvanta::bench::Mark("application");
  QWidget window;
  window.setWindowTitle(QStringLiteral("Orvanta"));
  window.setFixedSize(640, 400);
  orvanta::bench::Mark("window-built");
  orvanta::bench::QuitAfterFirstFrame quit(&window);
  window.show();
  return app.exec();
}
