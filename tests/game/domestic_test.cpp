// The domestic actions, the cap rule, and the player's command buttons.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game_fixture.h"

namespace orvanta_test {
namespace {

using orvanta::Table;

// The six paid actions in command button order, with the value each raises.
struct PaidAction {
  // The member pointers let one test body run any of the six actions and read the table that
  // action raises.
  const char* name;
  void (orvanta::GameTestSeam::*run)();
  Table<std::int16_t> Module1::*value;
};

// The array index is the action number used by CapCase and by Range(0, 6).
const PaidAction kPaidActions[6] = {
    {"Cultivate", &orvanta::GameTestSeam::Cultivate, &Module1::Kokudaka},
    {"BuildTown", &orvanta::GameTestSeam::BuildTown, &Module1::Town},
    {"HireSoldiers", &orvanta::GameTestSeam::HireSoldiers, &Module1::Soldiers},
    {"TrainTroops", &orvanta::GameTestSeam::TrainTroops, &Module1::Training},
    {"BuyGuns", &orvanta::GameTestSeam::BuyGuns, &Module1::Guns},
    {"BuyRice", &orvanta::GameTestSeam::BuyRice, &Module1::Rice},
};

// The expected increment is Int(r × ability) + 2, paid with one gold.
struct IncrementCase {
  int ability;
  double r;
  int increment;
};

class PaidActionIncrement
    : public GameFixture,
      public ::testing::WithParamInterface<std::tuple<int, IncrementCase>> {};

// Every other stock is set to 10, so the expected state differs only in the raised table and gold.
// With ability 9, r = 0.112 gives Int(1.008) + 2 = 3, while r = 0.111 gives Int(0.999) + 2 = 2.
TEST_P(PaidActionIncrement, RaisesItsValueByIntRTimesAbilityPlusTwoForOneGold) {
  const PaidAction& action = kPaidActions[std::get<0>(GetParam())];
  const IncrementCase& c = std::get<1>(GetParam());
  SCOPED_TRACE(action.name);
  SetTurn(3);
  s.Ability[3] = static_cast<std::uint8_t>(c.ability);
  for (auto* table : {&s.Kokudaka, &s.Town, &s.Soldiers, &s.Training, &s.Guns, &s.Rice}) {
    (*table)[3] = 10;
  }
  Module1 expected = s;
  (expected.*action.value)[3] = static_cast<std::int16_t>(10 + c.increment);
  expected.Gold[3] = static_cast<std::int16_t>(s.Gold[3] - 1);
  rng.Add({c.r});

  (rules.*action.run)();

  EXPECT_TRUE(SameState(s, expected));
  EXPECT_TRUE(screen.events.empty());
}

// Combine crosses the six actions with the nine draws, giving 54 cases.
INSTANTIATE_TEST_SUITE_P(
    ActionsAndDraws, PaidActionIncrement,
    ::testing::Combine(::testing::Range(0, 6),
                       ::testing::Values(IncrementCase{1, 0.0, 2}, IncrementCase{1, kAlmostOne, 2},
                                         IncrementCase{9, 0.0, 2}, IncrementCase{9, 0.111, 2},
                                         IncrementCase{9, 0.112, 3}, IncrementCase{9, kAlmostOne, 10},
                                         IncrementCase{5, 0.5, 4}, IncrementCase{5, 0.81, 6},
                                         IncrementCase{8, 0.75, 8})));

using DomesticTest = GameFixture;

TEST_F(DomesticTest, TheIncrementUsesTheAbilityOfTheActingHouse) {
  // 京 (house 1, ability 5) is held by 長宗我部 (house 11, ability 8).
  SetOwner(1, 11);
  SetTurn(1);
  rng.Add({kAlmostOne});
  rules.Cultivate();
  // Int(kAlmostOne × 8) + 2 = 9, whereas house 1's ability of 5 would give 6.
  EXPECT_EQ(s.Kokudaka[1], 30 + 9);
}

struct CapCase {
  int action;  // index into kPaidActions
  int before;
  int gold;
  int after;
};

class PaidActionCap : public GameFixture, public ::testing::WithParamInterface<CapCase> {};

// Per the comment, SetTurn(3) gives ability 9, so kAlmostOne adds Int(8.99) + 2 = 10 before the
// cap.
TEST_P(PaidActionCap, CappedAndStillCostsOneGold) {
  const CapCase& c = GetParam();
  const PaidAction& action = kPaidActions[c.action];
  SCOPED_TRACE(action.name);
  SetTurn(3);  // ability 9
  (s.*action.value)[3] = static_cast<std::int16_t>(c.before);
  s.Gold[3] = static_cast<std::int16_t>(c.gold);
  rng.Add({kAlmostOne});  // +10

  (rules.*action.run)();

  EXPECT_EQ((s.*action.value)[3], c.after);
  EXPECT_EQ(s.Gold[3], c.gold - 1);
}

// The caps are 100 for kokudaka, town, soldiers, training and guns and 200 for rice. A table
// already full still costs its gold, and rice at 160 is not held to 100.
INSTANTIATE_TEST_SUITE_P(Cases, PaidActionCap,
                         ::testing::Values(CapCase{2, 99, 5, 100},    // soldiers
                                           CapCase{2, 100, 5, 100},   // already full
                                           CapCase{5, 199, 5, 200},   // rice
                                           CapCase{5, 200, 1, 200},   // last gold spent
                                           CapCase{5, 150, 5, 160},   // rice goes past 100
                                           CapCase{0, 95, 5, 100},    // kokudaka
                                           CapCase{1, 91, 5, 100},    // town
                                           CapCase{3, 100, 5, 100},   // training
                                           CapCase{4, 90, 5, 100},    // guns exactly reach it
                                           CapCase{4, 89, 200, 99}));

struct InspectCase {
  int kokudaka, town, training, gold;
  int kokudakaAfter, townAfter, trainingAfter;
};

class Inspect : public GameFixture, public ::testing::WithParamInterface<InspectCase> {};

// Inspection costs nothing and draws nothing, even with zero gold. Each +2 is held at 100, so 99
// becomes 100 and 100 stays 100.
TEST_P(Inspect, PlusTwoToLandTownAndTrainingForFree) {
  const InspectCase& c = GetParam();
  SetTurn(5);
  s.Kokudaka[5] = static_cast<std::int16_t>(c.kokudaka);
  s.Town[5] = static_cast<std::int16_t>(c.town);
  s.Training[5] = static_cast<std::int16_t>(c.training);
  s.Gold[5] = static_cast<std::int16_t>(c.gold);
  Module1 expected = s;
  expected.Kokudaka[5] = static_cast<std::int16_t>(c.kokudakaAfter);
  expected.Town[5] = static_cast<std::int16_t>(c.townAfter);
  expected.Training[5] = static_cast<std::int16_t>(c.trainingAfter);

  rules.InspectDomain();

  EXPECT_TRUE(SameState(s, expected));
  EXPECT_EQ(rng.Used(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Inspect,
                         ::testing::Values(InspectCase{99, 100, 50, 0, 100, 100, 52},
                                           InspectCase{30, 35, 10, 20, 32, 37, 12},
                                           InspectCase{98, 97, 99, 3, 100, 99, 100}));

// Only the current province is clamped: rice to 200 and the other tables to 100. Gold at 250 and
// training at exactly 100 are left alone, and provinces 5 and 6 keep their over-cap values.
TEST_F(DomesticTest, ClampCapsOnlyTheCurrentProvince) {
  SetTurn(4);
  s.Kokudaka[4] = 150;
  s.Town[4] = 101;
  s.Soldiers[4] = 120;
  s.Training[4] = 100;
  s.Guns[4] = 130;
  s.Rice[4] = 250;
  s.Gold[4] = 250;
  s.Soldiers[5] = 150;
  s.Rice[6] = 300;
  Module1 expected = s;
  expected.Kokudaka[4] = 100;
  expected.Town[4] = 100;
  expected.Soldiers[4] = 100;
  expected.Guns[4] = 100;
  expected.Rice[4] = 200;

  rules.ClampProvince();

  EXPECT_TRUE(SameState(s, expected));
}

// The clamp only lowers values, so every negative stock stays as it is.
TEST_F(DomesticTest, ClampLeavesNegativeValuesAlone) {
  SetTurn(4);
  s.Kokudaka[4] = -7;
  s.Town[4] = -1;
  s.Soldiers[4] = -3;
  s.Training[4] = -20;
  s.Guns[4] = -2;
  s.Rice[4] = -5;
  s.Gold[4] = -4;
  const Module1 before = s;
  rules.ClampProvince();
  EXPECT_TRUE(SameState(s, before));
}

// --- The command buttons on a turn of the player ------------------------------

struct CommandCase {
  orvanta::Command command;
  ProvinceChange change;
  int draws;  // by the action
};

class CommandButton : public GameFixture, public ::testing::WithParamInterface<CommandCase> {};

// Province(4) makes the player's province current. The click runs the action, refreshes status and
// map, then picks province 5, whose house is marked as acted. Draws total two picks plus the
// action's own.
TEST_P(CommandButton, ActionThenStatusThenTheNextTurn) {
  const CommandCase& c = GetParam();
  BeginPlay(4);
  rng.Add({Province(4)});
  rules.NextTurn();
  screen.events.clear();
  Module1 expected = Changed(s, 4, c.change);
  expected.Acted[5] = 1;
  expected.CurrentProvince = 5;
  expected.ActingDaimyo = 5;
  if (c.draws == 1) rng.Add({0.0});  // +2
  rng.Add({Province(5)});

  game.CommandClicked(c.command);

  EXPECT_TRUE(SameState(s, expected));
  ASSERT_GE(screen.events.size(), 2u);
  EXPECT_EQ(screen.events[0], "RefreshStatus 4");
  EXPECT_EQ(screen.events[1], "RefreshMap");
  EXPECT_EQ(rng.Used(), 2u + static_cast<std::size_t>(c.draws));
  // Province 5 belongs to a computer house, so its turn is left pending rather than run inside the
  // click.
  EXPECT_TRUE(game.ComputerTurnPending());
}

using orvanta::Command;
INSTANTIATE_TEST_SUITE_P(AllEight, CommandButton,
                         ::testing::Values(CommandCase{Command::Cultivate, {2, 0, 0, 0, 0, 0, -1}, 1},
                                           CommandCase{Command::BuildTown, {0, 2, 0, 0, 0, 0, -1}, 1},
                                           CommandCase{Command::HireSoldiers, {0, 0, 2, 0, 0, 0, -1}, 1},
                                           CommandCase{Command::TrainTroops, {0, 0, 0, 2, 0, 0, -1}, 1},
                                           CommandCase{Command::BuyGuns, {0, 0, 0, 0, 2, 0, -1}, 1},
                                           CommandCase{Command::BuyRice, {0, 0, 0, 0, 0, 2, -1}, 1},
                                           CommandCase{Command::InspectDomain, {2, 2, 0, 2, 0, 0, 0}, 0},
                                           CommandCase{Command::Pass, {0, 0, 0, 0, 0, 0, 0}, 0}));

}  // namespace
}  // namespace orvanta_test
