#pragma once
// What the main window hands to the rules: the start of a game, the player's
// clicks and the ticks of the computer's clock. The window knows the rules
// only through this, so it can show and forward but never decide.

#include <functional>

#include "command.h"

namespace orvanta {

class GameInput {
 public:
  virtual ~GameInput() = default;

  // Starts a game: the clock stopped, the random source seeded, the prompt
  // to choose a house, the opening position written and drawn.
  virtual void StartNewGame() = 0;
  // Click on the castle button of province k + 1, k = 0..13; any other k,
  // and any castle the rules do not offer now, is refused.
  virtual void CastleClicked(int k) = 0;
  // Click on a command button; refused unless the rules offer it now.
  virtual void CommandClicked(Command command) = 0;
  // Tick of the computer's 100 ms clock.
  virtual void ClockTicked() = 0;
  // Runs `show`, a modal box of the window's own that is not part of a turn,
  // at once if no turn is running and the game is not over, holding back the
  // clock's turns and the player's clicks while it is open. Returns whether
  // it ran; if not, the window tries again when the turn is over.
  virtual bool ShowBetweenTurns(const std::function<void()>& show) = 0;
};

}  // namespace orvanta
