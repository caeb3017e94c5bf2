#include "program.h"

#include <QApplication>
#include <QScreen>

#include "form1.h"
#include "game_font.h"
#include "pictures.h"
#include "window_over_owner.h"

namespace orvanta::ui {

void SetUpApplication(const char* desktopFileName) {
  QApplication::setApplicationName(QStringLiteral("Orvanta"));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopFileName));
  QApplication::setWindowIcon(ProgramIcon());
  GameFontFamily();  // the face chosen before any widget asks for it
}

int RunProgram(QApplication& app, Form1& form) {
  // The end of the game ends the program at once, with success.
  QObject::connect(&form, &Form1::programEnded, &app, [] { QApplication::exit(0); });
  if (const QScreen* screen = form.screen()) CentreOver(form, screen->availableGeometry());
  form.show();
  return app.exec();
}

}  // namespace orvanta::ui
