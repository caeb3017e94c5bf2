#pragma once
// Hostile input: a random mix of castle clicks, command clicks and clock
// ticks fired at a headless game at every waiting point, inside the modal
// calls as well as between turns, with indexes far outside the buttons
// (-1, 14, 15, 99, INT_MIN, INT_MAX, any int). Every call the rules must
// refuse at that moment is checked to change nothing: not the position, not
// the random draws taken, not the calls made to the screen, not whose turn
// it is or which buttons are allowed. The noise comes from a generator of
// its own, seeded from the game's seed, so a hostile game replays too.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "players.h"
#include "waiting_point.h"

namespace orvanta {

struct HeadlessGame;

struct HostileCounts {
  long long fired = 0;     // calls fired, refused or accepted
  long long refused = 0;   // calls the rules had to refuse, and did, changing nothing
  long long accepted = 0;  // allowed clicks fired as the player's move
  long long outside = 0;   // clicks with an index no button has (all refused)
  std::array<long long, kWaitingPointCount> firedAt{};  // by waiting point
};

class HostileDriver {
 public:
  // Attaches to the game's screen, whose modal calls become waiting points.
  HostileDriver(HeadlessGame& headless, std::uint64_t seed);
  HostileDriver(const HostileDriver&) = delete;
  HostileDriver& operator=(const HostileDriver&) = delete;

  // Fires a burst of calls at a waiting point where the player has no move
  // to make; only calls the rules must refuse there are fired.
  void Fire(WaitingPoint point);
  // A turn of the player: fires calls until one is allowed, which is
  // returned as the move to make (sometimes `base`'s own choice).
  std::optional<Button> PlayersTurn(Player& base, const Module1& state, const LegalMoves& legal);

  const HostileCounts& Counts() const { return counts_; }
  // What a refused call changed, one message per call; taken once.
  std::vector<std::string> TakeFindings();

 private:
  enum class Kind { Castle, Command, Tick };
  struct Call {
    Kind kind;
    int index;  // castle button or command index; unused for a tick
  };

  Call Draw();
  int DrawIndex(int count, const bool* shown, std::initializer_list<int> outside);
  bool Allowed(const Call& call) const;
  void FireRefused(const Call& call, WaitingPoint point);

  HeadlessGame& headless_;
  std::mt19937_64 noise_;
  HostileCounts counts_;
  std::vector<std::string> findings_;
};

// The player of a hostile game: `base` chooses some of the moves, the
// driver's noise the others, with refused calls between them.
class HostilePlayer final : public Player {
 public:
  HostilePlayer(Player& base, HostileDriver& driver) : base_(base), driver_(driver) {}
  std::optional<Button> ChooseMove(const Module1& state, const LegalMoves& legal) override {
    return driver_.PlayersTurn(base_, state, legal);
  }

 private:
  Player& base_;
  HostileDriver& driver_;
};

}  // namespace orvanta
