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
  // Every widget draws in the game's face unless given another size of it:
  // the tooltips and any widget without a font of its own too, so that no
  // text is left to the platform's generic "Sans Serif", whose face depends
  // on which fonts fontconfig was given.
  QApplication::setFont(GameFont(9));
}

int RunProgram(QApplication& app, Form1& form) {
  // The end of the game ends the program at once, with success.
  QObject::connect(&form, &Form1::programEnded, &app, [] { QApplication::exit(0); });
  if (const QScreen* screen = form.screen()) CentreOver(form, screen->availableGeometry());
  form.show();
  return app.exec();
}

}  // namespace orvanta::ui
