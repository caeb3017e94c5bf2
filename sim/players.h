#pragma once
// The simulated players. Each one sees the position and the buttons the rules
// allow, and picks one of them, exactly as a user clicking could.

#include <memory>
#include <optional>
#include <string_view>

#include "command.h"

namespace orvanta {

struct Module1;
struct LegalMoves;
class Random;

// A button of the main window: castle Command2(index) or a command button.
struct Button {
  bool castle;
  int index;  // castle button 0..13, or the command's button index 0..7
};

// A player of the simulator. Its moves may draw from a random source given
// when it is made, never from anything else, so that a game replays from its
// seed.
class Player {
 public:
  virtual ~Player() = default;
  // The move on one of the player's turns: one of the allowed buttons, or
  // nothing when none suits this player.
  virtual std::optional<Button> ChooseMove(const Module1& state, const LegalMoves& legal) = 0;
};

// Uniformly at random among the allowed buttons.
class RandomPlayer final : public Player {
 public:
  explicit RandomPlayer(Random& random) : random_(random) {}
  std::optional<Button> ChooseMove(const Module1& state, const LegalMoves& legal) override;

 private:
  Random& random_;
};

// Attacks the weakest allowed foreign castle that holds less than half its
// soldiers; else keeps rice ahead of its soldiers, hires up to 100, then
// trains or buys guns; with no gold it inspects its domain.
class CampaignerPlayer final : public Player {
 public:
  explicit CampaignerPlayer(Random& random) : random_(random) {}
  std::optional<Button> ChooseMove(const Module1& state, const LegalMoves& legal) override;

 private:
  Random& random_;
};

// Always passes.
class PassingPlayer final : public Player {
 public:
  std::optional<Button> ChooseMove(const Module1& state, const LegalMoves& legal) override;
};

// The players the simulator's command line can name.
enum class PlayerKind { Random, Campaigner, Pass };

// "random", "campaigner" or "pass"; nothing for any other name.
std::optional<PlayerKind> PlayerKindNamed(std::string_view name);
const char* PlayerKindName(PlayerKind kind);
// A player of the given kind drawing from `random`.
std::unique_ptr<Player> MakePlayer(PlayerKind kind, Random& random);

// The choice of the house: castle `house` - 1 when a house is given (1..14),
// else a castle at random.
Button ChooseHouse(int house, Random& random);

}  // namespace orvanta
