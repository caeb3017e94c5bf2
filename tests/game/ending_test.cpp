// The end of the game: the player's last province lost, or the fourteenth
// taken.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "texts.h"

namespace orvanta_test {
namespace {

using EndingTest = GameFixture;

// The log without the clock: whether and where the end stops the computer's
// clock is left open, since no turn follows the end anyway.
std::vector<std::string> WithoutClock(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (e != "Clock on" && e != "Clock off") out.push_back(e);
  }
  return out;
}

TEST_F(EndingTest, TheComputerTakesThePlayersLastProvince) {
  // 織田信孝 (house 2) holds only 岐阜; 明智 attacks it from 京 with 80.
  BeginPlay(2);
  s.Year = 1590;
  s.Soldiers[1] = 80;
  s.Rice[1] = 80;
  s.Soldiers[4] = 50;
  s.Soldiers[9] = 50;
  rng.Add({Province(1)});
  rules.NextTurn();
  screen.events.clear();
  screen.ScriptBattle(8000, 0);
  rng.Add({Choice(9), 0.0, Slot(3)});  // 岐阜 is the one weak neighbour

  game.ClockTicked();

  EXPECT_EQ(s.Owner[2], 1);
  EXPECT_EQ(WithoutClock(screen.events),
            (std::vector<std::string>{"Message 明智光秀 が 岐阜 に攻め込みました", "Battle",
                                      "Owner 2 明智", "Troops 2 40", "Troops 1 40", "RefreshMap",
                                      "Message 1590織田信孝は滅亡した", "EndScreen", "EndProgram"}));
  ASSERT_EQ(screen.endScreens.size(), 1u);
  EXPECT_EQ(screen.endScreens[0].outcome, Outcome::Defeat);
  EXPECT_EQ(screen.endScreens[0].text, "1590\r\n織田信孝は滅亡した");
  EXPECT_EQ(screen.endProgramCount, 1);
  EXPECT_EQ(s.CurrentProvince, 1) << "no next turn after the end";
  EXPECT_TRUE(game.Over());

  // The clock's next tick does nothing.
  const std::size_t events = screen.events.size();
  game.ClockTicked();
  EXPECT_EQ(screen.events.size(), events);
}

TEST_F(EndingTest, ThePlayerTakesTheFourteenthProvince) {
  BeginPlay(9);
  s.Year = 1600;
  for (int p = 2; p <= 14; ++p) SetOwner(p, 9);
  ActedAllBut({9});
  rng.Add({Province(4)});
  rules.NextTurn();
  ASSERT_EQ(s.CurrentProvince, 9);
  screen.events.clear();
  screen.ScriptBattle(4500, 0);

  game.CastleClicked(0);  // 京

  EXPECT_EQ(s.Owner[1], 9);
  EXPECT_EQ(WithoutClock(screen.events),
            (std::vector<std::string>{
                "Message 羽柴秀吉 が 京 に攻め込みました", "Battle", "Owner 1 羽柴", "Troops 1 22",
                "Troops 9 23", "RefreshStatus 9", "RefreshMap",
                "Message 1600羽柴秀吉は天下人となりました。おめでとうございます", "EndScreen",
                "EndProgram"}));
  ASSERT_EQ(screen.endScreens.size(), 1u);
  EXPECT_EQ(screen.endScreens[0].outcome, Outcome::Victory);
  EXPECT_EQ(screen.endScreens[0].text,
            "1600\r\n羽柴秀吉は天下人となりました\r\nおめでとうございます");
  EXPECT_EQ(screen.endProgramCount, 1);
  EXPECT_TRUE(game.Over());
}

// A battle that takes a province but leaves the player with some and without
// all of them ends nothing.
struct NotTheEndCase {
  const char* what;
  int player;
  std::vector<int> alsoHeld;  // provinces given to the player's house besides its own
  int attacker, target;       // provinces
};

void PrintTo(const NotTheEndCase& c, std::ostream* os) { *os << c.what; }

class NotTheEnd : public GameFixture, public ::testing::WithParamInterface<NotTheEndCase> {};

TEST_P(NotTheEnd, TheGameGoesOn) {
  const NotTheEndCase& c = GetParam();
  BeginPlay(c.player);
  for (int p : c.alsoHeld) SetOwner(p, c.player);
  SetTurn(c.attacker);
  s.TargetProvince = static_cast<std::uint8_t>(c.target);
  s.DefendingDaimyo = static_cast<std::uint8_t>(s.Owner[c.target]);
  screen.ScriptBattle(1000, 0);

  rules.LaunchAttack();

  EXPECT_EQ(s.Owner[c.target], s.Owner[c.attacker]);
  EXPECT_TRUE(screen.endScreens.empty());
  EXPECT_EQ(screen.messages.size(), 1u) << "only the announcement";
  EXPECT_EQ(screen.endProgramCount, 0);
  EXPECT_FALSE(game.Over());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotTheEnd,
    ::testing::Values(NotTheEndCase{"the_player_loses_one_of_two", 2, {3}, 1, 2},
                      NotTheEndCase{"the_player_takes_the_thirteenth", 9,
                                    {3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}, 9, 1}),
    [](const ::testing::TestParamInfo<NotTheEndCase>& info) { return std::string(info.param.what); });

struct EndTextCase {
  bool victory;
  int house;
  int year;
  bool heir;  // the head dies first and an heir with the character 忠 follows
  const char* message;
  const char* text;
  const char* spoken;
};

class EndTexts : public GameFixture, public ::testing::WithParamInterface<EndTextCase> {};

TEST_P(EndTexts, YearAndNameRunTogetherAndTheResultBreaksLines) {
  const EndTextCase& c = GetParam();
  BeginPlay(c.house);
  SetTurn(c.house);
  s.Year = static_cast<std::int16_t>(c.year);
  if (c.heir) {
    s.Age[c.house] = 60;
    rng.Add({Heir(2), 0.0, 0.0});
    rules.SucceedDaimyo(c.house);
    screen.Forget();
  }

  if (c.victory) {
    rules.ShowVictory();
  } else {
    rules.ShowDefeat();
  }

  EXPECT_EQ(screen.messages, std::vector<std::string>{c.message});
  ASSERT_EQ(screen.endScreens.size(), 1u);
  EXPECT_EQ(screen.endScreens[0].outcome, c.victory ? Outcome::Victory : Outcome::Defeat);
  EXPECT_EQ(screen.endScreens[0].text, c.text);
  // As a screen reader speaks it: the year as a year, the lines as sentences.
  EXPECT_EQ(Utf8(orvanta::SpokenResultText(screen.endScreens[0].resultText)), c.spoken);
  EXPECT_EQ(screen.endProgramCount, 1);
  // The message box is closed before the end window opens, which comes before the end.
  EXPECT_LT(screen.IndexOf("Message " + std::string(c.message)), screen.IndexOf("EndScreen"));
  EXPECT_LT(screen.IndexOf("EndScreen"), screen.IndexOf("EndProgram"));
  EXPECT_EQ(screen.refreshStatusCount, c.victory ? 1 : 0);
  EXPECT_EQ(screen.refreshMapCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndTexts,
    ::testing::Values(
        EndTextCase{false, 2, 1590, false, "1590織田信孝は滅亡した", "1590\r\n織田信孝は滅亡した", "1590年、織田信孝は滅亡した"},
        EndTextCase{true, 9, 1600, false, "1600羽柴秀吉は天下人となりました。おめでとうございます",
                    "1600\r\n羽柴秀吉は天下人となりました\r\nおめでとうございます",
                    "1600年、羽柴秀吉は天下人となりました。おめでとうございます"},
        EndTextCase{false, 11, 1583, false, "1583長宗我部元親は滅亡した",
                    "1583\r\n長宗我部元親は滅亡した", "1583年、長宗我部元親は滅亡した"},
        EndTextCase{true, 13, 1582, false, "1582竜造寺隆信は天下人となりました。おめでとうございます",
                    "1582\r\n竜造寺隆信は天下人となりました\r\nおめでとうございます",
                    "1582年、竜造寺隆信は天下人となりました。おめでとうございます"},
        // After a succession the texts name the heir.
        EndTextCase{false, 2, 1590, true, "1590織田信忠は滅亡した", "1590\r\n織田信忠は滅亡した", "1590年、織田信忠は滅亡した"},
        EndTextCase{true, 8, 1601, true, "1601伊達忠宗は天下人となりました。おめでとうございます",
                    "1601\r\n伊達忠宗は天下人となりました\r\nおめでとうございます",
                    "1601年、伊達忠宗は天下人となりました。おめでとうございます"}));

}  // namespace
}  // namespace orvanta_test
