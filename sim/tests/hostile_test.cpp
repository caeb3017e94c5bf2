// Hostile games: clicks and ticks at every waiting point, most of which the
// rules must refuse. Every refused call must have changed nothing, every
// promise must hold, and a hostile game replays from its seed.

#include "hostile.h"

#include <gtest/gtest.h>

#include <string>

#include "game_runner.h"

namespace orvanta {
namespace {

GameSettings Hostile(PlayerKind player) {
  GameSettings settings;
  settings.player = player;
  settings.hostile = true;
  return settings;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

class HostileGames : public ::testing::TestWithParam<PlayerKind> {};

TEST_P(HostileGames, RefuseEveryCallTheRulesMustRefuseAtEveryWaitingPoint) {
  HostileCounts total;
  for (std::uint64_t index = 0; index < 40; ++index) {
    const GameResult result = PlayGame(GameSeed(31, index), Hostile(GetParam()));
    ASSERT_TRUE(result.end == GameEnd::Victory || result.end == GameEnd::Defeat)
        << "game " << index << " after turn " << result.brokenAtTurn << ":"
        << Joined(result.brokenPromises);
    total.fired += result.hostile.fired;
    total.refused += result.hostile.refused;
    total.accepted += result.hostile.accepted;
    total.outside += result.hostile.outside;
    for (int k = 0; k < kWaitingPointCount; ++k) total.firedAt[k] += result.hostile.firedAt[k];
  }
  EXPECT_EQ(total.refused + total.accepted, total.fired);
  EXPECT_GT(total.outside, 0);
  for (int k = 0; k < kWaitingPointCount; ++k) {
    EXPECT_GT(total.firedAt[k], 0) << "nothing fired " << WaitingPointName(static_cast<WaitingPoint>(k));
  }
}

INSTANTIATE_TEST_SUITE_P(Players, HostileGames,
                         ::testing::Values(PlayerKind::Random, PlayerKind::Campaigner, PlayerKind::Pass),
                         [](const ::testing::TestParamInfo<PlayerKind>& info) {
                           return std::string(PlayerKindName(info.param));
                         });

// Only a turn of the player offers allowed clicks to the noise; the passing
// player's own moves are all passes, so any other move is the noise's.
TEST(HostileGame, MakesSomeOfThePlayersMovesItself) {
  long long otherMoves = 0;
  long long accepted = 0;
  for (std::uint64_t index = 0; index < 10; ++index) {
    const GameResult result = PlayGame(GameSeed(37, index), Hostile(PlayerKind::Pass));
    ASSERT_NE(result.end, GameEnd::BrokenPromise) << Joined(result.brokenPromises);
    otherMoves += result.playerMoves.paidActions + result.playerMoves.inspections +
                  result.playerMoves.transfers + result.playerMoves.attacks;
    accepted += result.hostile.accepted;
  }
  EXPECT_GT(otherMoves, 0);
  EXPECT_GE(accepted, otherMoves);
}

TEST(HostileGame, ReplaysExactlyFromItsSeed) {
  for (std::uint64_t index = 0; index < 5; ++index) {
    const GameResult first = PlayGame(GameSeed(41, index), Hostile(PlayerKind::Random));
    const GameResult again = PlayGame(GameSeed(41, index), Hostile(PlayerKind::Random));
    EXPECT_EQ(first.checksum, again.checksum) << index;
    EXPECT_EQ(first.turns, again.turns) << index;
    EXPECT_EQ(first.hostile.fired, again.hostile.fired) << index;
    EXPECT_EQ(first.hostile.accepted, again.hostile.accepted) << index;
    EXPECT_EQ(first.hostile.firedAt, again.hostile.firedAt) << index;
  }
}

// The noise has a generator of its own: the same seed without it plays
// another game, since some of the player's moves are the noise's, but the
// same house, chosen before any noise can make a move.
TEST(HostileGame, ChoosesTheSameHouseAsTheQuietGameOfItsSeed) {
  for (std::uint64_t index = 0; index < 10; ++index) {
    const GameResult quiet = PlayGame(GameSeed(43, index), {});
    const GameResult hostile = PlayGame(GameSeed(43, index), Hostile(PlayerKind::Random));
    EXPECT_EQ(quiet.house, hostile.house) << index;
  }
}

}  // namespace
}  // namespace orvanta
