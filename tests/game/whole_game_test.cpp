// Whole games with a seeded generator: the player's clicks are chosen at
// random among the buttons the turn flow enabled, the computer plays on the
// clock, and the clock also ticks inside every message box and battle. After
// every turn the position must keep the bounds that the rules promise.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace orvanta_test {
namespace {

// The game's generator, counting its draws.
class CountingRandom final : public orvanta::Random {
 public:
  explicit CountingRandom(std::uint64_t seed) : engine_(seed) {}
  double Next() override {
    ++used;
    const double r = engine_.Next();
    if (r < 0.0 || r >= 1.0) outOfRange = true;
    return r;
  }
  void SeedFromClock() override {}
  std::size_t used = 0;
  bool outOfRange = false;

 private:
  orvanta::EngineRandom engine_;
};

const char32_t kHeirCharacters[] = U"頼忠豊長国綱広恒就直昭行朝敏康治定興継憲";
const char32_t kHouseCharacters[] = U"光信家勝氏勝義宗秀元親義家久";

bool IsHeirCharacter(char32_t c) {
  for (int i = 0; i < 20; ++i) {
    if (kHeirCharacters[i] == c) return true;
  }
  return false;
}

struct GameCase {
  std::uint64_t seed;
  int playerCastle;  // castle button clicked to choose the house
  bool cautious;     // attacks only neighbours with less than half its soldiers
};

class WholeGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(WholeGame, BoundsHoldAfterEveryTurnUntilTheEnd) {
  const GameCase& c = GetParam();
  Module1 s;
  orvanta::SetUpScenario(s);
  const Module1 opening = s;
  CountingRandom rng(c.seed);
  FakeScreen screen(s, rng);
  Game game(s, rng, screen);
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

  // The heads of fallen houses as they were when their house fell.
  std::array<bool, 15> fallen{};
  std::array<std::u32string, 15> fallenName{};
  std::array<int, 15> fallenAge{}, fallenAbility{};
  int turns = 0;
  int turnsThisSeason = 0;
  int lastSeason = s.Season;
  int seasons = 0;
  const int kMaxTurns = 14 * 4 * 40;  // forty years

  while (!game.Over() && turns < kMaxTurns) {
    SCOPED_TRACE("turn " + std::to_string(turns));
    // --- the bounds between turns ---
    ASSERT_GE(s.CurrentProvince, 1);
    ASSERT_LE(s.CurrentProvince, 14);
    ASSERT_EQ(s.Acted[s.CurrentProvince], 1);
    ASSERT_EQ(s.ActingDaimyo, s.Owner[s.CurrentProvince]);
    if (s.Season != lastSeason) {
      EXPECT_EQ(turnsThisSeason, 14) << "a season has fourteen turns";
      EXPECT_EQ(s.Season, lastSeason % 4 + 1);
      turnsThisSeason = 0;
      lastSeason = s.Season;
      ++seasons;
    }
    int acted = 0;
    for (int p = 1; p <= 14; ++p) acted += s.Acted[p];
    ++turnsThisSeason;
    ASSERT_EQ(acted, turnsThisSeason);

    for (int p = 1; p <= 14; ++p) {
      SCOPED_TRACE("province " + std::to_string(p));
      ASSERT_GE(s.Rice[p], 0);
      ASSERT_LE(s.Rice[p], 200);
      ASSERT_GE(s.Gold[p], 0);
      ASSERT_LE(s.Gold[p], 200);
      ASSERT_GE(s.Soldiers[p], 0);
      ASSERT_LE(s.Soldiers[p], 100);
      ASSERT_GE(s.Guns[p], 0);
      ASSERT_LE(s.Guns[p], 100);
      ASSERT_GE(s.Training[p], 0);
      ASSERT_LE(s.Training[p], 100);
      ASSERT_GE(s.Kokudaka[p], opening.Kokudaka[p]);
      ASSERT_LE(s.Kokudaka[p], 100);
      ASSERT_GE(s.Town[p], opening.Town[p]);
      ASSERT_LE(s.Town[p], 100);
      ASSERT_GE(s.Owner[p], 1);
      ASSERT_LE(s.Owner[p], 14);
    }
    for (int d = 1; d <= 14; ++d) {
      SCOPED_TRACE("house " + std::to_string(d));
      ASSERT_GE(s.Age[d], 7);
      ASSERT_LE(s.Age[d], 75);
      ASSERT_GE(s.Ability[d], 1);
      ASSERT_LE(s.Ability[d], 9);
      const std::u32string family = opening.DaimyoName[d].substr(0, opening.DaimyoName[d].size() - 2);
      const std::u32string& name = s.DaimyoName[d];
      ASSERT_EQ(name.size(), family.size() + 2);
      ASSERT_EQ(name.substr(0, family.size()), family);
      if (name != opening.DaimyoName[d]) {
        const bool houseLast = d == 8 || d == 10 || d == 11 || d == 14;
        const char32_t house = name[family.size() + (houseLast ? 1 : 0)];
        const char32_t drawn = name[family.size() + (houseLast ? 0 : 1)];
        ASSERT_EQ(house, kHouseCharacters[d - 1]);
        ASSERT_TRUE(IsHeirCharacter(drawn));
      }
      const bool holds = orvanta::ProvincesHeldBy(s, d) > 0;
      if (fallen[d]) {
        ASSERT_FALSE(holds) << "a fallen house came back";
        ASSERT_EQ(s.DaimyoName[d], fallenName[d]);
        ASSERT_EQ(s.Age[d], fallenAge[d]);
        ASSERT_EQ(s.Ability[d], fallenAbility[d]);
      } else if (!holds) {
        fallen[d] = true;
        fallenName[d] = s.DaimyoName[d];
        fallenAge[d] = s.Age[d];
        fallenAbility[d] = s.Ability[d];
      }
    }
    // Element 0 is never written.
    ASSERT_TRUE(s.DaimyoName[0].empty());
    ASSERT_EQ(s.Soldiers[0], 0);
    ASSERT_EQ(s.Rice[0], 0);
    ASSERT_EQ(s.Gold[0], 0);
    ASSERT_EQ(s.Guns[0], 0);
    ASSERT_EQ(s.Training[0], 0);
    ASSERT_EQ(s.Kokudaka[0], 0);
    ASSERT_EQ(s.Town[0], 0);
    ASSERT_EQ(s.Owner[0], 0);
    ASSERT_EQ(s.Acted[0], 0);
    ASSERT_EQ(s.Age[0], 0);
    ASSERT_EQ(s.Ability[0], 0);

    // --- play the turn ---
    if (s.ActingDaimyo != s.PlayerDaimyo) {
      ASSERT_TRUE(game.ComputerTurnPending());
      ASSERT_EQ(screen.clockRunning, std::optional<bool>(true));
      game.ClockTicked();
    } else {
      ASSERT_FALSE(game.ComputerTurnPending());
      ASSERT_EQ(screen.clockRunning, std::optional<bool>(false));
      std::vector<int> choices;  // 0..7 commands, 100 + k castles
      for (int k = 0; k <= 7; ++k) {
        if (screen.commandEnabled[k] == std::optional<bool>(true)) choices.push_back(k);
      }
      for (int p = 1; p <= 14; ++p) {
        if (screen.castleEnabled[p] != std::optional<bool>(true)) continue;
        const bool foreign = s.Owner[p] != s.PlayerDaimyo;
        if (c.cautious && foreign && s.Soldiers[p] * 2 >= s.Soldiers[s.CurrentProvince]) continue;
        choices.push_back(100 + p - 1);
      }
      ASSERT_FALSE(choices.empty());
      const int pick = choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(player)];
      if (pick >= 100) {
        game.CastleClicked(pick - 100);
      } else {
        game.CommandClicked(pick);
      }
    }
    ++turns;
  }

  RecordProperty("turns", turns);
  RecordProperty("seasons", seasons);
  EXPECT_EQ(drawsInNestedTicks, 0u);
  EXPECT_FALSE(rng.outOfRange);
  EXPECT_GT(turns, 0);
  if (game.Over()) {
    const int held = orvanta::ProvincesHeldBy(s, s.PlayerDaimyo);
    ASSERT_EQ(screen.endScreens.size(), 1u);
    EXPECT_EQ(screen.endProgramCount, 1);
    EXPECT_EQ(screen.events.back(), "EndProgram");
    if (held == 0) {
      EXPECT_EQ(screen.endScreens[0].outcome, Outcome::Defeat);
    } else {
      EXPECT_EQ(held, 14);
      EXPECT_EQ(screen.endScreens[0].outcome, Outcome::Victory);
    }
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
