#pragma once
// Checks, turn after turn, every range and cap that the game state promises.
// Used by the whole-game simulator and by any long run of the real windows:
// build one checker from the opening position, then hand it the state after
// every turn (after the house is chosen and after each action, that is each
// time the next province's turn has begun or the game has ended).

#include <bitset>
#include <string>
#include <vector>

#include "module1.h"

namespace orvanta {

class PromiseChecker {
 public:
  // Remembers what the rest of the game is measured against: the neighbour
  // table and the family part of every name as they stand in `opening`, which
  // is the position written by SetUpScenario before the house is chosen.
  explicit PromiseChecker(const Module1& opening);

  // Checks `now`, the state after one more turn, and returns one readable
  // message per broken promise (empty when all hold). Then records `now` as
  // the state the next call compares against: a new season is recognised by
  // Season or Year changing since the previous call, and CurrentProvince is
  // counted as having begun its turn in the running season.
  std::vector<std::string> Check(const Module1& now);

 private:
  void CheckElementZero(const Module1& now);
  void CheckBorders(const Module1& now);
  void CheckCalendar(const Module1& now, bool newSeason);
  void CheckActed(const Module1& now, bool newSeason);
  void CheckProvinces(const Module1& now);
  void CheckHouses(const Module1& now);
  void CheckCurrentValues(const Module1& now);
  void Report(std::string message);

  using NeighborTable = decltype(Module1::Neighbor);

  NeighborTable openingNeighbors_;          // borders never change
  Module1 previous_;                        // the state seen by the last call
  std::vector<std::u32string> families_;    // family part by daimyo index
  std::bitset<kTableSize> begun_;           // provinces whose turn began this season
  std::vector<std::string> broken_;         // messages of the running call
};

}  // namespace orvanta
