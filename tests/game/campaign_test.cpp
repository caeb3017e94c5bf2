// Reinforcing a neighbour of the same house, attacking a foreign one, the
// conquest after a won battle, and the player's castle clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace orvanta_test {
namespace {

// --- TransferForces -------------------------------------------------------------

struct Stock {
  int soldiers, rice, gold, guns, training;
};

struct TransferCase {
  const char* what;
  Stock from, to;            // before
  Stock fromAfter, toAfter;  // after
};

void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.what; }

class Transfer : public GameFixture, public ::testing::WithParamInterface<TransferCase> {};

void Put(Module1& s, int p, const Stock& v) {
  s.Soldiers[p] = static_cast<std::int16_t>(v.soldiers);
  s.Rice[p] = static_cast<std::int16_t>(v.rice);
  s.Gold[p] = static_cast<std::int16_t>(v.gold);
  s.Guns[p] = static_cast<std::int16_t>(v.guns);
  s.Training[p] = static_cast<std::int16_t>(v.training);
}

// Province 2 sends to province 1. SetOwner puts both under house 2, and TargetProvince with
// DefendingDaimyo name the receiver and its house.
TEST_P(Transfer, HalfOfEachStockUpToTheTargetsCapWithTrainingMixedIn) {
  const TransferCase& c = GetParam();
  // 岐阜 (2) sends to 京 (1), both held by house 2.
  SetOwner(1, 2);
  SetTurn(2);
  s.TargetProvince = 1;
  s.DefendingDaimyo = 2;
  Put(s, 2, c.from);
  Put(s, 1, c.to);
  // The whole state is copied before the after-values are written, so SameState also catches any
  // change outside the two provinces' five stocks.
  Module1 expected = s;
  Put(expected, 2, c.fromAfter);
  Put(expected, 1, c.toAfter);

  rules.TransferForces();

  EXPECT_TRUE(SameState(s, expected));
  EXPECT_TRUE(screen.events.empty()) << "a transfer shows nothing";
  // No random draw is consumed, so the stocks alone decide the outcome.
  EXPECT_EQ(rng.Used(), 0u);
}

// The expected values fit one rule. The sender gives half of each stock, rounded down, but never
// more than the receiver's room below its cap: 100 for soldiers and guns, 200 for rice and gold.
// The receiver's training becomes (its training × new total + sender's training × soldiers moved)
// / (new total + soldiers moved), truncated. In the worked example 20 soldiers move and (50×30 +
// 80×20) / 50 = 62. When no soldiers move and the receiver has none, its training is left as it
// was.
INSTANTIATE_TEST_SUITE_P(
    Cases, Transfer,
    ::testing::Values(
        // The worked example: 20 arrive, and the training is weighted by the new total.
        TransferCase{"worked_example", {40, 30, 20, 20, 80}, {10, 30, 20, 20, 50},
                     {20, 15, 10, 10, 80}, {30, 45, 30, 30, 62}},
        TransferCase{"45_into_80", {45, 0, 0, 0, 60}, {80, 0, 0, 0, 40},
                     {25, 0, 0, 0, 60}, {100, 0, 0, 0, 43}},
        TransferCase{"into_100_soldiers", {50, 100, 30, 40, 90}, {100, 150, 190, 90, 20},
                     {50, 50, 20, 30, 90}, {100, 200, 200, 100, 20}},
        TransferCase{"one_soldier_one_gold", {1, 1, 1, 1, 90}, {10, 10, 10, 10, 10},
                     {1, 1, 1, 1, 90}, {10, 10, 10, 10, 10}},
        TransferCase{"each_resource_its_own_cap", {0, 180, 100, 100, 50}, {0, 150, 120, 60, 0},
                     {0, 130, 50, 60, 50}, {0, 200, 170, 100, 0}},
        TransferCase{"into_an_empty_province", {3, 0, 0, 0, 99}, {0, 0, 0, 0, 0},
                     {2, 0, 0, 0, 99}, {1, 0, 0, 0, 49}},
        TransferCase{"one_soldier_into_an_empty_province", {1, 0, 0, 0, 90}, {0, 0, 0, 0, 30},
                     {1, 0, 0, 0, 90}, {0, 0, 0, 0, 30}},
        TransferCase{"odd_soldiers", {41, 0, 0, 0, 100}, {0, 0, 0, 0, 0},
                     {21, 0, 0, 0, 100}, {20, 0, 0, 0, 50}}),
    [](const ::testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.what); });

// --- LaunchAttack -------------------------------------------------------------------

class AttackTest : public GameFixture {
 protected:
  // Province `from` attacks its neighbour `to`; the player's house is 14.
  void Prepare(int from, int to) {
    // DefendingDaimyo is read from Owner at this point. A SetOwner made after Prepare is therefore
    // not reflected in it.
    BeginPlay(14);
    SetTurn(from);
    s.TargetProvince = static_cast<std::uint8_t>(to);
    s.DefendingDaimyo = static_cast<std::uint8_t>(s.Owner[to]);
  }
};

// ScriptBattle fixes the strengths the battle returns. Here 4500 and 1000 come back as 45 and 10
// soldiers. The battle shows 60 − 45 = 15 rice, because one rice per attacking soldier is paid
// before the fight.
TEST_F(AttackTest, AnnouncesNamesTheBattleAndPaysRiceBeforeIt) {
  // 羽柴秀吉 from 姫路 (45 soldiers, 60 rice) on 京, held by 柴田勝家.
  SetOwner(1, 4);
  Prepare(9, 1);
  screen.ScriptBattle(4500, 1000);

  rules.LaunchAttack();

  EXPECT_EQ(screen.messages, std::vector<std::string>{"羽柴秀吉 が 京 に攻め込みました"});
  ASSERT_EQ(screen.battles.size(), 1u);
  const BattleEntry& b = screen.battles[0];
  EXPECT_EQ(b.attackerName, "羽柴秀吉");
  EXPECT_EQ(b.defenderName, "柴田勝家");
  EXPECT_EQ(b.attackerCastle, "姫路");
  EXPECT_EQ(b.defenderCastle, "京");
  EXPECT_EQ(b.attackerStrength, 4500);
  EXPECT_EQ(b.defenderStrength, 1000);
  EXPECT_EQ(b.attackerRice, 15);
  // IndexOf compares positions in the event log, so the announcement must be written before the
  // battle opens.
  EXPECT_LT(screen.IndexOf("Message 羽柴秀吉 が 京 に攻め込みました"), screen.IndexOf("Battle"));
  EXPECT_EQ(s.Soldiers[9], 45);
  EXPECT_EQ(s.Soldiers[1], 10);
  EXPECT_EQ(s.Rice[9], 15);
  // A remaining defender strength of 1000 means no conquest, so 京 stays with house 4.
  EXPECT_EQ(s.Owner[1], 4);
  // The three map labels, though nothing changed hands.
  EXPECT_EQ(screen.ownerLabel[1], "柴田");
  EXPECT_EQ(screen.troopLabel[1], "10");
  EXPECT_EQ(screen.troopLabel[9], "45");
  // One owner-label write and one troop-label write per province happen even without a conquest.
  // LaunchAttack itself triggers no status or map refresh.
  EXPECT_EQ(screen.ownerLabelWrites, 1);
  EXPECT_EQ(screen.troopLabelWrites, 2);
  EXPECT_TRUE(screen.endScreens.empty());
  EXPECT_EQ(screen.refreshStatusCount, 0);
  EXPECT_EQ(screen.refreshMapCount, 0);
}

// Rice exactly equal to the soldiers leaves zero rice, and the attack still goes ahead.
TEST_F(AttackTest, AllOfTheRiceGoesWhenSoldiersEqualRice) {
  Prepare(4, 6);
  s.Soldiers[4] = 40;
  s.Rice[4] = 40;
  screen.ScriptBattle(4000, 0);

  rules.LaunchAttack();

  EXPECT_EQ(screen.battles.at(0).attackerRice, 0);
  EXPECT_EQ(s.Rice[4], 0);
  EXPECT_EQ(s.Rice[6], 0);  // the conquered province receives half of nothing
  // A defender strength of 0 counts as a conquest, and the province passes to the attacking house.
  EXPECT_EQ(s.Owner[6], 4);
}

struct ScaleCase {
  int attackerAfter, defenderAfter;
  int attackerSoldiers, defenderSoldiers;
};

class AttackScaling : public AttackTest, public ::testing::WithParamInterface<ScaleCase> {};

// Strengths become soldiers by integer division by 100: 3456 gives 34, 1299 gives 12 and 199 gives
// 1. Every case leaves the defender at least one soldier, so province 10 is never taken.
TEST_P(AttackScaling, StrengthsComeBackAsWholeHundreds) {
  const ScaleCase& c = GetParam();
  Prepare(9, 10);
  screen.ScriptBattle(c.attackerAfter, c.defenderAfter);
  rules.LaunchAttack();
  EXPECT_EQ(s.Soldiers[9], c.attackerSoldiers);
  EXPECT_EQ(s.Soldiers[10], c.defenderSoldiers);
  EXPECT_EQ(s.Owner[10], 10);
  EXPECT_EQ(screen.troopLabel[9], std::to_string(c.attackerSoldiers));
  EXPECT_EQ(screen.troopLabel[10], std::to_string(c.defenderSoldiers));
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackScaling,
                         ::testing::Values(ScaleCase{3456, 1299, 34, 12}, ScaleCase{100, 100, 1, 1},
                                           ScaleCase{10000, 199, 100, 1},
                                           ScaleCase{4500, 3000, 45, 30}));

struct FailedCase {
  int defenderAfter;
  int defenderSoldiers;
};

class FailedAttack : public AttackTest, public ::testing::WithParamInterface<FailedCase> {};

TEST_P(FailedAttack, NoConquestNoLabelsNoCount) {
  // The player's house 5 holds nothing any more: a count would end the game.
  Prepare(9, 1);
  // Calling BeginPlay again after Prepare makes house 5 the player's. SetOwner(5, 6) then leaves
  // that house without a province.
  BeginPlay(5);
  SetOwner(5, 6);
  screen.ScriptBattle(0, GetParam().defenderAfter);
  // In the expected state the attacker loses all its soldiers and pays 45 rice (60 → 15), and the
  // defender's soldiers come from its remaining strength. Nothing else changes, not even the owner
  // when both sides end at zero.
  Module1 expected = s;
  expected.Soldiers[9] = 0;
  expected.Rice[9] = 15;
  expected.Soldiers[1] = static_cast<std::int16_t>(GetParam().defenderSoldiers);

  rules.LaunchAttack();

  EXPECT_TRUE(SameState(s, expected));
  EXPECT_EQ(screen.ownerLabelWrites, 0);
  EXPECT_EQ(screen.troopLabelWrites, 0);
  EXPECT_TRUE(screen.endScreens.empty());
  EXPECT_EQ(screen.endProgramCount, 0);
  // The battle is the last event, so no label, refresh or end screen follows a failed attack.
  EXPECT_EQ(screen.events.back(), "Battle");
}

INSTANTIATE_TEST_SUITE_P(AttackerWipedOut, FailedAttack,
                         ::testing::Values(FailedCase{500, 5}, FailedCase{0, 0}));

TEST_F(AttackTest, ConquestHalvesTheAttackersStocksIntoTheProvince) {
  Prepare(9, 1);
  s.Gold[9] = 41;
  // Setting Acted before the snapshot lets SameState check that a conquest leaves the province's
  // turn flag alone.
  s.Acted[1] = 0;
  screen.ScriptBattle(4000, 0);
  Module1 expected = s;
  // 40 soldiers, 40 guns, 15 rice (60 - 45) and 41 gold are halved, rounding down.
  expected.Soldiers[9] = 20;
  expected.Soldiers[1] = 20;
  expected.Guns[9] = 20;
  expected.Guns[1] = 20;
  // The moved half is rounded down, so the attacker keeps the odd unit: 15 rice splits 8/7 and 41
  // gold splits 21/20.
  expected.Rice[9] = 8;
  expected.Rice[1] = 7;
  expected.Gold[9] = 21;
  expected.Gold[1] = 20;
  expected.Training[1] = 35;
  expected.Owner[1] = 9;

  rules.LaunchAttack();

  EXPECT_TRUE(SameState(s, expected));
  EXPECT_EQ(screen.ownerLabel[1], "羽柴");
  EXPECT_EQ(screen.troopLabel[1], "20");
  EXPECT_EQ(screen.troopLabel[9], "20");
}

TEST_F(AttackTest, ConquestKeepsLandTownAndTheTurnOfTheSeason) {
  // Each pass rebuilds the scenario, so both values of Acted are checked on fresh state. 2500
  // against 0 is a conquest by 25 soldiers.
  for (std::uint8_t acted : {0, 1}) {
    s = Module1{};
    orvanta::SetUpScenario(s);
    Prepare(14, 13);
    s.Acted[13] = acted;
    s.Kokudaka[13] = 77;
    s.Town[13] = 66;
    screen.ScriptBattle(2500, 0);
    rules.LaunchAttack();
    EXPECT_EQ(s.Owner[13], 14);
    EXPECT_EQ(s.Acted[13], acted);
    EXPECT_EQ(s.Kokudaka[13], 77);
    EXPECT_EQ(s.Town[13], 66);
  }
}

// Half of one soldier rounds down to zero. 京 changes hands yet holds no troops, and its label
// reads 0.
TEST_F(AttackTest, OneSoldierLeftConquersAndHoldsWithNone) {
  Prepare(9, 1);
  screen.ScriptBattle(100, 0);
  rules.LaunchAttack();
  EXPECT_EQ(s.Owner[1], 9);
  EXPECT_EQ(s.Soldiers[1], 0);
  EXPECT_EQ(s.Soldiers[9], 1);
  EXPECT_EQ(screen.ownerLabel[1], "羽柴");
  EXPECT_EQ(screen.troopLabel[1], "0");
  EXPECT_EQ(screen.troopLabel[9], "1");
}

// With no scripted battle, the real battle runs on the three draws. Zero defenders fall in the
// first round, and the 45 soldiers left split 22 into 京 and 23 kept at home.
TEST_F(AttackTest, ADefenderWithoutTroopsFallsInOneRoundToTheRealBattle) {
  Prepare(9, 1);
  s.Soldiers[1] = 0;
  rng.Add({0.5, 0.5, 0.5});  // round limit, attacker's blow, defender's blow

  rules.LaunchAttack();

  EXPECT_EQ(s.Owner[1], 9);
  EXPECT_EQ(s.Soldiers[1], 22);
  EXPECT_EQ(s.Soldiers[9], 23);
  // The battle entry still reports the defender's strength, as 0, rather than the battle being
  // skipped.
  EXPECT_EQ(screen.battles.at(0).defenderStrength, 0);
}

TEST_F(AttackTest, AnAttackerWipedOutInTheRealBattleLeavesTheDefenderItsProvince) {
  // One hundred soldiers against 京's six thousand fall in the first round.
  Prepare(9, 1);
  s.Soldiers[9] = 1;
  s.Soldiers[1] = 60;
  rng.Add({0.0, 0.0, 0.9});  // limit 15; no blow from 姫路; 京 strikes Int(0.9 x 38.67) = 34

  rules.LaunchAttack();

  EXPECT_EQ(s.Soldiers[9], 0);
  EXPECT_EQ(s.Soldiers[1], 60);
  // The single soldier costs one rice (60 → 59) even though the attack fails.
  EXPECT_EQ(s.Rice[9], 59);
  EXPECT_EQ(s.Owner[1], 1);
  // A lost real battle writes no troop labels, just as a lost scripted one does.
  EXPECT_EQ(screen.troopLabelWrites, 0);
}

// --- The player's castle clicks --------------------------------------------------

using PlayerCampaignTest = GameFixture;

// CastleClicked takes a zero-based castle index, so 0 is 京, province 1. The later Province(3) draw
// picks the next turn, so the log ends with 浜松's caption and the clock restarting.
TEST_F(PlayerCampaignTest, AttackThenStatusThenTheNextTurn) {
  BeginPlay(9);
  rng.Add({Province(9)});
  rules.NextTurn();
  screen.events.clear();
  screen.ScriptBattle(4500, 1000);
  rng.Add({Province(3)});

  game.CastleClicked(0);  // 京

  EXPECT_EQ(s.TargetProvince, 1);
  EXPECT_EQ(s.DefendingDaimyo, 1);
  // Compared with LaunchAttack alone, the click adds a status refresh for the acting province and
  // a map refresh, in that order.
  EXPECT_EQ(screen.events,
            (std::vector<std::string>{"Message 羽柴秀吉 が 京 に攻め込みました", "Battle", "Owner 1 明智",
                                      "Troops 1 10", "Troops 9 45", "RefreshStatus 9", "RefreshMap",
                                      "Caption 浜松 徳川家康の戦略", "Clock on"}));
  EXPECT_EQ(s.CurrentProvince, 3);
}

// Index 1 is 岐阜, province 2, which belongs to the player's own house. The click therefore
// reinforces it: half of 京's soldiers move, and no announcement or battle appears.
TEST_F(PlayerCampaignTest, ClickOnOwnNeighbourReinforcesQuietly) {
  BeginPlay(1);
  SetOwner(2, 1);
  rng.Add({Province(1)});
  rules.NextTurn();
  screen.events.clear();
  rng.Add({Province(3)});

  game.CastleClicked(1);  // 岐阜

  EXPECT_EQ(s.TargetProvince, 2);
  EXPECT_EQ(s.DefendingDaimyo, 1);
  EXPECT_EQ(s.Soldiers[1], 5);
  EXPECT_EQ(s.Soldiers[2], 30);
  EXPECT_TRUE(screen.messages.empty());
  EXPECT_TRUE(screen.battles.empty());
  ASSERT_GE(screen.events.size(), 2u);
  EXPECT_EQ(screen.events[0], "RefreshStatus 1");
  EXPECT_EQ(screen.events[1], "RefreshMap");
}

// --- A house that has lost its last province ---------------------------------------

TEST_F(PlayerCampaignTest, AFallenHouseKeepsItsHeadAndTakesNoTurns) {
  // 羽柴 takes 京, the only province of 明智 (aged 45, near death if he aged).
  BeginPlay(14);
  // The attack runs directly, with province 9 acting against house 1's only province.
  SetTurn(9);
  s.TargetProvince = 1;
  s.DefendingDaimyo = 1;
  s.Age[1] = 75;
  screen.ScriptBattle(4500, 0);
  rules.LaunchAttack();
  ASSERT_EQ(s.Owner[1], 9);

  // A whole spring and a season of turns, with every other head living on.
  s.Season = 2;
  // Every province is marked as acted. One pair of 0.99 draws is added for each of houses 2 to 14
  // and none for house 1, so any draw for house 1 would shift every later pick.
  ActedAllBut({});
  for (int d = 2; d <= 14; ++d) rng.Add({0.99, 0.99});
  // Every pick starts at 京, so the turns run 京, 岐阜, ... 薩摩 in order.
  std::vector<int> provinces, actors;
  for (int turn = 0; turn < 14; ++turn) {
    rng.Add({0.0});
    rules.NextTurn();
    provinces.push_back(s.CurrentProvince);
    actors.push_back(s.ActingDaimyo);
  }
  EXPECT_EQ(provinces, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  // 京 is played by its conqueror; house 1 has no turn.
  EXPECT_EQ(actors, (std::vector<int>{9, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));

  // House 1 keeps its name, age and ability after losing its last province.
  EXPECT_EQ(Utf8(s.DaimyoName[1]), "明智光秀");
  EXPECT_EQ(s.Age[1], 75);
  EXPECT_EQ(s.Ability[1], 5);
  EXPECT_EQ(s.Year, 1583);
  EXPECT_EQ(screen.messages.size(), 1u) << "only the announcement";
}

}  // namespace
}  // namespace orvanta_test
