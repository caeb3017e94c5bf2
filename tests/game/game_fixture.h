#pragma once
// The opening position, a scripted random source, the recording screen and
// the game on top of them, plus the draws that select a given outcome.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fake_screen.h"
#include "game.h"
#include "game_test_seam.h"
#include "module1.h"
#include "random.h"

namespace orvanta_test {

using orvanta::Game;
using orvanta::Module1;
using orvanta::ScriptedRandom;

// The fraction that makes Int(r * n + 1) (or Int(n * r) + 1) come out as k,
// 1 <= k <= n: the middle of k's interval, far from any rounding edge.
inline double Pick(int k, int n) { return (k - 0.5) / n; }
// Picks province p as the random start of NextTurn.
inline double Province(int p) { return Pick(p, 14); }
// The computer's first draw giving choice c (1..15).
inline double Choice(int c) { return Pick(c, 15); }
// The heir's drawn character at position k (1..20) of the heir characters.
inline double Heir(int k) { return Pick(k, 20); }
// Neighbour slot s (1..3) in ChooseCampaign.
inline double Slot(int s) { return Pick(s, 3); }
// A fraction so close to 1 that it stands for "r close to 1".
inline constexpr double kAlmostOne = 0.9999999;

// How many provinces have had their turn this season.
inline int ActedCount(const Module1& s) {
  int n = 0;
  for (int p = 1; p <= 14; ++p) n += s.Acted[p];
  return n;
}

// Compares every table and single value; lists what differs.
inline ::testing::AssertionResult SameState(const Module1& a, const Module1& b) {
  std::ostringstream diff;
  auto table = [&](const char* name, const auto& x, const auto& y) {
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (x[i] != y[i]) diff << name << "(" << i << ") ";
    }
  };
  auto single = [&](const char* name, int x, int y) {
    if (x != y) diff << name << " " << x << " vs " << y << "; ";
  };
  table("DaimyoName", a.DaimyoName, b.DaimyoName);
  table("Age", a.Age, b.Age);
  table("Ability", a.Ability, b.Ability);
  table("Kokudaka", a.Kokudaka, b.Kokudaka);
  table("Town", a.Town, b.Town);
  table("Rice", a.Rice, b.Rice);
  table("Gold", a.Gold, b.Gold);
  table("Soldiers", a.Soldiers, b.Soldiers);
  table("Guns", a.Guns, b.Guns);
  table("Training", a.Training, b.Training);
  table("Owner", a.Owner, b.Owner);
  table("Acted", a.Acted, b.Acted);
  for (std::size_t s = 0; s < a.Neighbor.size(); ++s) table("Neighbor", a.Neighbor[s], b.Neighbor[s]);
  single("Year", a.Year, b.Year);
  single("Season", a.Season, b.Season);
  single("ActingDaimyo", a.ActingDaimyo, b.ActingDaimyo);
  single("DefendingDaimyo", a.DefendingDaimyo, b.DefendingDaimyo);
  single("CurrentProvince", a.CurrentProvince, b.CurrentProvince);
  single("TargetProvince", a.TargetProvince, b.TargetProvince);
  single("PlayerDaimyo", a.PlayerDaimyo, b.PlayerDaimyo);
  single("GameStarted", a.GameStarted, b.GameStarted);
  const std::string text = diff.str();
  if (text.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "differs in: " << text;
}

// How much each value of one province changes in an action.
struct ProvinceChange {
  int kokudaka, town, soldiers, training, guns, rice, gold;
};

// `before` with the changes applied to province p.
inline Module1 Changed(Module1 before, int p, const ProvinceChange& c) {
  auto add = [p](orvanta::Table<std::int16_t>& table, int change) {
    table[p] = static_cast<std::int16_t>(table[p] + change);
  };
  add(before.Kokudaka, c.kokudaka);
  add(before.Town, c.town);
  add(before.Soldiers, c.soldiers);
  add(before.Training, c.training);
  add(before.Guns, c.guns);
  add(before.Rice, c.rice);
  add(before.Gold, c.gold);
  return before;
}

class GameFixture : public ::testing::Test {
 protected:
  // A new game as the main window starts it, waiting for the choice of the
  // house; what the start drew on the screen is forgotten.
  void SetUp() override {
    game.StartNewGame();
    screen.Forget();
  }

  // Every scripted draw must have been taken, and no more (running past the
  // end of the script throws and fails the test).
  void TearDown() override {
    EXPECT_EQ(rng.Remaining(), 0u) << "scripted draws left untaken: " << rng.Remaining();
  }

  // Play as house `player` without going through the choice of the house.
  void BeginPlay(int player) {
    s.PlayerDaimyo = static_cast<std::uint8_t>(player);
    s.GameStarted = 1;
  }

  // Makes province p the current one, acted on by its owner.
  void SetTurn(int p) {
    s.CurrentProvince = static_cast<std::uint8_t>(p);
    s.ActingDaimyo = static_cast<std::uint8_t>(s.Owner[p]);
    s.Acted[p] = 1;
  }

  // Marks every province as acted except those listed.
  void ActedAllBut(std::initializer_list<int> open) {
    for (int p = 1; p <= 14; ++p) s.Acted[p] = 1;
    for (int p : open) s.Acted[p] = 0;
  }

  void SetOwner(int p, int house) { s.Owner[p] = static_cast<std::int16_t>(house); }

  Module1 s;
  ScriptedRandom rng;
  FakeScreen screen{s};
  Game game{s, rng, screen};
  orvanta::GameTestSeam rules{game};
};

}  // namespace orvanta_test
