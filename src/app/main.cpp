// Orvanta: a turn-based strategy game of feudal Japan.

#include <QApplication>

#include "font_configuration.h"
#include "module1.h"
#include "platform_choice.h"
#include "program.h"
#include "random.h"

int main(int argc, char* argv[]) {
  orvanta::ui::PrepareFontConfiguration();
  const auto app = orvanta::ui::CreateApplication(argc, argv);
  orvanta::ui::SetUpApplication(ORVANTA_APP_ID);
  orvanta::Module1 state;
  orvanta::EngineRandom random;
  return orvanta::ui::RunProgram(*app, state, random);
}
