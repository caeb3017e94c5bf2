#pragma once
// The simulated players. Each one sees the position and the buttons the rules
// allow, and picks one of them, exactly as a user clicking could.

#include <optional>
#include <string_view>

#include "command.h"

namespace orvanta {

struct Module1;
struct LegalMoves;
class Random;

enum class PlayerKind {
  Random,      // uniformly at random among the allowed buttons
  Campaigner,  // attacks weak neighbours and builds up soldiers between attacks
  Pass,        // always passes
};

// "random", "campaigner" or "pass"; nothing for any other name.
std::optional<PlayerKind> PlayerKindNamed(std::string_view name);
const char* PlayerKindName(PlayerKind kind);

// A button of the main window: castle Command2(index) or a command button.
struct Button {
  bool castle;
  int index;  // castle button 0..13, or the command's button index 0..7
};

// The player's move on one of his turns: one of the allowed buttons, or
// nothing when none is allowed.
std::optional<Button> ChooseMove(PlayerKind kind, const Module1& state, const LegalMoves& legal,
                                 Random& random);

// The choice of the house: castle `house` - 1 when a house is given (1..14),
// else a castle at random.
Button ChooseHouse(int house, Random& random);

}  // namespace orvanta
