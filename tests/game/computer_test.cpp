// The computer's play: the choice of an action, the action, and the choice
// of a neighbour to attack or reinforce.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace orvanta_test {
namespace {

// --- The choice --------------------------------------------------------------

// Province 1 (京) borders 2, 4 and 9.
struct DecisionCase {
  // Each case gives the acting province's stocks and the soldiers of all three neighbours. It
  // lists the draws in the order they must be consumed and the action number expected back.
  const char* what;
  int soldiers, rice, kokudaka, gold, ability;
  int neighbourSoldiers;  // of all three neighbours
  std::vector<double> draws;
  int choice;
};

void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.what; }

class ComputerChoice : public GameFixture, public ::testing::WithParamInterface<DecisionCase> {};

// The draws come in a fixed order: the choice, then the soldiers test, then a rice draw only when
// a campaign meets rice below soldiers. Used() must equal the listed count exactly.
TEST_P(ComputerChoice, TakesExactlyTheNamedDrawsAndGivesTheChoice) {
  const DecisionCase& c = GetParam();
  SetTurn(1);
  s.Soldiers[1] = static_cast<std::int16_t>(c.soldiers);
  s.Rice[1] = static_cast<std::int16_t>(c.rice);
  s.Kokudaka[1] = static_cast<std::int16_t>(c.kokudaka);
  s.Gold[1] = static_cast<std::int16_t>(c.gold);
  s.Ability[1] = static_cast<std::uint8_t>(c.ability);
  for (int n : {2, 4, 9}) s.Soldiers[n] = static_cast<std::int16_t>(c.neighbourSoldiers);
  const Module1 before = s;
  for (double r : c.draws) rng.Add({r});

  // The expected results apply overrides after the draws. Fewer soldiers than 15 + ability give
  // hiring (3), or inspecting (1) when soldiers also exceed kokudaka. Soldiers above kokudaka turn
  // only choice 3 into 1. Zero gold gives 1 whatever was chosen.
  EXPECT_EQ(rules.ChooseComputerAction(), c.choice);
  EXPECT_EQ(rng.Used(), c.draws.size());
  EXPECT_TRUE(SameState(s, before)) << "the choice alone changes nothing";
}

// A campaign (9) is chosen when soldiers exceed 30 + 30r for the second draw r, or when a
// neighbour has fewer than half the soldiers; choice 15 also becomes 9. A campaign with rice below
// the soldiers draws again: under 0.5 it buys rice (6), otherwise it cultivates (7). For example,
// 45 soldiers against r = 0.49 gives 44.7, so 9 is chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerChoice,
    ::testing::Values(
        // Without gold the province always inspects, after all the draws.
        DecisionCase{"gold0_campaign_without_rice", 80, 10, 30, 0, 5, 100, {Choice(9), 0.0, 0.2}, 1},
        DecisionCase{"gold0_town", 25, 50, 30, 0, 5, 100, {Choice(2), 0.99}, 1},
        DecisionCase{"gold0_ready_for_campaign", 80, 80, 30, 0, 5, 100, {Choice(4), 0.0}, 1},
        DecisionCase{"gold0_weak_neighbours", 30, 30, 30, 0, 5, 10, {Choice(9), 0.99}, 1},
        DecisionCase{"gold0_few_soldiers", 5, 50, 30, 0, 5, 100, {Choice(12), 0.5}, 1},
        // Fewer soldiers than 15 + ability: hire, or inspect when they exceed the land.
        DecisionCase{"few_soldiers_hire", 10, 50, 30, 5, 5, 100, {Choice(1), 0.5}, 3},
        DecisionCase{"one_short_hire", 19, 50, 30, 5, 5, 100, {Choice(7), 0.5}, 3},
        DecisionCase{"enough_soldiers", 20, 50, 30, 5, 5, 100, {Choice(7), 0.99}, 7},
        DecisionCase{"ability9_one_short", 23, 50, 30, 5, 9, 100, {Choice(7), 0.99}, 3},
        DecisionCase{"ability9_enough", 24, 50, 30, 5, 9, 100, {Choice(7), 0.99}, 7},
        DecisionCase{"few_soldiers_more_than_land", 10, 50, 5, 5, 5, 100, {Choice(2), 0.5}, 1},
        DecisionCase{"few_soldiers_equal_to_land", 10, 50, 10, 5, 5, 100, {Choice(2), 0.5}, 3},
        // Soldiers 30 over kokudaka 20: only choice 3 turns into inspecting.
        DecisionCase{"choice3_inspects", 30, 50, 20, 5, 5, 15, {Choice(3), 0.5}, 1},
        DecisionCase{"choice12_hires", 30, 50, 20, 5, 5, 15, {Choice(12), 0.5}, 12},
        DecisionCase{"choice13_hires", 30, 50, 20, 5, 5, 15, {Choice(13), 0.5}, 13},
        // The soldiers test: more than 30 + 30 r.
        DecisionCase{"over60_with_rice", 61, 61, 30, 1, 5, 31, {Choice(1), 0.99}, 9},
        DecisionCase{"over60_rice_short_0", 61, 60, 30, 1, 5, 31, {Choice(1), 0.99, 0.0}, 6},
        DecisionCase{"over60_rice_short_049", 61, 60, 30, 1, 5, 31, {Choice(1), 0.99, 0.49}, 6},
        DecisionCase{"over60_rice_short_05", 61, 60, 30, 1, 5, 31, {Choice(1), 0.99, 0.5}, 7},
        DecisionCase{"over60_rice_short_1", 61, 60, 30, 1, 5, 31, {Choice(1), 0.99, kAlmostOne}, 7},
        DecisionCase{"thirty_never", 30, 50, 30, 5, 5, 100, {Choice(2), 0.0}, 2},
        DecisionCase{"45_beats_44_7", 45, 45, 30, 5, 5, 100, {Choice(2), 0.49}, 9},
        DecisionCase{"45_loses_to_45_3", 45, 45, 30, 5, 5, 100, {Choice(2), 0.51}, 2},
        // A neighbour with less than half the soldiers, whoever holds it.
        DecisionCase{"weak_neighbours", 25, 50, 30, 5, 5, 12, {Choice(2), 0.99}, 9},
        DecisionCase{"exactly_half_is_not_weak", 24, 50, 30, 5, 5, 12, {Choice(2), 0.99}, 2},
        DecisionCase{"weak_neighbours_rice_short", 25, 20, 30, 5, 5, 12, {Choice(2), 0.99, 0.7}, 7},
        // 15 is 9, and the rice test follows it.
        DecisionCase{"fifteen", 25, 50, 30, 5, 5, 100, {Choice(15), 0.99}, 9},
        DecisionCase{"fifteen_rice_short", 25, 10, 30, 5, 5, 100, {Choice(15), 0.99, 0.7}, 7},
        // The rice draw is the third one, after the soldiers test.
        DecisionCase{"nine_rice_short_order", 25, 10, 30, 5, 5, 100, {Choice(9), 0.99, 0.2}, 6},
        // A campaign short of rice draws between rice and land first; then
        // too few soldiers turn it into hiring all the same: three draws.
        DecisionCase{"nine_rice_short_then_too_few_soldiers", 10, 5, 30, 5, 5, 100,
                     {Choice(9), 0.99, 0.2}, 3},
        DecisionCase{"weak_neighbours_rice_short_then_too_few_soldiers", 10, 5, 30, 5, 5, 4,
                     {Choice(2), 0.99, 0.7}, 3}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.what); });

// Each iteration builds its own state, game and seam instead of using the fixture, so all 30
// combinations start fresh. With 25 soldiers against 0.99 the threshold is 59.7, so the soldiers
// test never triggers.
TEST(ComputerChoiceTable, EveryRandomChoiceOfAQuietProvince) {
  // 25 soldiers, strong neighbours: the random choice stands, 15 becomes 9;
  // with rice below the soldiers, 9 and 15 draw between rice and land.
  for (int rice : {50, 10}) {
    for (int c = 1; c <= 15; ++c) {
      SCOPED_TRACE("rice " + std::to_string(rice) + ", choice " + std::to_string(c));
      Module1 s;
      orvanta::SetUpScenario(s);
      ScriptedRandom rng({Choice(c), 0.99});
      const bool campaign = c == 9 || c == 15;
      if (campaign && rice < 25) rng.Add({0.2});
      FakeScreen screen(s);
      Game game(s, rng, screen);
      orvanta::GameTestSeam rules(game);
      s.CurrentProvince = 1;
      s.ActingDaimyo = 1;
      s.Soldiers[1] = 25;
      s.Rice[1] = static_cast<std::int16_t>(rice);
      s.Gold[1] = 10;
      for (int n : {2, 4, 9}) s.Soldiers[n] = 100;

      // A draw of 0.2 is below one half, so a campaign short of rice becomes 6, buying rice.
      const int expected = !campaign ? c : rice >= 25 ? 9 : 6;
      EXPECT_EQ(rules.ChooseComputerAction(), expected);
      EXPECT_EQ(rng.Remaining(), 0u);
    }
  }
}

// 24 soldiers equal 15 + 9, so nothing turns into hiring. 24 rice equal the soldiers, so no third
// draw is taken; only the choice and soldiers draws are used.
TEST(ComputerChoiceTable, AnEmptyNeighbourSlotAlwaysMeansACampaign) {
  // 浜松 (slots 2, 5 and an empty one), ability 9: 24 soldiers are enough.
  for (int c = 1; c <= 15; ++c) {
    SCOPED_TRACE(c);
    Module1 s;
    orvanta::SetUpScenario(s);
    ScriptedRandom rng({Choice(c), 0.99});
    FakeScreen screen(s);
    Game game(s, rng, screen);
    orvanta::GameTestSeam rules(game);
    s.CurrentProvince = 3;
    s.ActingDaimyo = 3;
    s.Soldiers[3] = 24;
    s.Rice[3] = 24;
    s.Gold[3] = 1;
    s.Soldiers[2] = 100;
    s.Soldiers[5] = 100;
    EXPECT_EQ(rules.ChooseComputerAction(), 9);
    EXPECT_EQ(rng.Remaining(), 0u);
  }
}

// --- The action of a choice ---------------------------------------------------

struct ActionCase {
  // choice is passed straight to RunComputerAction. change is the per-field delta applied by
  // Changed, and draws is 1 when the action draws its increment.
  int choice;
  ProvinceChange change;
  int draws;
};

class ComputerAction : public GameFixture, public ::testing::WithParamInterface<ActionCase> {};

// With a 0.0 draw each paid action adds Int(0 × ability) + 2 = 2 and costs one gold. Inspection is
// free and draws nothing, and the action writes no screen event.
TEST_P(ComputerAction, EachChoiceRunsItsAction) {
  const ActionCase& c = GetParam();
  SetTurn(5);
  const Module1 expected = Changed(s, 5, c.change);
  if (c.draws == 1) rng.Add({0.0});  // +2

  rules.RunComputerAction(c.choice);

  EXPECT_TRUE(SameState(s, expected));
  EXPECT_TRUE(screen.events.empty());
}

// Land, town, soldiers, training, guns, rice, gold.
constexpr ProvinceChange kInspects{2, 2, 0, 2, 0, 0, 0};
constexpr ProvinceChange kBuildsTown{0, 2, 0, 0, 0, 0, -1};
constexpr ProvinceChange kHires{0, 0, 2, 0, 0, 0, -1};
constexpr ProvinceChange kTrains{0, 0, 0, 2, 0, 0, -1};
constexpr ProvinceChange kBuysGuns{0, 0, 0, 0, 2, 0, -1};
constexpr ProvinceChange kBuysRice{0, 0, 0, 0, 0, 2, -1};
constexpr ProvinceChange kCultivates{2, 0, 0, 0, 0, 0, -1};

// Choices 2, 11 and 14 build the town; 3, 12 and 13 hire; 7, 8 and 10 cultivate. 9 and 15, the
// campaign choices, are not run here.
INSTANTIATE_TEST_SUITE_P(
    ChoicesOtherThanCampaign, ComputerAction,
    ::testing::Values(ActionCase{1, kInspects, 0}, ActionCase{2, kBuildsTown, 1},
                      ActionCase{11, kBuildsTown, 1}, ActionCase{14, kBuildsTown, 1},
                      ActionCase{3, kHires, 1}, ActionCase{12, kHires, 1}, ActionCase{13, kHires, 1},
                      ActionCase{4, kTrains, 1}, ActionCase{5, kBuysGuns, 1},
                      ActionCase{6, kBuysRice, 1}, ActionCase{7, kCultivates, 1},
                      ActionCase{8, kCultivates, 1}, ActionCase{10, kCultivates, 1}));

using ComputerTurnTest = GameFixture;

// The draws are: the choice (5, buying guns), the soldiers test at 0.5, the +2 increment at 0.0,
// and the next turn's pick.
TEST_F(ComputerTurnTest, OneActionThenTheNextTurn) {
  BeginPlay(1);
  SetTurn(5);
  rng.Add({Choice(5), 0.5, 0.0, Province(6)});

  rules.ComputerTurn();

  EXPECT_EQ(s.Guns[5], 12);
  EXPECT_EQ(s.Gold[5], 19);
  EXPECT_EQ(s.CurrentProvince, 6);
  // A computer turn refreshes the map once but never refreshes the acting province's status.
  EXPECT_EQ(screen.refreshMapCount, 1);
  EXPECT_EQ(screen.refreshStatusCount, 0);
}

TEST_F(ComputerTurnTest, ACampaignShortOfRiceAndSoldiersHiresAfterTheRiceDraw) {
  // 小田原 with 10 soldiers and 5 rice; its neighbours are strong.
  BeginPlay(1);
  SetTurn(5);
  s.Soldiers[5] = 10;
  s.Rice[5] = 5;
  for (int n : {3, 6, 7}) s.Soldiers[n] = 100;
  // Choice 9, the soldiers test, the rice-or-land draw, the hire's increment.
  rng.Add({Choice(9), 0.99, 0.2, 0.0, Province(6)});

  rules.ComputerTurn();

  // The hire adds +2 while rice and kokudaka stay put. So the 0.2 rice draw chose 6 only for the
  // soldiers check to replace it with hiring.
  EXPECT_EQ(s.Soldiers[5], 12);
  EXPECT_EQ(s.Rice[5], 5);
  EXPECT_EQ(s.Kokudaka[5], 35);
  EXPECT_EQ(s.Gold[5], 19);
  EXPECT_TRUE(screen.battles.empty());
}

// Choice 6 and the soldiers test are still drawn. Zero gold then turns the turn into inspection,
// so no increment is drawn before the next pick.
TEST_F(ComputerTurnTest, WithoutGoldTheTurnInspects) {
  BeginPlay(1);
  SetTurn(5);
  s.Gold[5] = 0;
  rng.Add({Choice(6), 0.5, Province(6)});

  rules.ComputerTurn();

  // Inspection adds 2 each to kokudaka, town and training; rice is untouched and gold stays at 0.
  EXPECT_EQ(s.Kokudaka[5], 37);
  EXPECT_EQ(s.Town[5], 32);
  EXPECT_EQ(s.Training[5], 12);
  EXPECT_EQ(s.Rice[5], 30);
  EXPECT_EQ(s.Gold[5], 0);
}

// --- The neighbour of a campaign -----------------------------------------------

struct CampaignCase {
  const char* what;
  int province;
  int soldiers;
  std::array<int, 3> neighbourSoldiers;  // by slot; ignored for an empty slot
  std::array<bool, 3> sameHouse;         // by slot: held by the acting house
  // slotDraw is consumed once to pick a slot, and target is the province expected in
  // TargetProvince afterwards.
  double slotDraw;
  int target;
};

void PrintTo(const CampaignCase& c, std::ostream* os) { *os << c.what; }

class CampaignChoice : public GameFixture, public ::testing::WithParamInterface<CampaignCase> {};

TEST_P(CampaignChoice, PicksTheSlotAndAttacksOrReinforces) {
  const CampaignCase& c = GetParam();
  BeginPlay(14);
  const int p = c.province;
  SetTurn(p);
  s.Soldiers[p] = static_cast<std::int16_t>(c.soldiers);
  s.Rice[p] = 100;
  // Slots are 1-based rows of Neighbor indexed by province. A 0 entry marks an empty slot and is
  // skipped, so that slot's array values are ignored.
  for (int slot = 1; slot <= 3; ++slot) {
    const int n = s.Neighbor[slot][p];
    if (n == 0) continue;
    s.Soldiers[n] = static_cast<std::int16_t>(c.neighbourSoldiers[slot - 1]);
    if (c.sameHouse[slot - 1]) SetOwner(n, s.Owner[p]);
  }
  // Reinforce-or-attack is read from the state before the call, because a conquest would change
  // the target's owner.
  const bool transfer = s.Owner[c.target] == s.ActingDaimyo;
  const int targetSoldiers = s.Soldiers[c.target];
  const int ownSoldiers = s.Soldiers[p];
  // The battle leaves both sides as they entered it.
  screen.ScriptBattle(100 * ownSoldiers, 100 * targetSoldiers);
  rng.Add({c.slotDraw});

  rules.ChooseCampaign();

  EXPECT_EQ(s.TargetProvince, c.target);
  EXPECT_EQ(s.DefendingDaimyo, s.Owner[c.target]);
  if (transfer) {
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_TRUE(screen.battles.empty());
    // A transfer moves half the soldiers, rounded down, so the sender keeps the larger half.
    EXPECT_EQ(s.Soldiers[p], ownSoldiers - ownSoldiers / 2);
  } else {
    ASSERT_EQ(screen.battles.size(), 1u);
    EXPECT_EQ(screen.battles[0].defender, c.target);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0], Utf8(s.DaimyoName[s.ActingDaimyo]) + " が " +
                                      Utf8(kCastleNames[c.target]) + " に攻め込みました");
  }
}

// A foreign neighbour with fewer than half the soldiers overrides the draw, and with slots 1 and 3
// both weak, slot 3 is taken. The acting house's own neighbours are never picked for weakness.
// Otherwise the draw picks the slot: 0.0 gives slot 1 and kAlmostOne gives slot 3. A drawn empty
// slot falls back to slot 1, and a drawn own neighbour is reinforced.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignChoice,
    ::testing::Values(
        CampaignCase{"slot1", 1, 40, {30, 30, 30}, {false, false, false}, Slot(1), 2},
        CampaignCase{"slot2", 1, 40, {30, 30, 30}, {false, false, false}, Slot(2), 4},
        CampaignCase{"slot3", 1, 40, {30, 30, 30}, {false, false, false}, Slot(3), 9},
        CampaignCase{"slot_draw_0", 1, 40, {30, 30, 30}, {false, false, false}, 0.0, 2},
        CampaignCase{"slot_draw_1", 1, 40, {30, 30, 30}, {false, false, false}, kAlmostOne, 9},
        CampaignCase{"empty_slot_falls_back_to_1", 3, 40, {30, 30, 0}, {false, false, false}, Slot(3), 2},
        CampaignCase{"weak_slots_1_and_3", 1, 40, {10, 30, 10}, {false, false, false}, Slot(2), 9},
        CampaignCase{"weak_slot_1_only", 1, 40, {19, 30, 30}, {false, false, false}, Slot(3), 2},
        CampaignCase{"exactly_half_not_weak", 1, 40, {30, 20, 30}, {false, false, false}, Slot(1), 2},
        CampaignCase{"weak_own_house_not_attacked", 1, 40, {10, 30, 10}, {false, false, true}, Slot(2), 2},
        CampaignCase{"reinforce_random_own_slot", 1, 40, {30, 30, 30}, {false, true, false}, Slot(2), 4},
        CampaignCase{"weak_own_random_foreign", 1, 40, {30, 10, 30}, {false, true, false}, Slot(3), 9},
        CampaignCase{"weak_foreign_beats_own_draw", 1, 40, {30, 30, 10}, {false, true, false}, Slot(2), 9}),
    [](const ::testing::TestParamInfo<CampaignCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace orvanta_test
