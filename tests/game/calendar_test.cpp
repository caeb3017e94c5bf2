// The seasons, the autumn harvest and the ageing and deaths of spring.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace orvanta_test {
namespace {

using CalendarTest = GameFixture;

// The calendar moves only when all 14 provinces have acted. With any one province still open,
// before autumn or before spring, AdvanceCalendar leaves the state equal, draws nothing and writes
// no label.
TEST_F(CalendarTest, ThirteenActedChangeNothingAndWriteNoLabel) {
  for (int season : {4, 2}) {  // before an autumn and before a spring
    for (int open = 1; open <= 14; ++open) {
      SCOPED_TRACE("season " + std::to_string(season) + ", open province " + std::to_string(open));
      // Each pass rebuilds the scenario, but the screen's events are never cleared, so the empty
      // check after the loops covers all 28 passes.
      s = Module1{};
      orvanta::SetUpScenario(s);
      s.Season = static_cast<std::uint8_t>(season);
      ActedAllBut({open});
      const Module1 before = s;

      rules.AdvanceCalendar();

      EXPECT_TRUE(SameState(s, before));
    }
  }
  EXPECT_TRUE(screen.events.empty());
  EXPECT_EQ(rng.Used(), 0u);
}

// The fixture's scenario starts in summer, as the expected Season 1 for autumn shows. Advancing
// with every province acted runs the harvest, clears every Acted flag and labels the new season
// once, with no random draws.
TEST_F(CalendarTest, LeavingSummerHarvestsEveryProvince) {
  ActedAllBut({});
  Module1 expected = s;
  // Rice + Kokudaka - Soldiers and Gold + Int(Town / 10) + 1 of the opening rows.
  const int rice[15] = {0, 50, 25, 50, 30, 35, 30, 20, 20, 45, 30, 25, 25, 25, 25};
  const int gold[15] = {0, 14, 23, 33, 23, 24, 23, 23, 23, 43, 23, 23, 23, 23, 23};
  for (int p = 1; p <= 14; ++p) {
    expected.Rice[p] = static_cast<std::int16_t>(rice[p]);
    expected.Gold[p] = static_cast<std::int16_t>(gold[p]);
    expected.Acted[p] = 0;
  }
  expected.Season = 1;

  rules.AdvanceCalendar();

  EXPECT_TRUE(SameState(s, expected));
  EXPECT_EQ(screen.events, std::vector<std::string>{"Season 秋"});
  EXPECT_EQ(rng.Used(), 0u);
}

// One province's rice, kokudaka, soldiers, town and gold before the harvest, and its rice, gold
// and soldiers after.
struct HarvestCase {
  int province;
  int rice, kokudaka, soldiers, town, gold;
  int riceAfter, goldAfter, soldiersAfter;
};

class Harvest : public GameFixture, public ::testing::WithParamInterface<HarvestCase> {};

// Rice becomes Rice + Kokudaka − Soldiers, capped at 200; when that is negative, rice is 0 and the
// soldiers are halved, rounding down. Gold becomes Gold + Int(Town / 10) + 1, capped at 200.
// Kokudaka, town and slot 0 never change.
TEST_P(Harvest, RiceGoldFamineAndCaps) {
  const HarvestCase& c = GetParam();
  const int p = c.province;
  s.Rice[p] = static_cast<std::int16_t>(c.rice);
  s.Kokudaka[p] = static_cast<std::int16_t>(c.kokudaka);
  s.Soldiers[p] = static_cast<std::int16_t>(c.soldiers);
  s.Town[p] = static_cast<std::int16_t>(c.town);
  s.Gold[p] = static_cast<std::int16_t>(c.gold);
  ActedAllBut({});

  rules.AdvanceCalendar();

  EXPECT_EQ(s.Rice[p], c.riceAfter);
  EXPECT_EQ(s.Gold[p], c.goldAfter);
  EXPECT_EQ(s.Soldiers[p], c.soldiersAfter);
  EXPECT_EQ(s.Kokudaka[p], c.kokudaka);
  EXPECT_EQ(s.Town[p], c.town);
  EXPECT_EQ(s.Soldiers[0], 0);
  EXPECT_EQ(s.Rice[0], 0);
  EXPECT_EQ(s.Gold[0], 0);
}

// For example, row 3 gives 0 + 24 − 25 = −1, so rice is 0 and 25 soldiers halve to 12. Row 13
// gives 195 + 10 + 1 = 206, capped at 200, and the last row's 189 + 10 + 1 lands on 200 exactly.
// Province 14 appears twice, which works because each row runs on a fresh fixture.
INSTANTIATE_TEST_SUITE_P(
    Cases, Harvest,
    ::testing::Values(
        HarvestCase{1, 30, 30, 10, 35, 10, 50, 14, 10},   // the everyday case
        HarvestCase{2, 0, 25, 25, 20, 20, 0, 23, 25},     // eats exactly what it has
        HarvestCase{3, 0, 24, 25, 20, 20, 0, 23, 12},     // one short: famine halves
        HarvestCase{4, 10, 0, 99, 20, 20, 0, 23, 49},     // halving rounds down
        HarvestCase{5, 0, 0, 1, 20, 20, 0, 23, 0},
        HarvestCase{6, 20, 20, 20, 9, 0, 20, 1, 20},      // Town 9 yields 1 gold
        HarvestCase{7, 20, 20, 20, 10, 0, 20, 2, 20},
        HarvestCase{8, 20, 20, 20, 0, 0, 20, 1, 20},
        HarvestCase{9, 20, 20, 20, 100, 0, 20, 11, 20},   // Town 100 yields 11
        HarvestCase{10, 190, 100, 0, 20, 20, 200, 23, 0}, // rice capped at 200
        HarvestCase{11, 150, 100, 40, 20, 20, 200, 23, 40},
        HarvestCase{12, 200, 100, 100, 20, 20, 200, 23, 100},
        HarvestCase{13, 100, 100, 0, 100, 195, 200, 200, 0},  // gold capped at 200
        HarvestCase{14, 101, 100, 0, 0, 200, 200, 200, 0},
        HarvestCase{14, 20, 20, 20, 100, 189, 20, 200, 20}));

// Season numbers run 1 autumn, 2 winter, 3 spring, 4 summer, as the labels here and in the other
// tests show.
struct SeasonCase {
  int from, to;
  const char* label;
};

class SeasonStep : public GameFixture, public ::testing::WithParamInterface<SeasonCase> {};

// Leaving autumn or spring runs no harvest and no ageing: apart from the season and the cleared
// Acted flags, the state is untouched.
TEST_P(SeasonStep, OnlyTheSeasonAndItsLabelChange) {
  const SeasonCase& c = GetParam();
  s.Season = static_cast<std::uint8_t>(c.from);
  ActedAllBut({});
  Module1 expected = s;
  expected.Season = static_cast<std::uint8_t>(c.to);
  for (int p = 1; p <= 14; ++p) expected.Acted[p] = 0;

  rules.AdvanceCalendar();

  EXPECT_TRUE(SameState(s, expected));
  EXPECT_EQ(screen.events, std::vector<std::string>{std::string("Season ") + c.label});
}

INSTANTIATE_TEST_SUITE_P(AutumnToWinterAndSpringToSummer, SeasonStep,
                         ::testing::Values(SeasonCase{1, 2, "冬"}, SeasonCase{3, 4, "夏"}));

// Leaving winter (2) starts spring, adds a year and ages every landed house by one. The spring
// then takes two draws per house, 28 here, and 0.99 for both draws spares every house, since 3 ×
// 0.99 is not below 1. The season label comes before the year.
TEST_F(CalendarTest, LeavingWinterOpensANewYearAndEveryHeadAges) {
  for (int year : {1582, 1599}) {
    SCOPED_TRACE(year);
    s = Module1{};
    orvanta::SetUpScenario(s);
    screen.events.clear();
    s.Year = static_cast<std::int16_t>(year);
    s.Season = 2;
    ActedAllBut({});
    Module1 expected = s;
    expected.Season = 3;
    expected.Year = static_cast<std::int16_t>(year + 1);
    for (int p = 1; p <= 14; ++p) expected.Acted[p] = 0;
    for (int d = 1; d <= 14; ++d) expected.Age[d] = static_cast<std::uint8_t>(expected.Age[d] + 1);
    // rng is shared by both passes of the loop while s is rebuilt, so the draws are counted from
    // this point.
    const std::size_t usedBefore = rng.Used();
    for (int d = 1; d <= 14; ++d) rng.Add({0.99, 0.99});

    rules.AdvanceCalendar();

    EXPECT_TRUE(SameState(s, expected));
    EXPECT_EQ(rng.Used() - usedBefore, 28u);
    EXPECT_EQ(screen.events,
              (std::vector<std::string>{"Season 春", "Year " + std::to_string(year + 1)}));
  }
}

// Provinces 5 and 12 pass to houses 6 and 13, which leaves houses 5 and 12 landless. They neither
// age (80 would be past 75 and certain death) nor draw, so only 12 houses take their pair of
// draws, 24 in all.
TEST_F(CalendarTest, HousesWithoutLandNeitherAgeNorDie) {
  SetOwner(5, 6);
  SetOwner(12, 13);
  s.Age[5] = 80;  // would have to die if it aged
  s.Age[12] = 60;
  s.Season = 2;
  ActedAllBut({});
  const Module1 before = s;
  for (int d = 1; d <= 12; ++d) rng.Add({0.99, 0.99});

  rules.AdvanceCalendar();

  EXPECT_EQ(s.Age[5], 80);
  EXPECT_EQ(s.Age[12], 60);
  EXPECT_EQ(s.DaimyoName[5], before.DaimyoName[5]);
  EXPECT_EQ(s.Ability[5], before.Ability[5]);
  EXPECT_EQ(s.Age[6], before.Age[6] + 1);
  EXPECT_EQ(s.Age[13], before.Age[13] + 1);
  EXPECT_TRUE(screen.messages.empty());
  EXPECT_EQ(rng.Used(), 24u);
}

// Only house 1 holds land, so the spring draws exactly its pair (and the
// three draws of a succession).
struct DeathCase {
  int ageBefore;
  double r1, r2;
  bool dies;
};

class DeathTest : public GameFixture, public ::testing::WithParamInterface<DeathCase> {};

// A house dies after ageing when its age exceeds 40 + 99 × r1 and 3 × r2 is below 1, or outright
// once it is past 75. A death is followed by three succession draws: the heir's, then the age cut,
// then the new ability.
TEST_P(DeathTest, OlderThanFortyPlusNinetyNineR1AndThreeR2BelowOne) {
  const DeathCase& c = GetParam();
  for (int p = 1; p <= 14; ++p) SetOwner(p, 1);
  s.Age[1] = static_cast<std::uint8_t>(c.ageBefore);
  s.Season = 2;
  ActedAllBut({});
  rng.Add({c.r1, c.r2});
  // 0.0 gives the heir the smallest age cut, 20, and 0.5 gives the ability 5.
  if (c.dies) rng.Add({Heir(2), 0.0, 0.5});

  rules.AdvanceCalendar();

  if (c.dies) {
    EXPECT_EQ(screen.messages, std::vector<std::string>{"明智光秀没 明智光忠が跡を継ぎます"});
    EXPECT_EQ(Utf8(s.DaimyoName[1]), "明智光忠");
    EXPECT_EQ(s.Age[1], c.ageBefore + 1 - 20);
    EXPECT_EQ(s.Ability[1], 5);
    EXPECT_EQ(rng.Used(), 5u);
  } else {
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(Utf8(s.DaimyoName[1]), "明智光秀");
    EXPECT_EQ(s.Age[1], c.ageBefore + 1);
    EXPECT_EQ(s.Ability[1], 5);
    EXPECT_EQ(rng.Used(), 2u);
  }
}

// In the first row 44 ages to 45; r1 = 0.04 gives 40 + 3.96 = 43.96, under 45, and r2 = 0.30 gives
// 0.9. From 76, death comes with any draws, and it happens only once, as the draw and message
// counts show.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeathTest,
    ::testing::Values(DeathCase{44, 0.04, 0.30, true},    // 45 > 43.96 and 0.9 < 1
                      DeathCase{44, 0.04, 0.34, false},   // 3 r2 = 1.02
                      DeathCase{44, 0.06, 0.00, false},   // 45 > 45.94 fails
                      DeathCase{44, 0.30, 0.04, false},   // r1 is the first draw
                      DeathCase{40, 0.00, 0.00, true},    // 41 > 40
                      DeathCase{39, 0.00, 0.00, false},   // 40 is never enough
                      DeathCase{74, 0.99, 0.99, false},   // 75 is still allowed
                      DeathCase{75, 0.99, 0.99, true},    // 76: always, once
                      DeathCase{75, 0.00, 0.00, true}));  // 76 dies of the first test, once

// Houses 2, 7 and 12 are past 75, so each dies, and its three succession draws follow right after
// its own pair: 14 × 2 + 3 × 3 = 37. The age cut fits 20 + Int(15 r), giving 76 − 20 = 56, 76 − 27
// = 49 and 76 − 34 = 42. The ability fits 1 + Int(9 r), giving 1, 5 and 9.
TEST_F(CalendarTest, SeveralDeathsInOneSpringComeInDaimyoOrder) {
  s.Season = 2;
  ActedAllBut({});
  s.Age[2] = 75;
  s.Age[7] = 75;
  s.Age[12] = 75;
  for (int d = 1; d <= 14; ++d) {
    rng.Add({0.99, 0.99});
    if (d == 2) rng.Add({Heir(2), 0.0, 0.0});
    if (d == 7) rng.Add({Heir(3), 0.5, 0.5});
    if (d == 12) rng.Add({Heir(4), kAlmostOne, kAlmostOne});
  }

  rules.AdvanceCalendar();

  EXPECT_EQ(screen.messages, (std::vector<std::string>{"織田信孝没 織田信忠が跡を継ぎます",
                                                       "佐竹義重没 佐竹義豊が跡を継ぎます",
                                                       "大友義鎮没 大友義長が跡を継ぎます"}));
  EXPECT_EQ(s.Age[2], 56);
  EXPECT_EQ(s.Age[7], 49);
  EXPECT_EQ(s.Age[12], 42);
  EXPECT_EQ(s.Ability[2], 1);
  EXPECT_EQ(s.Ability[7], 5);
  EXPECT_EQ(s.Ability[12], 9);
  EXPECT_EQ(rng.Used(), 37u);
}

}  // namespace
}  // namespace orvanta_test
