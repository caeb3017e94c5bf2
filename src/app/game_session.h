#pragma once
// The one game of a run of the program: its position, its random source, the
// main window and the rules, built in that order. The rules draw every random
// number from a source started from the session's seed, which the command
// line gives or the clock chooses; the same seed and the same clicks
// therefore play the same game.

#include <cstdint>

#include "form1.h"
#include "game.h"
#include "module1.h"
#include "random.h"

namespace orvanta::ui {

struct CommandLine;

class GameSession {
 public:
  // Builds the game with the command line's seed, or one from the clock;
  // nothing is shown or drawn until Start. Needs the application.
  explicit GameSession(const CommandLine& commandLine);

  // Prints the seed on standard output ("Orvanta: seed N"), so that a game
  // can be reported and played again, then starts the window's game.
  void Start();

  std::uint64_t Seed() const { return seed_; }
  Form1& Window() { return window_; }
  Game& Rules() { return game_; }

 private:
  std::uint64_t seed_;
  Module1 state_;
  // The game's seeding at its start restarts this source from seed_.
  FixedSeedRandom random_;
  // The window is built before the rules because they tell it what to show;
  // it gets them only as the receiver of its clicks and ticks.
  Form1 window_;
  Game game_;
};

}  // namespace orvanta::ui
