// The arithmetic of a battle: damage, rounds, losses and the round limit.

#include <gtest/gtest.h>

#include <vector>

#include "battle.h"
#include "game_fixture.h"

namespace orvanta_test {
namespace {

using orvanta::Battle;

// One row of the damage table: a draw r in [0, 1), the striking side's ability, guns and training,
// and the whole damage Battle::Damage must return.
struct DamageCase {
  double r;
  int ability, guns, training;
  int damage;
};

class Damage : public ::testing::TestWithParam<DamageCase> {};

// The rows fit floor(r × (6 × ability + guns / 3 + training / 5)) with the divisions kept as
// reals. For 9, 100, 100 the sum is 54 + 33.33 + 20 = 107.33, and r = 0.5 gives 53.67, floored to
// 53.
TEST_P(Damage, FlooredOnlyAtTheEnd) {
  const DamageCase& c = GetParam();
  EXPECT_EQ(Battle::Damage(c.r, c.ability, c.guns, c.training), c.damage);
}

// r = 0 gives 0, and kAlmostOne gives the largest damage for each side. The row 1, 2, 4 gives
// 0.9999 × 7.47 = 7, but would fall to 5 if each division were floored before the sum.
INSTANTIATE_TEST_SUITE_P(
    Cases, Damage,
    ::testing::Values(DamageCase{0.5, 9, 100, 100, 53},          // 0.5 x 107.33
                      DamageCase{kAlmostOne, 9, 100, 100, 107},  // the greatest
                      DamageCase{0.0, 9, 100, 100, 0},
                      DamageCase{0.9999, 1, 2, 4, 7},            // 6 + 0.67 + 0.8: real divisions
                      DamageCase{0.5, 5, 20, 10, 19},            // 0.5 x 38.67
                      DamageCase{kAlmostOne, 1, 0, 0, 5}));

// 姫路 (house 9) attacks 京 (house 1), both sides' strength set by the test.
class BattleTest : public GameFixture {
 protected:
  // Province and house numbers are set here. The strengths are left to Attacker and Defender, so a
  // test sets both sides before it builds its Battle.
  void SetUp() override {
    GameFixture::SetUp();
    s.CurrentProvince = 9;
    s.TargetProvince = 1;
    s.ActingDaimyo = 9;
    s.DefendingDaimyo = 1;
  }
  // Writes the attacker's row through narrowing casts. Every value the tests pass fits int16 or
  // uint8, so nothing wraps.
  void Attacker(int strength, int ability, int guns, int training) {
    s.Soldiers[9] = static_cast<std::int16_t>(strength);
    s.Ability[9] = static_cast<std::uint8_t>(ability);
    s.Guns[9] = static_cast<std::int16_t>(guns);
    s.Training[9] = static_cast<std::int16_t>(training);
  }
  void Defender(int strength, int ability, int guns, int training) {
    s.Soldiers[1] = static_cast<std::int16_t>(strength);
    s.Ability[1] = static_cast<std::uint8_t>(ability);
    s.Guns[1] = static_cast<std::int16_t>(guns);
    s.Training[1] = static_cast<std::int16_t>(training);
  }
  // A battle over the prepared sides, fought to its end with no delay.
  void FightAtOnce() {
    Battle battle(s, rng);
    orvanta::FightToTheEnd(battle);
  }
  // Opens a battle with the round limit 74.
  void Open(Battle& battle) {
    // The open draw sets the limit. 0.0 gives 15, 0.5 gives 45 and kAlmostOne gives 74, which fits
    // 15 + Int(60 r).
    rng.Add({kAlmostOne});
    battle.Open();
  }
};

// Open takes one draw, then each round takes two. The first is the attacker's blow (0.5 × 107.33 =
// 53 off 京) and the second is the defender's (kAlmostOne × 6 = 5 off 姫路), three draws in all.
TEST_F(BattleTest, TwoDrawsARoundTheAttackersFirst) {
  Attacker(1000, 9, 100, 100);
  Defender(1000, 1, 0, 0);
  Battle battle(s, rng);
  Open(battle);
  rng.Add({0.5, kAlmostOne});

  // false: both sides still stand and round 1 is under the limit of 74, so the battle goes on.
  EXPECT_FALSE(battle.FightRound());

  EXPECT_EQ(s.Soldiers[1], 1000 - 53);
  EXPECT_EQ(s.Soldiers[9], 1000 - 5);
  EXPECT_EQ(battle.RoundCount(), 1);
  EXPECT_EQ(rng.Used(), 3u);
}

// A side already at zero strikes nothing, but the round still takes both draws and FightRound
// returns true. The draws are counted from before, since Open has already taken one.
TEST_F(BattleTest, ASideAtZeroDealsNoDamageButBothDrawsAreTaken) {
  for (bool attackerDown : {true, false}) {
    SCOPED_TRACE(attackerDown ? "attacker at 0" : "defender at 0");
    Attacker(attackerDown ? 0 : 500, 9, 100, 100);
    Defender(attackerDown ? 500 : 0, 9, 100, 100);
    Battle battle(s, rng);
    Open(battle);
    const std::size_t before = rng.Used();
    rng.Add({0.5, 0.5});

    EXPECT_TRUE(battle.FightRound());

    EXPECT_EQ(rng.Used() - before, 2u);
    EXPECT_EQ(s.Soldiers[9], attackerDown ? 0 : 500);
    EXPECT_EQ(s.Soldiers[1], attackerDown ? 500 : 0);
  }
}

// Strengths before and after one round in which each side strikes 53, and whether FightRound
// reports the end.
struct LossCase {
  int attackerBefore, defenderBefore;
  int attackerAfter, defenderAfter;
  bool stops;
};

class BattleLosses : public BattleTest, public ::testing::WithParamInterface<LossCase> {};

// The under-100 rule is applied only after both blows, so 京 at 152 still strikes back after
// falling to 99. The state's Soldiers and the battle's strengths must agree afterwards.
TEST_P(BattleLosses, BothFallAtOnceAndBelowOneHundredIsNothing) {
  const LossCase& c = GetParam();
  // Each side strikes 53 with r = 0.5.
  Attacker(c.attackerBefore, 9, 100, 100);
  Defender(c.defenderBefore, 9, 100, 100);
  Battle battle(s, rng);
  Open(battle);
  rng.Add({0.5, 0.5});

  EXPECT_EQ(battle.FightRound(), c.stops);

  EXPECT_EQ(s.Soldiers[9], c.attackerAfter);
  EXPECT_EQ(s.Soldiers[1], c.defenderAfter);
  EXPECT_EQ(battle.AttackerStrength(), c.attackerAfter);
  EXPECT_EQ(battle.DefenderStrength(), c.defenderAfter);
}

// 153 − 53 = 100 stays, while 152 − 53 = 99 becomes 0. With 150 each, both sides end at 97 and
// both become 0 in the same round.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleLosses,
    ::testing::Values(LossCase{153, 1000, 100, 947, false},  // exactly 100 stays
                      LossCase{152, 1000, 0, 947, true},     // 99 is nothing, but it struck
                      LossCase{1000, 153, 947, 100, false},
                      LossCase{1000, 152, 947, 0, true},
                      LossCase{150, 150, 0, 0, true},        // both fall in one round
                      LossCase{153, 153, 100, 100, false},
                      LossCase{100, 100, 0, 0, true}));

// The defender's zero ends the battle in round 1 after three draws, the open's and the round's
// two. The defender's blow never lands.
TEST_F(BattleTest, ADefenderWithoutTroopsFallsInOneRoundAndTheAttackerIsUntouched) {
  Attacker(4000, 9, 100, 100);
  Defender(0, 9, 100, 100);
  rng.Add({0.5, 0.5, 0.5});
  FightAtOnce();
  EXPECT_EQ(s.Soldiers[9], 4000);
  EXPECT_EQ(s.Soldiers[1], 0);
  EXPECT_EQ(rng.Used(), 3u);
}

// An open draw and the round limit it must produce.
struct LimitCase {
  double r;
  int limit;
};

class RoundLimit : public BattleTest, public ::testing::WithParamInterface<LimitCase> {};

// With every blow drawn at 0.0 nobody loses troops, so only the limit can stop the battle.
// FightRound returns true only once RoundCount exceeds RoundLimit, that is after limit + 1 rounds,
// and the cap of 200 keeps the loop finite if that never happens.
TEST_P(RoundLimit, ABattleWithoutAFallLastsTheLimitPlusOneRounds) {
  const LimitCase& c = GetParam();
  Attacker(10000, 9, 100, 100);
  Defender(10000, 9, 100, 100);
  Battle battle(s, rng);
  rng.Add({c.r});
  battle.Open();
  EXPECT_EQ(battle.RoundLimit(), c.limit);
  EXPECT_EQ(battle.RoundCount(), 0);

  int rounds = 0;
  bool stopped = false;
  while (!stopped && rounds < 200) {
    rng.Add({0.0, 0.0});  // no blow lands
    stopped = battle.FightRound();
    ++rounds;
  }
  EXPECT_EQ(rounds, c.limit + 1);
  EXPECT_EQ(battle.RoundCount(), c.limit + 1);
  EXPECT_EQ(s.Soldiers[9], 10000);
  EXPECT_EQ(s.Soldiers[1], 10000);

  // A new battle starts counting afresh.
  rng.Add({0.0});
  // Opening again resets RoundCount and draws a fresh limit, here 15 from 0.0.
  battle.Open();
  EXPECT_EQ(battle.RoundCount(), 0);
  EXPECT_EQ(battle.RoundLimit(), 15);
}

INSTANTIATE_TEST_SUITE_P(Draws, RoundLimit,
                         ::testing::Values(LimitCase{0.0, 15}, LimitCase{kAlmostOne, 74},
                                           LimitCase{0.5, 45}, LimitCase{Pick(2, 60), 16},
                                           LimitCase{Pick(59, 60), 73}));

// With the open draw at kAlmostOne the limit is 74, far above the 17 rounds the fall takes.
TEST_F(BattleTest, FoughtAtOnceTheBattleRunsUntilASideFalls) {
  // 53 a round against 3 a round: 京 falls in round 17 (1000 - 17 x 53 = 99).
  Attacker(1000, 9, 100, 100);
  Defender(1000, 1, 0, 0);
  rng.Add({kAlmostOne});
  for (int round = 0; round < 17; ++round) rng.Add({0.5, 0.5});
  FightAtOnce();
  // After 16 rounds 京 holds 1000 − 848 = 152. Round 17 leaves 99, which the under-100 rule turns
  // into 0.
  EXPECT_EQ(s.Soldiers[1], 0);
  EXPECT_EQ(s.Soldiers[9], 1000 - 17 * 3);
}

// The blows are too small for either side to get near 100, so the limit runs out first. The first
// draw of each pair is the attacker's, so 京 loses 10 a round and 姫路 loses 21.
TEST_F(BattleTest, FoughtAtOnceTheBattleStopsAfterTheLimit) {
  Attacker(10000, 9, 100, 100);
  Defender(10000, 9, 100, 100);
  rng.Add({0.0});  // limit 15: 16 rounds
  for (int round = 0; round < 16; ++round) rng.Add({0.1, 0.2});
  FightAtOnce();
  // 0.1 x 107.33 = 10 and 0.2 x 107.33 = 21 in each of 16 rounds.
  EXPECT_EQ(s.Soldiers[1], 10000 - 16 * 10);
  EXPECT_EQ(s.Soldiers[9], 10000 - 16 * 21);
}


// --- What a listener hears of a battle ---------------------------------------

TEST_F(BattleTest, TheOpeningNamesTheAttackerFirstWithTheCountsAsShown) {
  // The shown counts drop the units digit: 3500 stays, while 1409 shows as 1400.
  Attacker(3500, 9, 100, 100);
  Defender(1409, 1, 0, 0);
  const Battle battle(s, rng);
  EXPECT_EQ(Utf8(battle.OpeningText()), "姫路 羽柴秀吉 兵3500 対 京 明智光秀 兵1400");
}

struct ResultCase {
  int attacker, defender;  // battle strengths when the battle stops
  bool falls;
  const char* text;
};

class BattleResult : public BattleTest, public ::testing::WithParamInterface<ResultCase> {};

// The castle falls only when the defender is at 0 and the attacker is not, and 100 is enough. If
// both are at 0 the defender keeps it under a different wording, and counts are shown without
// their units digit, so 2865 shows as 2860.
TEST_P(BattleResult, SaysTheCountsLeftAndWhoHoldsTheCastle) {
  const ResultCase& c = GetParam();
  Attacker(c.attacker, 9, 100, 100);
  Defender(c.defender, 1, 0, 0);
  const Battle battle(s, rng);
  EXPECT_EQ(battle.CastleFalls(), c.falls);
  EXPECT_EQ(Utf8(battle.ResultText()), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BattleResult,
    ::testing::Values(
        ResultCase{2865, 0, true, "残った兵、羽柴秀吉 2860、明智光秀 0。京は羽柴秀吉が攻め落としました"},
        ResultCase{100, 0, true, "残った兵、羽柴秀吉 100、明智光秀 0。京は羽柴秀吉が攻め落としました"},  // one troop is enough
        ResultCase{0, 500, false, "残った兵、羽柴秀吉 0、明智光秀 500。京は明智光秀が守りました"},
        ResultCase{0, 0, false, "残った兵、羽柴秀吉 0、明智光秀 0。京は明智光秀のままです"},  // both fell
        ResultCase{1200, 800, false, "残った兵、羽柴秀吉 1200、明智光秀 800。京は明智光秀が守りました"}));  // the round limit

}  // namespace
}  // namespace orvanta_test
