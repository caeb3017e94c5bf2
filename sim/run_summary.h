#pragma once
// The figures of a simulator run, gathered game by game and printed at the
// end in a fixed "name: value" format that scripts can read line by line.

#include <array>
#include <iosfwd>
#include <vector>

#include "game_runner.h"
#include "module1.h"

namespace orvanta {

class RunSummary {
 public:
  // Counts one finished or unfinished game (not one with a broken promise).
  void Add(const GameResult& result);

  // Prints the totals; `wallSeconds` is the time the games took to play.
  void Print(std::ostream& out, double wallSeconds) const;

  long long Games() const { return games_; }
  long long Unfinished() const { return unfinished_; }

 private:
  struct HouseTally {
    long long played = 0, won = 0, lost = 0, unfinished = 0;
  };

  long long games_ = 0, victories_ = 0, defeats_ = 0, unfinished_ = 0;
  long long turns_ = 0, battles_ = 0, messages_ = 0;
  PlayerMoves moves_;
  HostileCounts hostile_;
  std::vector<int> finishedYears_;  // length in years of every ended game
  std::array<HouseTally, kTableSize> houses_{};
  std::array<long long, kTableSize> leaders_{};  // games led at the end, by house; 0: a tie
};

// One line describing a single game, for listings and replays.
void PrintGameLine(std::ostream& out, long long index, const GameResult& result);

}  // namespace orvanta
