// The promise checker reports nothing on positions of real play and reports
// each broken promise when one value of such a position is spoiled.

#include "promise_checker.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game.h"
#include "headless_play.h"
#include "module1.h"
#include "players.h"

namespace orvanta {
namespace {

// Puts each message on its own indented line, so a failed EXPECT_EQ against Joined({}) prints
// every reported message. An empty list gives "(nothing)": two empty lists compare equal, and a
// non-empty one never matches it.
std::string Joined(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) text += "\n  " + message;
  return text.empty() ? "\n  (nothing)" : text;
}

// Returns the lowest house from 1 to kProvinceCount for which ProvincesHeldBy gives 0, or 0 when
// every house still holds a province. Houses and provinces share the same numbering range here.
int FallenHouse(const Module1& s) {
  for (int d = 1; d <= kProvinceCount; ++d) {
    if (ProvincesHeldBy(s, d) == 0) return d;
  }
  return 0;
}

// A province that has not had its turn this season.
int WaitingProvince(const Module1& s) {
  for (int p = 1; p <= kProvinceCount; ++p) {
    if (s.Acted[p] == 0) return p;
  }
  // 0 means every province has acted; ReportsEachBrokenPromise asserts that this does not happen
  // at the position it uses.
  return 0;
}

// A position of real play, and the checker that has followed every turn up
// to it: mid-season, after a first campaign, with at least one fallen house.
struct Position {
  Module1 state;
  // A copy of the checker that has followed every turn so far, so a copy of it checks a later
  // state against this position.
  PromiseChecker checker;
};

// Watches a game in which house 8, 伊達, far in the north, only passes, and
// stops it at the first position mid-season, after a first campaign, with a
// house fallen.
class StopWhenAHouseHasFallen final : public PlayObserver {
 public:
  // Keeps references to the state and the game, so both must outlive the watcher. The checker
  // starts from OpeningPosition() and must see every turn from then on.
  StopWhenAHouseHasFallen(const Module1& state, const Game& game, std::uint64_t seed)
      : state_(state), game_(game), seed_(seed), checker_(OpeningPosition()) {}

  // Runs after each turn. It checks the state, fails the test on any broken promise and names the
  // seed, then tells play whether to go on. Returning false stops the game.
  bool AfterTurn() override {
    const Module1& s = state_;
    broken_ = checker_.Check(s);
    EXPECT_EQ(Joined(broken_), Joined({})) << "seed " << seed_ << ", turn " << turns_++;
    // A broken promise stops play at once, and no position is sought past it.
    if (!broken_.empty()) return false;
    int waiting = 0;
    // Each comparison adds 0 or 1, which counts the provinces that have not yet acted this season.
    for (int p = 1; p <= kProvinceCount; ++p) waiting += s.Acted[p] == 0;
    // The position sought is a game not yet over, with at least one fallen house and a campaign
    // target set. At least three provinces must still be waiting, so the season is well short of
    // its end for the faults that advance the calendar early.
    found_ = !game_.Over() && FallenHouse(s) != 0 && waiting >= 3 && s.TargetProvince != 0;
    return !found_;
  }

  // True in both stopping cases. When a promise broke, the EXPECT in AfterTurn has already failed
  // the test.
  bool Stopped() const { return found_ || !broken_.empty(); }
  const PromiseChecker& Checker() const { return checker_; }

 private:
  const Module1& state_;
  const Game& game_;
  std::uint64_t seed_;
  PromiseChecker checker_;
  std::vector<std::string> broken_;
  int turns_ = 0;
  bool found_ = false;
};

// Plays seeds 1 to 100 in turn, with house 8 passing for at most 2000 turns each. It returns
// copies of the state and the checker from the first game the watcher stopped, and throws when
// none stopped.
Position PlayUntilAHouseHasFallen() {
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    HeadlessGame headless(seed);
    PassingPlayer player;
    StopWhenAHouseHasFallen watcher(headless.state, headless.game, seed);
    PlaySettings settings;
    settings.house = 8;
    settings.maxTurns = 2000;
    PlayHeadless(headless.game, headless.random, player, settings, watcher);
    // Copies are returned because headless and watcher end with this loop step.
    if (watcher.Stopped()) return {headless.state, watcher.Checker()};
  }
  throw std::runtime_error("no game of seeds 1 to 100 reached such a position");
}

TEST(PromiseChecker, ReportsNothingOnTheOpeningPosition) {
  Module1 opening;
  SetUpScenario(opening);
  PromiseChecker checker(opening);
  EXPECT_EQ(Joined(checker.Check(opening)), Joined({}));
}

// The checker compares with the turn it last saw, so checking that same state again must find no
// change and report nothing.
TEST(PromiseChecker, ReportsNothingWhenNothingChangedSinceTheLastTurn) {
  Position position = PlayUntilAHouseHasFallen();
  EXPECT_EQ(Joined(position.checker.Check(position.state)), Joined({}));
}

// One spoiled value. The promise label names it when the test fails, and spoil changes a copy of
// the position.
struct Fault {
  const char* promise;
  std::function<void(Module1&)> spoil;
  std::string expected;  // a part of the message that must be reported
};

TEST(PromiseChecker, ReportsEachBrokenPromise) {
  const Position position = PlayUntilAHouseHasFallen();
  const Module1& s = position.state;
  // Index values are taken from the position before any spoiling, so every fault refers to the
  // same provinces and houses.
  const int current = s.CurrentProvince;
  const int waiting = WaitingProvince(s);
  const int fallen = FallenHouse(s);
  // Cycles to the next province: current 5 gives 6, and current kProvinceCount gives 1. It never
  // equals current.
  const int other = current % kProvinceCount + 1;  // any province but the current one
  // The house holding `other`. Its head's Age, Ability and DaimyoName are spoiled below.
  const int head = s.Owner[other];
  const std::string c = std::to_string(current);
  const std::string w = std::to_string(waiting);
  const std::string o = std::to_string(other);
  const std::string h = std::to_string(head);
  const std::string f = std::to_string(fallen);
  // The season after this one: 2 gives 3, and 4 wraps to 1.
  const int nextSeason = s.Season % 4 + 1;
  ASSERT_NE(waiting, 0);
  ASSERT_NE(fallen, 0);

  // Each expected text must appear as a substring in at least one reported message. Other reports
  // about the same spoil are allowed.
  const std::vector<Fault> faults = {
      {"element 0 untouched", [](Module1& m) { m.Soldiers[0] = 3; }, "Soldiers(0) is 3"},
      {"element 0 untouched", [](Module1& m) { m.Gold[0] = 1; }, "Gold(0) is 1"},
      {"element 0 untouched", [](Module1& m) { m.Age[0] = 30; }, "Age(0) is 30"},
      {"element 0 untouched", [](Module1& m) { m.Owner[0] = 2; }, "Owner(0) is 2"},
      {"element 0 untouched", [](Module1& m) { m.DaimyoName[0] = U"無名"; }, "DaimyoName(0)"},
      {"element 0 untouched", [](Module1& m) { m.Neighbor[2][0] = 5; }, "Neighbor(2, 0) is 5"},
      {"element 0 untouched", [](Module1& m) { m.Neighbor[0][7] = 8; }, "Neighbor(0, 7) is 8"},
      {"owner in 1..14", [&](Module1& m) { m.Owner[other] = 15; }, "Owner(" + o + ") is 15"},
      {"owner in 1..14", [&](Module1& m) { m.Owner[other] = 0; }, "Owner(" + o + ") is 0"},
      {"borders unchanged", [](Module1& m) { m.Neighbor[2][1] = 5; },
       "Neighbor(2, 1) is 5, was 4"},
      {"borders unchanged", [](Module1& m) { m.Neighbor[3][8] = 6; },
       "Neighbor(3, 8) is 6, was 0"},
      {"Acted marks the turns begun", [&](Module1& m) { m.Acted[waiting] = 1; },
       "Acted(" + w + ") is 1 but"},
      {"Acted marks the turns begun", [&](Module1& m) { m.Acted[current] = 0; },
       "Acted(" + c + ") is 0 but"},
      {"Acted is 0 or 1", [&](Module1& m) { m.Acted[current] = 2; }, "Acted(" + c + ") is 2"},
      {"Kokudaka at most 100", [&](Module1& m) { m.Kokudaka[other] = 101; },
       "Kokudaka(" + o + ") is 101"},
      {"Kokudaka never falls", [&](Module1& m) { --m.Kokudaka[other]; },
       "Kokudaka(" + o + ") fell from"},
      {"Town at most 100", [&](Module1& m) { m.Town[other] = 101; }, "Town(" + o + ") is 101"},
      {"Town never falls", [&](Module1& m) { --m.Town[other]; }, "Town(" + o + ") fell from"},
      {"Rice 0..200", [&](Module1& m) { m.Rice[other] = 201; }, "Rice(" + o + ") is 201"},
      {"Rice 0..200", [&](Module1& m) { m.Rice[other] = -1; }, "Rice(" + o + ") is -1"},
      {"Gold 0..200", [&](Module1& m) { m.Gold[other] = 201; }, "Gold(" + o + ") is 201"},
      {"Gold 0..200", [&](Module1& m) { m.Gold[other] = -1; }, "Gold(" + o + ") is -1"},
      {"Soldiers 0..100", [&](Module1& m) { m.Soldiers[other] = 101; },
       "Soldiers(" + o + ") is 101"},
      {"Soldiers 0..100", [&](Module1& m) { m.Soldiers[other] = -1; },
       "Soldiers(" + o + ") is -1"},
      {"no battle strength left", [&](Module1& m) { m.Soldiers[current] = 2500; },
       "Soldiers(" + c + ") is 2500"},
      {"Guns 0..100", [&](Module1& m) { m.Guns[other] = 101; }, "Guns(" + o + ") is 101"},
      {"Guns 0..100", [&](Module1& m) { m.Guns[other] = -1; }, "Guns(" + o + ") is -1"},
      {"Training 0..100", [&](Module1& m) { m.Training[other] = 101; },
       "Training(" + o + ") is 101"},
      {"Training 0..100", [&](Module1& m) { m.Training[other] = -1; },
       "Training(" + o + ") is -1"},
      {"Age 7..75", [&](Module1& m) { m.Age[head] = 76; }, "Age(" + h + ") is 76"},
      {"Age 7..75", [&](Module1& m) { m.Age[head] = 6; }, "Age(" + h + ") is 6"},
      {"Ability 1..9", [&](Module1& m) { m.Ability[head] = 0; }, "Ability(" + h + ") is 0"},
      {"Ability 1..9", [&](Module1& m) { m.Ability[head] = 10; }, "Ability(" + h + ") is 10"},
      {"two-character given name", [&](Module1& m) { m.DaimyoName[head] += U"丸"; },
       "DaimyoName(" + h + ")"},
      {"two-character given name", [&](Module1& m) { m.DaimyoName[head].pop_back(); },
       "DaimyoName(" + h + ")"},
      {"family name kept", [](Module1& m) { m.DaimyoName[3] = U"羽柴家康"; },
       "DaimyoName(3) is \"羽柴家康\", not 徳川 followed"},
      {"family name kept", [](Module1& m) { m.DaimyoName[11] = U"長宗我元親"; },
       "DaimyoName(11)"},
      {"an heir's given name: house character first", [](Module1& m) { m.DaimyoName[3] = U"徳川康家"; },
       "DaimyoName(3) became \"徳川康家\""},
      {"an heir's given name: house character last", [](Module1& m) { m.DaimyoName[8] = U"伊達宗忠"; },
       "DaimyoName(8) became \"伊達宗忠\""},
      {"an heir's given name: drawn from the heir characters",
       [](Module1& m) { m.DaimyoName[3] = U"徳川家丸"; }, "DaimyoName(3) became \"徳川家丸\""},
      {"Year from 1582", [](Module1& m) { m.Year = 1581; }, "Year is 1581"},
      {"Season 1..4", [](Module1& m) { m.Season = 0; }, "Season is 0"},
      {"Season 1..4", [](Module1& m) { m.Season = 5; }, "Season is 5"},
      {"one season at a time", [&](Module1& m) { m.Season = nextSeason % 4 + 1; },
       "the calendar went from"},
      {"the year turns in spring only", [](Module1& m) { ++m.Year; }, "the calendar went from"},
      {"fourteen turns a season",
       [&](Module1& m) {
         // Moves to the next season while provinces still wait. The year advances with a move to
         // season 3, so the expected report is the early end of the season rather than the
         // calendar step.
         m.Season = static_cast<std::uint8_t>(nextSeason);
         if (nextSeason == 3) ++m.Year;
       },
       "the season ended after"},
      {"Acted cleared with the season",
       [&](Module1& m) {
         // The same spoil, checked for a second report: provinces marked as acted in the ended
         // season were not cleared.
         m.Season = static_cast<std::uint8_t>(nextSeason);
         if (nextSeason == 3) ++m.Year;
       },
       "is 1 but province"},
      {"CurrentProvince in 1..14", [](Module1& m) { m.CurrentProvince = 0; },
       "CurrentProvince is 0"},
      {"CurrentProvince in 1..14", [](Module1& m) { m.CurrentProvince = 15; },
       "CurrentProvince is 15"},
      {"ActingDaimyo in 1..14", [](Module1& m) { m.ActingDaimyo = 0; }, "ActingDaimyo is 0"},
      {"PlayerDaimyo in 1..14", [](Module1& m) { m.PlayerDaimyo = 0; }, "PlayerDaimyo is 0"},
      {"PlayerDaimyo fixed", [](Module1& m) { m.PlayerDaimyo = 9; }, "PlayerDaimyo changed"},
      {"TargetProvince in 1..14", [](Module1& m) { m.TargetProvince = 15; },
       "TargetProvince is 15"},
      {"ActingDaimyo holds CurrentProvince",
       [&](Module1& m) { m.ActingDaimyo = static_cast<std::uint8_t>(s.ActingDaimyo % 14 + 1); },
       "but Owner(" + c + ")"},
      {"the game stays started", [](Module1& m) { m.GameStarted = 0; }, "GameStarted went back"},
      {"a fallen house stays out",
       [&](Module1& m) { m.Owner[other] = static_cast<std::int16_t>(fallen); },
       "house " + f + " held no province"},
      {"a fallen house keeps its head", [&](Module1& m) { ++m.Age[fallen]; },
       "house " + f + " holds no province, yet its head changed"},
  };

  // Each fault spoils a fresh copy of the state, so faults never add up.
  for (const Fault& fault : faults) {
    // A fresh copy of the checker, so a Check on spoiled input cannot change what the next fault
    // is compared against.
    PromiseChecker checker = position.checker;
    Module1 spoiled = s;
    fault.spoil(spoiled);
    const std::vector<std::string> broken = checker.Check(spoiled);
    bool found = false;
    for (const std::string& message : broken) {
      // Substring search: "DaimyoName(3)" also matches messages that go on with the value and the
      // reason.
      found = found || message.find(fault.expected) != std::string::npos;
    }
    EXPECT_TRUE(found) << fault.promise << ": expected \"" << fault.expected << "\" among:"
                       << Joined(broken);
  }
}

// Each pair is a name the house's heir could take. Compared with the opening names, none of them
// may be reported.
TEST(PromiseChecker, AcceptsTheNamesAnHeirCanTake) {
  Module1 opening;
  SetUpScenario(opening);
  for (const auto& [house, heir] : {std::pair{3, U"徳川家康"}, {3, U"徳川家忠"}, {8, U"伊達忠宗"},
                                    {11, U"長宗我部憲親"}, {13, U"竜造寺家頼"}, {14, U"島津頼久"}}) {
    // A new checker from the opening for each name, so each name is judged only as a change from
    // the opening position.
    PromiseChecker checker(opening);
    Module1 now = opening;
    now.DaimyoName[house] = heir;
    EXPECT_EQ(Joined(checker.Check(now)), Joined({})) << house;
  }
}

}  // namespace
}  // namespace orvanta
