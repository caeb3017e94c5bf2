// Start-up of the real game: the main window with its pictures and fonts,
// shown, then the program ends after its first frame.

#include <QApplication>

#include "first_frame.h"
#include "form1.h"
#include "module1.h"
#include "program.h"
#include "random.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  orvanta::ui::SetUpApplication("orvanta-startup-bench");
  orvanta::Module1 state;
  orvanta::EngineRandom random;
  orvanta::ui::Form1 form(state, random);
  orvanta::bench::QuitAfterFirstFrame quit(&form);
  form.show();
  const int status = app.exec();
  orvanta::bench::PrintPeakMemory();
  return status;
}
