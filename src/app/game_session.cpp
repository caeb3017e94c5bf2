/*
 * Seeds the session from the command line or the clock, and prints that seed before the window
 * starts the game.
 */
#include "game_session.h"

#include <cinttypes>
#include <cstdio>

#include "command_line.h"

namespace orvanta::ui {

GameSession::GameSession(const CommandLine& commandLine)
    : seed_(commandLine.seed.value_or(ClockSeed())), random_(seed_), game_(state_, random_, window_) {}

void GameSession::Start() {
  std::printf("Orvanta: seed %" PRIu64 "\n", seed_);
  std::fflush(stdout);
  window_.Start(game_);
}

}  // namespace orvanta::ui
