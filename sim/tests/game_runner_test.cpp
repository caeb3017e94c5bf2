// Whole games played headless: replayable from their seed, bounded by the
// turn limit, and played by a player who makes every kind of move.

#include "game_runner.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "texts.h"

namespace orvanta {
namespace {

GameSettings With(PlayerKind player, int house = 0) {
  GameSettings settings;
  settings.player = player;
  settings.house = house;
  return settings;
}

TEST(GameRunner, ReplaysAGameExactlyFromItsSeed) {
  for (std::uint64_t index = 0; index < 20; ++index) {
    const GameResult first = PlayGame(GameSeed(9, index), {});
    const GameResult again = PlayGame(GameSeed(9, index), {});
    EXPECT_EQ(first.seed, again.seed);
    EXPECT_EQ(first.house, again.house);
    EXPECT_EQ(first.end, again.end);
    EXPECT_EQ(first.turns, again.turns);
    EXPECT_EQ(first.year, again.year);
    EXPECT_EQ(first.season, again.season);
    EXPECT_EQ(first.battles, again.battles);
    EXPECT_EQ(first.messages, again.messages);
    EXPECT_EQ(first.playerMoves.attacks, again.playerMoves.attacks);
  }
}

TEST(GameRunner, GamesOfOneRunDiffer) {
  std::set<long long> lengths;
  for (std::uint64_t index = 0; index < 20; ++index) {
    lengths.insert(PlayGame(GameSeed(9, index), {}).turns);
  }
  EXPECT_GT(lengths.size(), 10u);
}

// A game that lasts past 50 turns, cut at 50. The search for one looks at a
// bounded number of games, each played to 51 turns at most, so that rules
// under which no game lasts (or every game runs on for ever) fail it at once.
TEST(GameRunner, StopsAGameThatRunsPastTheTurnLimitAsUnfinished) {
  GameSettings probe;
  probe.maxTurns = 51;
  std::optional<std::uint64_t> seed;
  for (std::uint64_t index = 0; index < 20 && !seed; ++index) {
    if (PlayGame(GameSeed(3, index), probe).turns > 50) seed = GameSeed(3, index);
  }
  ASSERT_TRUE(seed) << "none of the first 20 games of run 3 lasted past 50 turns";
  GameSettings settings;
  settings.maxTurns = 50;
  const GameResult stopped = PlayGame(*seed, settings);
  EXPECT_EQ(stopped.end, GameEnd::Unfinished);
  EXPECT_EQ(stopped.turns, 50);
  EXPECT_TRUE(stopped.brokenPromises.empty());
}

TEST(GameRunner, ThePlayerChoosesEveryHouseAndMakesEveryKindOfMove) {
  PlayerMoves total;
  std::set<int> houses;
  for (std::uint64_t index = 0; index < 300; ++index) {
    const GameResult result = PlayGame(GameSeed(11, index), {});
    ASSERT_TRUE(result.end == GameEnd::Victory || result.end == GameEnd::Defeat)
        << "game " << index << " ended otherwise after turn " << result.brokenAtTurn;
    houses.insert(result.house);
    total.paidActions += result.playerMoves.paidActions;
    total.inspections += result.playerMoves.inspections;
    total.passes += result.playerMoves.passes;
    total.transfers += result.playerMoves.transfers;
    total.attacks += result.playerMoves.attacks;
  }
  EXPECT_EQ(houses.size(), 14u);
  EXPECT_GT(total.paidActions, 0);
  EXPECT_GT(total.inspections, 0);
  EXPECT_GT(total.passes, 0);
  EXPECT_GT(total.transfers, 0);
  EXPECT_GT(total.attacks, 0);
}

TEST(GameRunner, TheCampaignerWinsSomeGames) {
  int victories = 0;
  for (std::uint64_t index = 0; index < 300; ++index) {
    const GameResult result = PlayGame(GameSeed(13, index), With(PlayerKind::Campaigner));
    ASSERT_TRUE(result.end == GameEnd::Victory || result.end == GameEnd::Defeat)
        << "game " << index << " ended otherwise after turn " << result.brokenAtTurn;
    victories += result.end == GameEnd::Victory;
  }
  EXPECT_GT(victories, 0);
}

TEST(GameRunner, PlaysTheGivenHouseInEveryGame) {
  for (int house = 1; house <= 14; ++house) {
    const GameResult result =
        PlayGame(GameSeed(17, static_cast<std::uint64_t>(house)), With(PlayerKind::Random, house));
    EXPECT_EQ(result.house, house);
    EXPECT_TRUE(result.end == GameEnd::Victory || result.end == GameEnd::Defeat);
  }
}

TEST(GameRunner, ThePassingPlayerOnlyPassesAndLoses) {
  for (std::uint64_t index = 0; index < 20; ++index) {
    const GameResult result = PlayGame(GameSeed(19, index), With(PlayerKind::Pass));
    ASSERT_EQ(result.end, GameEnd::Defeat) << "game " << index;
    EXPECT_GT(result.playerMoves.passes, 0);
    EXPECT_EQ(result.playerMoves.paidActions + result.playerMoves.inspections +
                  result.playerMoves.transfers + result.playerMoves.attacks,
              0);
  }
}

// The leader is the house holding the most provinces when the game stopped:
// the player after a victory, never the player after a defeat (he holds
// none). Both outcomes are among the games, so neither assertion is idle.
TEST(GameRunner, NamesTheHouseThatHoldsTheMostProvincesAtTheEnd) {
  int victories = 0;
  int defeats = 0;
  for (std::uint64_t index = 0; index < 30; ++index) {
    const GameResult result = PlayGame(GameSeed(23, index), With(PlayerKind::Campaigner));
    ASSERT_TRUE(result.end == GameEnd::Victory || result.end == GameEnd::Defeat) << index;
    const bool won = result.end == GameEnd::Victory;
    victories += won;
    defeats += !won;
    EXPECT_EQ(result.leader == result.house, won) << "game " << index;
  }
  EXPECT_GT(victories, 0);
  EXPECT_GT(defeats, 0);
}

// A game's length in years is counted as its end text shows it: the year the
// text opens with, less 1582. Games of several lengths are among them, so a
// length that ignored the year would not pass.
TEST(GameRunner, CountsAGamesYearsFromTheYearItsEndTextShows) {
  std::set<int> lengths;
  for (std::uint64_t index = 0; index < 30; ++index) {
    const GameResult result = PlayGame(GameSeed(23, index), With(PlayerKind::Campaigner));
    ASSERT_TRUE(result.end == GameEnd::Victory || result.end == GameEnd::Defeat) << index;
    const std::string text = ToUtf8(result.endText);
    ASSERT_GE(text.size(), 4u) << "game " << index;
    const int shownYear = std::stoi(text.substr(0, 4));
    EXPECT_EQ(LengthInYears(result), shownYear - 1582) << "game " << index << ": " << text;
    lengths.insert(LengthInYears(result));
  }
  EXPECT_GT(lengths.size(), 1u);
}

}  // namespace
}  // namespace orvanta
