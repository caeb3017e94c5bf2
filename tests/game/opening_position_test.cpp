// The opening position of the summer of 1582.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game_fixture.h"

namespace orvanta_test {
namespace {

struct OpeningRow {
  const char* castle;
  const char* name;
  int age, ability, kokudaka, town, rice, gold, soldiers, guns, training;
  int slot1, slot2, slot3;
};

// Row i is house i and province i.
const OpeningRow kOpening[14] = {
    {"京", "明智光秀", 45, 5, 30, 35, 30, 10, 10, 20, 10, 2, 4, 9},
    {"岐阜", "織田信孝", 25, 6, 25, 25, 25, 20, 25, 20, 10, 1, 3, 4},
    {"浜松", "徳川家康", 20, 9, 30, 20, 50, 30, 30, 30, 40, 2, 5, 0},
    {"北ノ庄", "柴田勝家", 40, 7, 30, 20, 30, 20, 30, 20, 20, 1, 2, 6},
    {"小田原", "北条氏政", 40, 5, 35, 30, 30, 20, 30, 10, 10, 3, 6, 7},
    {"春日山", "上杉景勝", 30, 5, 30, 20, 25, 20, 25, 10, 20, 4, 5, 7},
    {"常陸", "佐竹義重", 35, 6, 20, 20, 20, 20, 20, 10, 10, 5, 6, 8},
    {"米沢", "伊達政宗", 15, 9, 20, 20, 20, 20, 20, 20, 20, 7, 0, 0},
    {"姫路", "羽柴秀吉", 30, 9, 30, 25, 60, 40, 45, 40, 35, 1, 10, 11},
    {"安芸", "毛利輝元", 25, 5, 30, 20, 30, 20, 30, 10, 10, 9, 12, 11},
    {"土佐", "長宗我部元親", 27, 8, 25, 20, 25, 20, 25, 10, 20, 9, 10, 0},
    {"豊後", "大友義鎮", 35, 6, 25, 20, 25, 20, 25, 15, 10, 10, 13, 14},
    {"肥前", "竜造寺隆信", 35, 6, 25, 20, 25, 20, 25, 15, 10, 12, 14, 0},
    {"薩摩", "島津義久", 30, 8, 25, 20, 25, 20, 25, 20, 40, 12, 13, 0},
};

using OpeningTest = GameFixture;

TEST_F(OpeningTest, EveryRowOfTheOpeningTable) {
  for (int i = 1; i <= 14; ++i) {
    const OpeningRow& row = kOpening[i - 1];
    SCOPED_TRACE(std::string("province/house ") + std::to_string(i) + " " + row.castle);
    EXPECT_EQ(Utf8(orvanta::CastleName(i)), row.castle);
    EXPECT_EQ(Utf8(s.DaimyoName[i]), row.name);
    EXPECT_EQ(s.Age[i], row.age);
    EXPECT_EQ(s.Ability[i], row.ability);
    EXPECT_EQ(s.Kokudaka[i], row.kokudaka);
    EXPECT_EQ(s.Town[i], row.town);
    EXPECT_EQ(s.Rice[i], row.rice);
    EXPECT_EQ(s.Gold[i], row.gold);
    EXPECT_EQ(s.Soldiers[i], row.soldiers);
    EXPECT_EQ(s.Guns[i], row.guns);
    EXPECT_EQ(s.Training[i], row.training);
    EXPECT_EQ(s.Owner[i], i);
    EXPECT_EQ(s.Neighbor[1][i], row.slot1);
    EXPECT_EQ(s.Neighbor[2][i], row.slot2);
    EXPECT_EQ(s.Neighbor[3][i], row.slot3);
  }
}

TEST_F(OpeningTest, CastleNamesExistForProvincesOneToFourteenOnly) {
  EXPECT_TRUE(orvanta::CastleName(0).empty());
  EXPECT_TRUE(orvanta::CastleName(15).empty());
  EXPECT_TRUE(orvanta::CastleName(-1).empty());
}

TEST(NewGame, StartsFromTheOpeningAndWaitsForTheChoiceOfTheHouse) {
  Module1 s;
  s.Soldiers[3] = 99;  // left over from an earlier game
  s.GameStarted = 1;
  ScriptedRandom rng;
  FakeScreen screen(s);
  Game game(s, rng, screen);
  EXPECT_EQ(game.Legal(), orvanta::LegalMoves{}) << "nothing can be clicked before the start";

  game.StartNewGame();

  Module1 opening;
  orvanta::SetUpScenario(opening);
  EXPECT_TRUE(SameState(s, opening));
  EXPECT_EQ(rng.Seedings(), 1);
  EXPECT_EQ(rng.Used(), 0u);
  EXPECT_EQ(screen.clockRunning, std::optional<bool>(false));
  EXPECT_EQ(screen.turnCaption, "大名を選んでください。");
  for (int p = 1; p <= 14; ++p) EXPECT_EQ(screen.castleEnabled[p], std::optional<bool>(true)) << p;
  for (int k = 0; k < 8; ++k) EXPECT_EQ(screen.commandEnabled[k], std::optional<bool>(false)) << k;
  ASSERT_TRUE(screen.lastMap.has_value());
  EXPECT_EQ(Utf8(screen.lastMap->owner[11]), "長宗");
  EXPECT_EQ(Utf8(screen.lastMap->troops[9]), "45");
  EXPECT_EQ(Utf8(screen.lastMap->year), "1582");
  EXPECT_EQ(Utf8(screen.lastMap->season), "夏");
  EXPECT_EQ(screen.events.back(), "RefreshMap");
  EXPECT_EQ(screen.refreshStatusCount, 0);
  const orvanta::LegalMoves legal = game.Legal();
  for (int p = 1; p <= 14; ++p) EXPECT_TRUE(legal.castles[p]) << p;
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(legal.commands[k]) << k;
}

TEST_F(OpeningTest, CalendarAndSingleValuesBeforeTheChoice) {
  EXPECT_EQ(s.Year, 1582);
  EXPECT_EQ(s.Season, 4);
  EXPECT_EQ(s.GameStarted, 0);
  EXPECT_EQ(s.PlayerDaimyo, 0);
  for (int p = 0; p <= 14; ++p) EXPECT_EQ(s.Acted[p], 0) << "province " << p;
  EXPECT_EQ(rng.Used(), 0u);
}

TEST_F(OpeningTest, ElementZeroOfEveryTableIsEmpty) {
  EXPECT_TRUE(s.DaimyoName[0].empty());
  EXPECT_EQ(s.Age[0], 0);
  EXPECT_EQ(s.Ability[0], 0);
  EXPECT_EQ(s.Kokudaka[0], 0);
  EXPECT_EQ(s.Town[0], 0);
  EXPECT_EQ(s.Rice[0], 0);
  EXPECT_EQ(s.Gold[0], 0);
  EXPECT_EQ(s.Soldiers[0], 0);
  EXPECT_EQ(s.Guns[0], 0);
  EXPECT_EQ(s.Training[0], 0);
  EXPECT_EQ(s.Owner[0], 0);
  EXPECT_EQ(s.Acted[0], 0);
  for (int slot = 0; slot <= 3; ++slot) EXPECT_EQ(s.Neighbor[slot][0], 0) << "slot " << slot;
  for (int p = 0; p <= 14; ++p) EXPECT_EQ(s.Neighbor[0][p], 0) << "province " << p;
}

TEST_F(OpeningTest, TheEighteenBordersAreSymmetric) {
  const std::set<std::pair<int, int>> expected = {
      {1, 2},  {1, 4},   {1, 9},   {2, 3},   {2, 4},   {3, 5},   {4, 6},   {5, 6},   {5, 7},
      {6, 7},  {7, 8},   {9, 10},  {9, 11},  {10, 11}, {10, 12}, {12, 13}, {12, 14}, {13, 14}};
  std::set<std::pair<int, int>> seen;
  for (int p = 1; p <= 14; ++p) {
    for (int slot = 1; slot <= 3; ++slot) {
      const int q = s.Neighbor[slot][p];
      if (q == 0) continue;
      seen.insert({std::min(p, q), std::max(p, q)});
      // q lists p as well.
      bool back = false;
      for (int t = 1; t <= 3; ++t) back = back || s.Neighbor[t][q] == p;
      EXPECT_TRUE(back) << q << " does not list " << p;
    }
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(OpeningTest, SlotsAreFilledFromTheFrontWithoutRepeats) {
  for (int p = 1; p <= 14; ++p) {
    SCOPED_TRACE(p);
    EXPECT_NE(s.Neighbor[1][p], 0);
    bool emptySeen = false;
    std::set<int> listed;
    for (int slot = 1; slot <= 3; ++slot) {
      const int q = s.Neighbor[slot][p];
      if (q == 0) {
        emptySeen = true;
        continue;
      }
      EXPECT_FALSE(emptySeen) << "filled slot " << slot << " after an empty one";
      EXPECT_NE(q, p) << "lists itself";
      EXPECT_LE(q, 14);
      EXPECT_TRUE(listed.insert(q).second) << "lists " << q << " twice";
    }
  }
}

}  // namespace
}  // namespace orvanta_test
