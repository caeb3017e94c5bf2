#pragma once
// The simulated players. Each one sees the position and the buttons of the
// main window, and picks one enabled button, exactly as a user clicking could.

#include <optional>
#include <string_view>

namespace orvanta {

struct Module1;
class HeadlessScreen;
class Random;

enum class PlayerKind {
  Random,      // uniformly at random among the enabled buttons
  Campaigner,  // attacks weak neighbours and builds up soldiers between attacks
};

// "random" or "campaigner"; nothing for any other name.
std::optional<PlayerKind> PlayerKindNamed(std::string_view name);
const char* PlayerKindName(PlayerKind kind);

// A button of the main window: castle Command2(index) or command Command1(index).
struct Button {
  bool castle;
  int index;
};

// The player's click: the house at the start (any castle), then one move per
// turn of his. Nothing when no button is enabled.
std::optional<Button> ChooseClick(PlayerKind kind, const Module1& state,
                                  const HeadlessScreen& screen, Random& random);

}  // namespace orvanta
