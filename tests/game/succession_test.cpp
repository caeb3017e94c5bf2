// The heir who follows a dead head of a house: his name, his age and his
// ability.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace orvanta_test {
namespace {

using SuccessionTest = GameFixture;

struct HeirCase {
  int house;
  const char* oldName;
  const char* heirWithGyo;   // the drawn character 行 (12th)
  const char* heirAfterThat; // and then 頼 (1st) for the heir's own heir
};

class HeirName : public GameFixture, public ::testing::WithParamInterface<HeirCase> {};

TEST_P(HeirName, FamilyPartHouseCharacterAndDrawnCharacter) {
  const HeirCase& c = GetParam();
  const int d = c.house;
  s.Age[d] = 70;
  rng.Add({Heir(12), 0.5, kAlmostOne, Heir(1), 0.0, 0.0});

  rules.SucceedDaimyo(d);
  EXPECT_EQ(Utf8(s.DaimyoName[d]), c.heirWithGyo);
  EXPECT_EQ(s.Age[d], 70 - 20 - 7);
  EXPECT_EQ(s.Ability[d], 9);

  rules.SucceedDaimyo(d);
  EXPECT_EQ(Utf8(s.DaimyoName[d]), c.heirAfterThat);
  EXPECT_EQ(s.Age[d], 43 - 20);
  EXPECT_EQ(s.Ability[d], 1);

  EXPECT_EQ(screen.messages,
            (std::vector<std::string>{
                std::string(c.oldName) + "没 " + c.heirWithGyo + "が跡を継ぎます",
                std::string(c.heirWithGyo) + "没 " + c.heirAfterThat + "が跡を継ぎます"}));
  EXPECT_EQ(rng.Used(), 6u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryHouse, HeirName,
    ::testing::Values(HeirCase{1, "明智光秀", "明智光行", "明智光頼"},
                      HeirCase{2, "織田信孝", "織田信行", "織田信頼"},
                      HeirCase{3, "徳川家康", "徳川家行", "徳川家頼"},
                      HeirCase{4, "柴田勝家", "柴田勝行", "柴田勝頼"},
                      HeirCase{5, "北条氏政", "北条氏行", "北条氏頼"},
                      HeirCase{6, "上杉景勝", "上杉勝行", "上杉勝頼"},
                      HeirCase{7, "佐竹義重", "佐竹義行", "佐竹義頼"},
                      HeirCase{8, "伊達政宗", "伊達行宗", "伊達頼宗"},
                      HeirCase{9, "羽柴秀吉", "羽柴秀行", "羽柴秀頼"},
                      HeirCase{10, "毛利輝元", "毛利行元", "毛利頼元"},
                      HeirCase{11, "長宗我部元親", "長宗我部行親", "長宗我部頼親"},
                      HeirCase{12, "大友義鎮", "大友義行", "大友義頼"},
                      HeirCase{13, "竜造寺隆信", "竜造寺家行", "竜造寺家頼"},
                      HeirCase{14, "島津義久", "島津行久", "島津頼久"}));

struct DrawnCharacterCase {
  int house;
  double r;
  const char* message;
};

class HeirMessage : public GameFixture, public ::testing::WithParamInterface<DrawnCharacterCase> {};

TEST_P(HeirMessage, OldNameDeathMarkHeirAndFollows) {
  const DrawnCharacterCase& c = GetParam();
  s.Age[c.house] = 60;
  rng.Add({c.r, 0.0, 0.0});
  rules.SucceedDaimyo(c.house);
  EXPECT_EQ(screen.messages, std::vector<std::string>{c.message});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeirMessage,
    ::testing::Values(
        DrawnCharacterCase{2, Heir(2), "織田信孝没 織田信忠が跡を継ぎます"},
        DrawnCharacterCase{8, Heir(2), "伊達政宗没 伊達忠宗が跡を継ぎます"},
        DrawnCharacterCase{2, 0.0, "織田信孝没 織田信頼が跡を継ぎます"},          // first character
        DrawnCharacterCase{2, kAlmostOne, "織田信孝没 織田信憲が跡を継ぎます"},   // twentieth
        DrawnCharacterCase{14, Heir(15), "島津義久没 島津康久が跡を継ぎます"},
        DrawnCharacterCase{11, Heir(19), "長宗我部元親没 長宗我部継親が跡を継ぎます"}));

TEST_F(SuccessionTest, AnHeirNeverRepeatsTheOldName) {
  // 徳川家康 draws 康, which would give 徳川家康 again: drawn anew.
  s.Age[3] = 60;
  rng.Add({Heir(15), Heir(2), 0.0, 0.0});
  rules.SucceedDaimyo(3);
  EXPECT_EQ(Utf8(s.DaimyoName[3]), "徳川家忠");
  EXPECT_EQ(screen.messages, std::vector<std::string>{"徳川家康没 徳川家忠が跡を継ぎます"});
  EXPECT_EQ(rng.Used(), 4u);
}

TEST_F(SuccessionTest, RedrawsAsOftenAsTheOldNameComesBack) {
  // With the house character last: 島津康久 drawing 康 twice, then 頼.
  s.DaimyoName[14] = U"島津康久";
  s.Age[14] = 60;
  rng.Add({Heir(15), Heir(15), Heir(1), 0.0, 0.0});
  rules.SucceedDaimyo(14);
  EXPECT_EQ(Utf8(s.DaimyoName[14]), "島津頼久");
  EXPECT_EQ(screen.messages, std::vector<std::string>{"島津康久没 島津頼久が跡を継ぎます"});
  EXPECT_EQ(rng.Used(), 5u);
}

struct AgeAbilityCase {
  int ageBefore;
  double ageDraw, abilityDraw;
  int ageAfter, abilityAfter;
};

class HeirAgeAndAbility : public GameFixture, public ::testing::WithParamInterface<AgeAbilityCase> {};

TEST_P(HeirAgeAndAbility, AgeDrawFirstThenAbilityDraw) {
  const AgeAbilityCase& c = GetParam();
  s.Age[6] = static_cast<std::uint8_t>(c.ageBefore);
  rng.Add({Heir(5), c.ageDraw, c.abilityDraw});
  rules.SucceedDaimyo(6);
  EXPECT_EQ(s.Age[6], c.ageAfter);
  EXPECT_EQ(s.Ability[6], c.abilityAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeirAgeAndAbility,
    ::testing::Values(AgeAbilityCase{60, 0.0, kAlmostOne, 40, 9},   // 20 younger, best
                      AgeAbilityCase{60, kAlmostOne, 0.0, 26, 1},   // 34 younger, worst
                      AgeAbilityCase{56, 0.5, 0.5, 29, 5},
                      AgeAbilityCase{41, kAlmostOne, 0.2, 7, 2},    // the youngest possible
                      AgeAbilityCase{76, 0.0, 0.12, 56, 2}));

TEST_F(SuccessionTest, MessageComesBeforeTheNewNameAgeAndAbility) {
  s.Age[9] = 60;
  std::string nameDuringMessage;
  std::size_t drawsDuringMessage = 0;
  screen.onMessage = [&](const std::string&) {
    nameDuringMessage = Utf8(s.DaimyoName[9]);
    drawsDuringMessage = rng.Used();
  };
  rng.Add({Heir(3), 0.0, 0.0});
  rules.SucceedDaimyo(9);
  EXPECT_EQ(nameDuringMessage, "羽柴秀吉");
  EXPECT_EQ(drawsDuringMessage, 1u);
  EXPECT_EQ(Utf8(s.DaimyoName[9]), "羽柴秀豊");
}

TEST_F(SuccessionTest, NothingButTheHeadOfTheHouseChanges) {
  s.Age[12] = 60;
  SetOwner(13, 12);
  Module1 expected = s;
  expected.DaimyoName[12] = U"大友義国";
  expected.Age[12] = 40;
  expected.Ability[12] = 1;
  rng.Add({Heir(5), 0.0, 0.0});
  rules.SucceedDaimyo(12);
  EXPECT_TRUE(SameState(s, expected));
  EXPECT_EQ(screen.events, std::vector<std::string>{"Message 大友義鎮没 大友義国が跡を継ぎます"});
}

}  // namespace
}  // namespace orvanta_test
