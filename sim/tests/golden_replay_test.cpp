// Whole games whose outcome is stored here: the same seed must always give
// the same game, to the last value of the final position. A change to the
// rules, to the order of their random draws, to the simulated players or to
// the way a headless game is played shows up as a changed row; when such a
// change is intended, the rows are taken again from a run of the new code.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ios>

#include "game_runner.h"
#include "module1.h"

namespace orvanta {
namespace {

struct StoredGame {
  std::uint64_t runSeed;
  std::uint64_t index;  // the game's seed is GameSeed(runSeed, index)
  PlayerKind player;
  int house;            // --house, 0 for a castle clicked at random
  int playedHouse;
  GameEnd end;
  int year;
  int season;
  long long turns;
  std::uint64_t checksum;  // PositionChecksum of the final position
};

void PrintTo(const StoredGame& g, std::ostream* os) {
  *os << "run seed " << g.runSeed << ", game " << g.index << ", player "
      << PlayerKindName(g.player) << ", house " << g.house;
}

class GoldenReplay : public ::testing::TestWithParam<StoredGame> {};

TEST_P(GoldenReplay, EndsAsStored) {
  const StoredGame& g = GetParam();
  GameSettings settings;
  settings.player = g.player;
  settings.house = g.house;
  const GameResult result = PlayGame(GameSeed(g.runSeed, g.index), settings);
  EXPECT_EQ(result.house, g.playedHouse);
  EXPECT_EQ(result.end, g.end);
  EXPECT_EQ(result.year, g.year);
  EXPECT_EQ(result.season, g.season);
  EXPECT_EQ(result.turns, g.turns);
  EXPECT_EQ(result.checksum, g.checksum)
      << std::hex << "0x" << result.checksum << " instead of 0x" << g.checksum;
}

// Random, campaigner and passing players, a house given and a house clicked
// at random, defeats early and late, and one victory.
INSTANTIATE_TEST_SUITE_P(
    Stored, GoldenReplay,
    ::testing::Values(
        StoredGame{1, 0, PlayerKind::Random, 0, 10, GameEnd::Defeat, 1583, 2, 93, 0x3586F891E30CE91CULL},
        StoredGame{1, 1, PlayerKind::Random, 0, 14, GameEnd::Defeat, 1584, 4, 120, 0xEDA01B59080EB38FULL},
        StoredGame{2024, 7, PlayerKind::Random, 9, 9, GameEnd::Defeat, 1585, 4, 177, 0x15299B27A7D68665ULL},
        StoredGame{13, 0, PlayerKind::Campaigner, 0, 6, GameEnd::Defeat, 1590, 1, 475, 0x34718F1C7B424AD2ULL},
        StoredGame{13, 5, PlayerKind::Campaigner, 3, 3, GameEnd::Defeat, 1595, 1, 746, 0xCE5EBA84BBBA59D6ULL},
        StoredGame{13, 42, PlayerKind::Campaigner, 0, 10, GameEnd::Defeat, 1586, 1, 240, 0xCBE64CD47988F2F1ULL},
        StoredGame{1, 6, PlayerKind::Campaigner, 0, 3, GameEnd::Victory, 1620, 1, 2146, 0x18BD33AE53CEDBA8ULL},
        StoredGame{19, 3, PlayerKind::Pass, 8, 8, GameEnd::Defeat, 1589, 1, 414, 0xE52FC9D3FFC8144CULL}));

// The checksum itself: it sees a change in any part of the position.
TEST(PositionChecksum, ChangesWithEveryKindOfValue) {
  Module1 opening;
  SetUpScenario(opening);
  const std::uint64_t base = PositionChecksum(opening);
  EXPECT_EQ(PositionChecksum(opening), base);
  const std::function<void(Module1&)> changes[] = {
      [](Module1& m) { m.DaimyoName[5] += U"丸"; },
      [](Module1& m) { m.DaimyoName[5].back() = U'丸'; },
      [](Module1& m) { ++m.Age[14]; },
      [](Module1& m) { ++m.Ability[1]; },
      [](Module1& m) { ++m.Kokudaka[7]; },
      [](Module1& m) { ++m.Town[7]; },
      [](Module1& m) { ++m.Rice[7]; },
      [](Module1& m) { ++m.Gold[7]; },
      [](Module1& m) { ++m.Soldiers[7]; },
      [](Module1& m) { ++m.Guns[7]; },
      [](Module1& m) { ++m.Training[7]; },
      [](Module1& m) { m.Owner[7] = 1; },
      [](Module1& m) { m.Acted[3] = 1; },
      [](Module1& m) { m.Neighbor[3][2] = 9; },
      [](Module1& m) { ++m.Year; },
      [](Module1& m) { ++m.Season; },
      [](Module1& m) { ++m.ActingDaimyo; },
      [](Module1& m) { ++m.DefendingDaimyo; },
      [](Module1& m) { ++m.CurrentProvince; },
      [](Module1& m) { ++m.TargetProvince; },
      [](Module1& m) { ++m.PlayerDaimyo; },
      [](Module1& m) { ++m.GameStarted; },
  };
  int k = 0;
  for (const auto& change : changes) {
    Module1 changed = opening;
    change(changed);
    EXPECT_NE(PositionChecksum(changed), base) << "change " << k;
    ++k;
  }
}

}  // namespace
}  // namespace orvanta
