// Whole games with a seeded generator, played the way every headless game is
// played (orvanta::PlayHeadless) on the recording screen: a simulated player
// clicks among the buttons the rules allow, the computer plays on the clock,
// and the clock also ticks inside every message box and battle. After every
// turn the position must keep every promise of the game state, and the
// screen must offer exactly the buttons the rules allow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "headless_play.h"
#include "players.h"
#include "promise_checker.h"

namespace orvanta_test {
namespace {

// Hands on another source's fractions and notes any outside [0, 1).
class RangeCheckingRandom final : public orvanta::Random {
 public:
  explicit RangeCheckingRandom(orvanta::Random& source) : source_(source) {}
  double Next() override {
    const double r = source_.Next();
    if (r < 0.0 || r >= 1.0) outOfRange = true;
    return r;
  }
  void SeedFromClock() override { source_.SeedFromClock(); }
  bool outOfRange = false;

 private:
  orvanta::Random& source_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// After the choice of the house and after every turn: every promise holds,
// the buttons shown are those allowed, and the clock runs exactly on the
// computer's turns. Stops the game at the first failure.
class EveryTurnChecked final : public orvanta::PlayObserver {
 public:
  EveryTurnChecked(const Module1& s, const Game& game, const FakeScreen& screen)
      : s_(s), game_(game), screen_(screen), checker_(orvanta::OpeningPosition()) {}

  bool AfterTurn() override {
    SCOPED_TRACE("after turn " + std::to_string(turns_++));
    const std::vector<std::string> broken = checker_.Check(s_);
    EXPECT_TRUE(broken.empty()) << Joined(broken);
    const orvanta::LegalMoves legal = game_.Legal();
    bool shownAsAllowed = true;
    for (int p = 1; p <= 14; ++p) shownAsAllowed &= screen_.castleEnabled[p] == legal.castles[p];
    for (int k = 0; k < 8; ++k) shownAsAllowed &= screen_.commandEnabled[k] == legal.commands[k];
    EXPECT_TRUE(shownAsAllowed) << "the buttons shown are not those the rules allow";
    bool clockRight = true;
    if (!game_.Over()) {
      const bool computerTurn = s_.ActingDaimyo != s_.PlayerDaimyo;
      clockRight = game_.ComputerTurnPending() == computerTurn &&
                   screen_.clockRunning == std::optional<bool>(computerTurn);
      EXPECT_TRUE(clockRight) << "the clock does not run exactly on the computer's turns";
    }
    return broken.empty() && shownAsAllowed && clockRight;
  }

  int Turns() const { return turns_; }

 private:
  const Module1& s_;
  const Game& game_;
  const FakeScreen& screen_;
  orvanta::PromiseChecker checker_;
  int turns_ = 0;
};

struct GameCase {
  std::uint64_t seed;
  int house;       // the castle clicked to choose the house is house - 1
  bool cautious;   // the campaigner, who attacks only much weaker neighbours
};

void PrintTo(const GameCase& c, std::ostream* os) {
  *os << "seed " << c.seed << ", house " << c.house << (c.cautious ? ", campaigner" : ", random");
}

class WholeGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(WholeGame, PromisesHoldAfterEveryTurnUntilTheEnd) {
  const GameCase& c = GetParam();
  Module1 s;
  orvanta::FixedSeedRandom source(c.seed);
  RangeCheckingRandom checked(source);
  orvanta::CountingRandom rng(checked);
  FakeScreen screen(s);
  Game game(s, rng, screen);
  // The player's choices come from a generator of their own, so that the
  // game's draws are the rules' alone.
  orvanta::FixedSeedRandom playersRandom(c.seed * 7 + 1);
  orvanta::RandomPlayer randomPlayer(playersRandom);
  orvanta::CampaignerPlayer campaigner(playersRandom);
  orvanta::Player& player = c.cautious ? static_cast<orvanta::Player&>(campaigner) : randomPlayer;

  // Ticks inside modal boxes and battles must not start a turn.
  std::size_t drawsInNestedTicks = 0;
  auto nestedTick = [&] {
    const std::size_t before = rng.Draws();
    game.ClockTicked();
    drawsInNestedTicks += rng.Draws() - before;
  };
  screen.onMessage = [&](const std::string&) { nestedTick(); };
  screen.duringBattle = nestedTick;

  EveryTurnChecked watcher(s, game, screen);
  orvanta::PlaySettings settings;
  settings.house = c.house;
  settings.maxTurns = 14 * 4 * 40;  // forty years
  const orvanta::PlayRecord record = orvanta::PlayHeadless(game, rng, player, settings, watcher);

  RecordProperty("turns", static_cast<int>(record.turns));
  ASSERT_NE(record.stop, orvanta::PlayStop::Stopped) << "a check failed; see above";
  ASSERT_NE(record.stop, orvanta::PlayStop::NoMove) << "a turn of the player offered no move";
  EXPECT_EQ(s.PlayerDaimyo, c.house);
  EXPECT_EQ(drawsInNestedTicks, 0u);
  EXPECT_FALSE(checked.outOfRange);
  EXPECT_GT(record.turns, 0);
  if (record.stop == orvanta::PlayStop::Ended) {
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
                         ::testing::Values(GameCase{1, 1, false}, GameCase{2, 3, false},
                                           GameCase{3, 8, false}, GameCase{4, 9, false},
                                           GameCase{5, 11, false}, GameCase{6, 14, false},
                                           GameCase{7, 6, false}, GameCase{8, 12, false},
                                           GameCase{11, 1, true}, GameCase{12, 3, true},
                                           GameCase{13, 8, true}, GameCase{14, 9, true},
                                           GameCase{15, 11, true}, GameCase{16, 14, true},
                                           GameCase{17, 6, true}, GameCase{18, 12, true},
                                           GameCase{19, 4, true}, GameCase{20, 10, true}));

}  // namespace
}  // namespace orvanta_test
