// Whole games with a seeded generator: the player's clicks are chosen at
// random among the buttons the rules allow, the computer plays on the clock,
// and the clock also ticks inside every message box and battle. After every
// turn the position must keep every promise of the game state, and the
// screen must offer exactly the buttons the rules allow.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "promise_checker.h"

namespace orvanta_test {
namespace {

// The game's generator from a fixed seed, counting its draws.
class CountingRandom final : public orvanta::Random {
 public:
  explicit CountingRandom(std::uint64_t seed) : engine_(seed) {}
  double Next() override {
    ++used;
    const double r = engine_.Next();
    if (r < 0.0 || r >= 1.0) outOfRange = true;
    return r;
  }
  void SeedFromClock() override { engine_.SeedFromClock(); }
  std::size_t used = 0;
  bool outOfRange = false;

 private:
  orvanta::FixedSeedRandom engine_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

struct GameCase {
  std::uint64_t seed;
  int playerCastle;  // castle button clicked to choose the house
  bool cautious;     // attacks only neighbours with less than half its soldiers
};

class WholeGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(WholeGame, PromisesHoldAfterEveryTurnUntilTheEnd) {
  const GameCase& c = GetParam();
  Module1 s;
  CountingRandom rng(c.seed);
  FakeScreen screen(s);
  Game game(s, rng, screen);
  game.StartNewGame();
  orvanta::PromiseChecker checker(s);
  std::mt19937 player(static_cast<std::mt19937::result_type>(c.seed * 7 + 1));

  // Ticks inside modal boxes and battles must not start a turn.
  std::size_t drawsInNestedTicks = 0;
  auto nestedTick = [&] {
    const std::size_t before = rng.used;
    game.ClockTicked();
    drawsInNestedTicks += rng.used - before;
  };
  screen.onMessage = [&](const std::string&) { nestedTick(); };
  screen.duringBattle = nestedTick;

  game.CastleClicked(c.playerCastle);
  ASSERT_EQ(s.PlayerDaimyo, c.playerCastle + 1);

  int turns = 0;
  const int kMaxTurns = 14 * 4 * 40;  // forty years
  while (!game.Over() && turns < kMaxTurns) {
    SCOPED_TRACE("turn " + std::to_string(turns));
    const std::vector<std::string> broken = checker.Check(s);
    ASSERT_TRUE(broken.empty()) << Joined(broken);

    const orvanta::LegalMoves legal = game.Legal();
    for (int p = 1; p <= 14; ++p) ASSERT_EQ(screen.castleEnabled[p], legal.castles[p]) << p;
    for (int k = 0; k < 8; ++k) ASSERT_EQ(screen.commandEnabled[k], legal.commands[k]) << k;
    if (s.ActingDaimyo != s.PlayerDaimyo) {
      ASSERT_TRUE(game.ComputerTurnPending());
      ASSERT_EQ(screen.clockRunning, std::optional<bool>(true));
      game.ClockTicked();
    } else {
      ASSERT_FALSE(game.ComputerTurnPending());
      ASSERT_EQ(screen.clockRunning, std::optional<bool>(false));
      std::vector<int> choices;  // 0..7 commands, 100 + k castles
      for (int k = 0; k < 8; ++k) {
        if (legal.commands[k]) choices.push_back(k);
      }
      for (int p = 1; p <= 14; ++p) {
        if (!legal.castles[p]) continue;
        const bool foreign = s.Owner[p] != s.PlayerDaimyo;
        if (c.cautious && foreign && s.Soldiers[p] * 2 >= s.Soldiers[s.CurrentProvince]) continue;
        choices.push_back(100 + p - 1);
      }
      ASSERT_FALSE(choices.empty());
      const int pick = choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(player)];
      if (pick >= 100) {
        game.CastleClicked(pick - 100);
      } else {
        game.CommandClicked(orvanta::CommandAt(pick));
      }
    }
    ++turns;
  }
  const std::vector<std::string> broken = checker.Check(s);
  EXPECT_TRUE(broken.empty()) << Joined(broken);

  RecordProperty("turns", turns);
  EXPECT_EQ(drawsInNestedTicks, 0u);
  EXPECT_FALSE(rng.outOfRange);
  EXPECT_GT(turns, 0);
  if (game.Over()) {
    const int held = orvanta::ProvincesHeldBy(s, s.PlayerDaimyo);
    ASSERT_EQ(screen.endScreens.size(), 1u);
    EXPECT_EQ(screen.endProgramCount, 1);
    EXPECT_EQ(screen.events.back(), "EndProgram");
    EXPECT_EQ(screen.endScreens[0].outcome, held == 0 ? Outcome::Defeat : Outcome::Victory);
    EXPECT_TRUE(held == 0 || held == 14) << held;
    EXPECT_EQ(game.Legal(), orvanta::LegalMoves{}) << "nothing can be clicked after the end";
  } else {
    EXPECT_TRUE(screen.endScreens.empty());
    EXPECT_EQ(screen.endProgramCount, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGame,
                         ::testing::Values(GameCase{1, 0, false}, GameCase{2, 2, false},
                                           GameCase{3, 7, false}, GameCase{4, 8, false},
                                           GameCase{5, 10, false}, GameCase{6, 13, false},
                                           GameCase{7, 5, false}, GameCase{8, 11, false},
                                           GameCase{11, 0, true}, GameCase{12, 2, true},
                                           GameCase{13, 7, true}, GameCase{14, 8, true},
                                           GameCase{15, 10, true}, GameCase{16, 13, true},
                                           GameCase{17, 5, true}, GameCase{18, 11, true},
                                           GameCase{19, 3, true}, GameCase{20, 9, true}));

}  // namespace
}  // namespace orvanta_test
