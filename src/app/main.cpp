// Orvanta: a turn-based strategy game of feudal Japan.

#include <QApplication>

#include "font_configuration.h"
#include "form1.h"
#include "game.h"
#include "module1.h"
#include "platform_choice.h"
#include "program.h"
#include "random.h"

int main(int argc, char* argv[]) {
  orvanta::ui::PrepareFontConfiguration();
  const auto app = orvanta::ui::CreateApplication(argc, argv);
  orvanta::ui::SetUpApplication(ORVANTA_APP_ID);
  // The one game of the run: its position, its random source and its rules.
  // The window is built first because the rules tell it what to show; it
  // gets the rules only as the receiver of its clicks and ticks.
  orvanta::Module1 state;
  orvanta::EngineRandom random;
  orvanta::ui::Form1 window;
  orvanta::Game game(state, random, window);
  window.Start(game);
  return orvanta::ui::RunProgram(*app, window);
}
