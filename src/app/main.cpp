// Orvanta: a turn-based strategy game of feudal Japan.

#include <QApplication>
#include <QScreen>

#include "form1.h"
#include "game_font.h"
#include "module1.h"
#include "pictures.h"
#include "random.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvanta"));
  QGuiApplication::setDesktopFileName(QStringLiteral(ORVANTA_APP_ID));
  QApplication::setWindowIcon(orvanta::ui::ProgramIcon());
  orvanta::ui::InstallFontSubstitution();

  orvanta::Module1 state;
  orvanta::EngineRandom random;
  orvanta::ui::Form1 form(state, random);
  QObject::connect(&form, &orvanta::ui::Form1::programEnded, &app, [] { QApplication::exit(0); });

  // Centred on the screen at start.
  if (const QScreen* screen = form.screen()) {
    form.move(screen->availableGeometry().center() - form.rect().center());
  }
  form.show();
  return app.exec();
}
