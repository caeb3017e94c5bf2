// Start-up of the real game: the same start-up as the game program's main
// (the program's own font configuration, the application on the preferred
// platform and its set-up, the main window with its pictures and fonts,
// centred and shown), except that the program ends after the first frame.

#include <QApplication>
#include <memory>

#include "first_frame.h"
#include "font_configuration.h"
#include "form1.h"
#include "game.h"
#include "module1.h"
#include "platform_choice.h"
#include "program.h"
#include "random.h"

int main(int argc, char* argv[]) {
  orvanta::bench::Mark("main");
  orvanta::ui::PrepareFontConfiguration();
  orvanta::bench::Mark("fonts");
  const auto app = orvanta::ui::CreateApplication(argc, argv);
  orvanta::bench::Mark("application");
  orvanta::ui::SetUpApplication(ORVANTA_APP_ID);
  orvanta::bench::Mark("set-up");
  orvanta::Module1 state;
  orvanta::EngineRandom random;
  orvanta::ui::Form1 window;
  orvanta::Game game(state, random, window);
  window.Start(game);
  orvanta::bench::Mark("window-built");
  const orvanta::bench::QuitAfterFirstFrame quit(&window);
  return orvanta::ui::RunProgram(*app, window);
}
