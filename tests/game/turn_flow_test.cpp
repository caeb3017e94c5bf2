// The choice of the house, the hand-over of the turns and the computer's
// clock.

#include <gtest/gtest.h>

#include <vector>

#include "game_fixture.h"

namespace orvanta_test {
namespace {

// --- Choice of the house ---------------------------------------------------

struct ChoiceCase {
  int k;                // castle button clicked
  const char* message;  // the greeting
  int firstProvince;    // picked by the first turn
  bool playerFirst;     // that province is the player's own
};

class ChoiceOfTheHouse : public GameFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceOfTheHouse, GreetsMakesThePlayerAndOpensTheFirstTurn) {
  const ChoiceCase& c = GetParam();
  int startedDuringMessage = -1;
  int playerDuringMessage = -1;
  int mapsDuringMessage = -1;
  screen.onMessage = [&](const std::string&) {
    startedDuringMessage = s.GameStarted;
    playerDuringMessage = s.PlayerDaimyo;
    mapsDuringMessage = screen.refreshMapCount;
  };
  rng.Add({Province(c.firstProvince)});

  game.CastleClicked(c.k);

  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0], c.message);
  // The house is set before the greeting, the game starts after it is closed,
  // and the first turn follows.
  EXPECT_EQ(playerDuringMessage, c.k + 1);
  EXPECT_EQ(startedDuringMessage, 0);
  EXPECT_EQ(mapsDuringMessage, 0);
  EXPECT_EQ(s.PlayerDaimyo, c.k + 1);
  EXPECT_EQ(s.GameStarted, 1);
  EXPECT_EQ(s.CurrentProvince, c.firstProvince);
  EXPECT_EQ(s.Acted[c.firstProvince], 1);
  EXPECT_EQ(ActedCount(s), 1);
  EXPECT_EQ(screen.refreshMapCount, 1);
  EXPECT_EQ(rng.Used(), 1u);
  EXPECT_EQ(screen.clockRunning, std::optional<bool>(!c.playerFirst));
  EXPECT_EQ(game.ComputerTurnPending(), !c.playerFirst);
  EXPECT_EQ(screen.refreshStatusCount, c.playerFirst ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Castles, ChoiceOfTheHouse,
    ::testing::Values(ChoiceCase{2, "あなたは徳川家康となって天下をめざして下さい", 3, true},
                      ChoiceCase{0, "あなたは明智光秀となって天下をめざして下さい", 7, false},
                      ChoiceCase{10, "あなたは長宗我部元親となって天下をめざして下さい", 11, true},
                      ChoiceCase{13, "あなたは島津義久となって天下をめざして下さい", 1, false}));

// --- The pick of the next province ------------------------------------------

struct PickCase {
  double r;
  std::vector<int> open;  // provinces that have not acted; the rest have
  int expected;
};

class NextTurnPick : public GameFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(NextTurnPick, TakesTheFirstOpenProvinceAtOrAfterTheRandomStart) {
  const PickCase& c = GetParam();
  BeginPlay(8);
  for (int p = 1; p <= 14; ++p) s.Acted[p] = 1;
  for (int p : c.open) s.Acted[p] = 0;
  const int actedBefore = ActedCount(s);
  rng.Add({c.r});

  rules.NextTurn();

  EXPECT_EQ(s.CurrentProvince, c.expected);
  EXPECT_EQ(s.Acted[c.expected], 1);
  EXPECT_EQ(ActedCount(s), actedBefore + 1);
  EXPECT_EQ(s.Season, 4);
  EXPECT_EQ(rng.Used(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextTurnPick,
    ::testing::Values(
        PickCase{0.0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 1},
        PickCase{kAlmostOne, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 14},
        PickCase{Province(7), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 7},
        PickCase{Province(14), {1, 2}, 1},          // wraps from 14 to 1
        PickCase{kAlmostOne, {13}, 13},             // wraps all the way round
        PickCase{0.0, {5}, 5},                      // the only one left
        PickCase{Province(9), {5}, 5},
        PickCase{kAlmostOne, {5}, 5},
        PickCase{Province(3), {2, 6, 9}, 6},        // skips a run of acted ones
        PickCase{Province(10), {2, 6, 9}, 2},       // past 14 and on from 1
        PickCase{Province(9), {2, 6, 9}, 9}));

using TurnFlowTest = GameFixture;

TEST_F(TurnFlowTest, FourteenTurnsGiveEveryProvinceOneTurn) {
  for (double r : {0.0, kAlmostOne}) {
    SCOPED_TRACE(r);
    s = Module1{};
    orvanta::SetUpScenario(s);
    BeginPlay(8);
    std::vector<int> order;
    for (int turn = 0; turn < 14; ++turn) {
      rng.Add({r});
      rules.NextTurn();
      order.push_back(s.CurrentProvince);
    }
    const std::vector<int> fromOne = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const std::vector<int> fromFourteen = {14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    EXPECT_EQ(order, r == 0.0 ? fromOne : fromFourteen);
    EXPECT_EQ(ActedCount(s), 14);
    EXPECT_EQ(s.Season, 4);
    EXPECT_EQ(screen.seasonLabelWrites, 0);
  }
}

TEST_F(TurnFlowTest, FifteenthCallAdvancesTheSeasonBeforeItPicksFromAllFourteen) {
  BeginPlay(8);
  ActedAllBut({});
  rng.Add({Province(6)});

  rules.NextTurn();

  EXPECT_EQ(s.Season, 1);
  EXPECT_EQ(s.Rice[1], 50);  // the autumn harvest ran
  EXPECT_EQ(s.CurrentProvince, 6);
  EXPECT_EQ(ActedCount(s), 1);
  EXPECT_EQ(s.Acted[6], 1);
  // The map is redrawn first, then the calendar moves, then the turn opens.
  const int map = screen.IndexOf("RefreshMap");
  const int season = screen.IndexOf("Season 秋");
  const int caption = screen.IndexOf("Caption 春日山 上杉景勝の戦略");
  ASSERT_GE(map, 0);
  EXPECT_LT(map, season);
  EXPECT_LT(season, caption);
}

TEST_F(TurnFlowTest, SpringDrawsComeBeforeThePick) {
  BeginPlay(8);
  ActedAllBut({});
  s.Season = 2;
  // Every house lives on: two draws each, in daimyo order; then the pick.
  for (int d = 1; d <= 14; ++d) rng.Add({0.99, 0.99});
  rng.Add({Province(8)});

  rules.NextTurn();

  EXPECT_EQ(s.Season, 3);
  EXPECT_EQ(s.Year, 1583);
  EXPECT_EQ(s.CurrentProvince, 8);
  EXPECT_EQ(rng.Used(), 29u);
}

TEST_F(TurnFlowTest, TheActingHouseIsTheOwnerOfThePickedProvince) {
  BeginPlay(8);
  SetOwner(5, 3);
  rng.Add({Province(5)});
  rules.NextTurn();
  EXPECT_EQ(s.ActingDaimyo, 3);
  EXPECT_EQ(screen.turnCaption, "小田原 徳川家康の戦略");
}

struct CaptionCase {
  int province;
  int owner;
  const char* caption;
};

class TurnCaption : public GameFixture, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(TurnCaption, CastleOneSpaceHeadOfTheHouse) {
  const CaptionCase& c = GetParam();
  BeginPlay(8);
  SetOwner(c.province, c.owner);
  rng.Add({Province(c.province)});
  rules.NextTurn();
  EXPECT_EQ(screen.turnCaption, c.caption);
  EXPECT_EQ(screen.turnCaptionWrites, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnCaption,
                         ::testing::Values(CaptionCase{11, 11, "土佐 長宗我部元親の戦略"},
                                           CaptionCase{1, 1, "京 明智光秀の戦略"},
                                           CaptionCase{13, 13, "肥前 竜造寺隆信の戦略"},
                                           CaptionCase{4, 4, "北ノ庄 柴田勝家の戦略"},
                                           CaptionCase{1, 9, "京 羽柴秀吉の戦略"}));

TEST_F(TurnFlowTest, ComputerTurnRunsTheClockAndDisablesEveryButton) {
  BeginPlay(8);
  rng.Add({Province(3), Province(12)});
  rules.NextTurn();
  rules.NextTurn();  // the red of the first turn must go

  for (int p = 1; p <= 14; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(screen.castleEnabled[p], std::optional<bool>(false));
    EXPECT_EQ(screen.castleColour[p],
              std::optional<CastleColour>(p == 12 ? CastleColour::Red : CastleColour::ButtonFace));
  }
  for (int k = 0; k <= 7; ++k) EXPECT_EQ(screen.commandEnabled[k], std::optional<bool>(false)) << k;
  EXPECT_EQ(screen.clockRunning, std::optional<bool>(true));
  EXPECT_TRUE(game.ComputerTurnPending());
  EXPECT_EQ(screen.refreshStatusCount, 0);
}

struct GoldCase {
  int gold;
  bool paidActions;
};

class PlayerTurnCommands : public GameFixture, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(PlayerTurnCommands, PaidActionsNeedGoldInspectAndPassAlwaysOffered) {
  BeginPlay(4);
  s.Gold[4] = static_cast<std::int16_t>(GetParam().gold);
  rng.Add({Province(4)});

  rules.NextTurn();

  for (int k = 0; k <= 5; ++k) {
    EXPECT_EQ(screen.commandEnabled[k], std::optional<bool>(GetParam().paidActions)) << k;
  }
  EXPECT_EQ(screen.commandEnabled[6], std::optional<bool>(true));
  EXPECT_EQ(screen.commandEnabled[7], std::optional<bool>(true));
  EXPECT_EQ(screen.clockRunning, std::optional<bool>(false));
  EXPECT_FALSE(game.ComputerTurnPending());
  EXPECT_EQ(screen.refreshStatusCount, 1);
  EXPECT_EQ(screen.statusProvince, 4);
}

INSTANTIATE_TEST_SUITE_P(Gold, PlayerTurnCommands,
                         ::testing::Values(GoldCase{0, false}, GoldCase{1, true},
                                           GoldCase{200, true}));

// The status panel lists the province's values under fixed captions: 石高,
// 町, 米, 金, 兵, 訓練, 鉄砲. Every value differs here, so a value shown under
// another's caption cannot pass unnoticed.
TEST_F(TurnFlowTest, ThePlayersTurnShowsItsProvinceInTheStatusPanelInCaptionOrder) {
  BeginPlay(4);
  s.Kokudaka[4] = 11;
  s.Town[4] = 22;
  s.Rice[4] = 33;
  s.Gold[4] = 44;
  s.Soldiers[4] = 55;
  s.Training[4] = 66;
  s.Guns[4] = 77;
  rng.Add({Province(4)});

  rules.NextTurn();

  ASSERT_TRUE(screen.lastStatus.has_value());
  const orvanta::StatusView& status = *screen.lastStatus;
  EXPECT_EQ(Utf8(status.castle), "北ノ庄");
  EXPECT_EQ(Utf8(status.head), "柴田勝家");
  const char* const shown[] = {"11", "22", "33", "44", "55", "66", "77"};
  for (std::size_t k = 0; k < status.values.size(); ++k) {
    EXPECT_EQ(Utf8(status.values[k]), shown[k]) << "value " << k;
  }
}

struct NeighbourCase {
  int soldiers;
  int rice;
  bool foreignEnabled;
};

class PlayerTurnCastles : public GameFixture, public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(PlayerTurnCastles, OwnNeighboursAlwaysForeignOnlyWithSoldiersAndRice) {
  const NeighbourCase& c = GetParam();
  // Province 1 borders 2, 4 and 9; the player's house also holds 2.
  BeginPlay(1);
  SetOwner(2, 1);
  s.Soldiers[1] = static_cast<std::int16_t>(c.soldiers);
  s.Rice[1] = static_cast<std::int16_t>(c.rice);
  rng.Add({Province(1)});

  rules.NextTurn();

  EXPECT_EQ(screen.castleEnabled[2], std::optional<bool>(true));
  EXPECT_EQ(screen.castleEnabled[4], std::optional<bool>(c.foreignEnabled));
  EXPECT_EQ(screen.castleEnabled[9], std::optional<bool>(c.foreignEnabled));
  EXPECT_EQ(screen.castleEnabled[1], std::optional<bool>(false));
  EXPECT_EQ(screen.castleColour[1], std::optional<CastleColour>(CastleColour::Red));
  for (int p : {3, 5, 6, 7, 8, 10, 11, 12, 13, 14}) {
    EXPECT_EQ(screen.castleEnabled[p], std::optional<bool>(false)) << "not a neighbour: " << p;
    EXPECT_EQ(screen.castleColour[p], std::optional<CastleColour>(CastleColour::ButtonFace)) << p;
  }
}

INSTANTIATE_TEST_SUITE_P(SoldiersAndRice, PlayerTurnCastles,
                         ::testing::Values(NeighbourCase{0, 0, false}, NeighbourCase{0, 50, false},
                                           NeighbourCase{30, 29, false}, NeighbourCase{30, 30, true},
                                           NeighbourCase{1, 1, true}, NeighbourCase{100, 200, true}));

TEST_F(TurnFlowTest, AProvinceWithOneNeighbourOffersOnlyThatCastle) {
  BeginPlay(8);
  rng.Add({Province(8)});
  rules.NextTurn();
  for (int p = 1; p <= 14; ++p) {
    EXPECT_EQ(screen.castleEnabled[p], std::optional<bool>(p == 7)) << p;
  }
}

TEST_F(TurnFlowTest, EachProvinceOfThePlayerHasItsOwnTurn) {
  BeginPlay(1);
  SetOwner(2, 1);
  rng.Add({Province(1), Province(1)});
  rules.NextTurn();
  EXPECT_EQ(s.CurrentProvince, 1);
  game.CommandClicked(orvanta::Command::Pass);
  EXPECT_EQ(s.CurrentProvince, 2);
  EXPECT_EQ(s.ActingDaimyo, 1);
  EXPECT_EQ(screen.statusProvince, 2);
  EXPECT_EQ(screen.clockRunning, std::optional<bool>(false));
  EXPECT_EQ(screen.turnCaption, "岐阜 明智光秀の戦略");
}

// --- What a listener hears as the player's turn starts ----------------------

TEST_F(TurnFlowTest, TheFirstTurnIsAnnouncedWithTheYearAndSeasonAfterItsButtonsAreShown) {
  rng.Add({Province(3)});
  game.CastleClicked(2);  // 徳川家康, whose 浜松 comes up first
  ASSERT_EQ(screen.announcements, std::vector<std::string>{"1582年 夏、浜松 徳川家康の戦略"});
  // Announced last, once the turn's caption and buttons are in place.
  EXPECT_GT(screen.IndexOf("Announce 1582年 夏、浜松 徳川家康の戦略"), screen.IndexOf("Caption 浜松 徳川家康の戦略"));
  EXPECT_EQ(screen.events.back(), "Announce 1582年 夏、浜松 徳川家康の戦略");
  EXPECT_EQ(screen.commandEnabled[7], std::optional<bool>(true));
}

TEST_F(TurnFlowTest, ComputerTurnsAreNotAnnounced) {
  rng.Add({Province(7)});
  game.CastleClicked(0);  // 明智光秀; 常陸, a computer's, comes up first
  EXPECT_TRUE(screen.announcements.empty());
  EXPECT_TRUE(game.ComputerTurnPending());
}

TEST_F(TurnFlowTest, ASecondTurnInTheSameSeasonIsAnnouncedByItsCaptionAlone) {
  BeginPlay(1);
  SetOwner(2, 1);
  rng.Add({Province(1), Province(1)});
  rules.NextTurn();
  game.CommandClicked(orvanta::Command::Pass);
  EXPECT_EQ(screen.announcements,
            (std::vector<std::string>{"1582年 夏、京 明智光秀の戦略", "岐阜 明智光秀の戦略"}));
}

TEST_F(TurnFlowTest, ANewSeasonOrYearIsAnnouncedAgain) {
  BeginPlay(1);
  rng.Add({Province(1)});
  rules.NextTurn();
  // Every province has acted: the next turn opens the autumn.
  ActedAllBut({});
  rng.Add({Province(1)});
  rules.NextTurn();
  ASSERT_EQ(screen.announcements.size(), 2u);
  EXPECT_EQ(screen.announcements[1], "1582年 秋、京 明智光秀の戦略");
  // A new game forgets what was heard: its first turn names the year and
  // season again, though they are the same as before.
  game.StartNewGame();
  rng.Add({Province(1)});
  game.CastleClicked(0);
  ASSERT_EQ(screen.announcements.size(), 3u);
  EXPECT_EQ(screen.announcements[2], "1582年 夏、京 明智光秀の戦略");
}

// --- The computer's clock ------------------------------------------------------

TEST_F(TurnFlowTest, TickBeforeTheChoiceDoesNothing) {
  const Module1 before = s;
  game.ClockTicked();
  EXPECT_TRUE(SameState(s, before));
  EXPECT_TRUE(screen.events.empty());
}

TEST_F(TurnFlowTest, TickOnThePlayersTurnDoesNothing) {
  BeginPlay(4);
  rng.Add({Province(4)});
  rules.NextTurn();
  const Module1 before = s;
  const std::size_t events = screen.events.size();

  game.ClockTicked();
  game.ClockTicked();

  EXPECT_TRUE(SameState(s, before));
  EXPECT_EQ(screen.events.size(), events);
  EXPECT_EQ(rng.Used(), 1u);
}

TEST_F(TurnFlowTest, EachTickPlaysOneComputerTurnUntilThePlayersProvince) {
  BeginPlay(1);
  // Provinces 5 and 6 have no weak neighbour and enough soldiers to act freely.
  rng.Add({Province(5)});
  rules.NextTurn();
  ASSERT_TRUE(game.ComputerTurnPending());

  // Province 5 builds its town (+2), then province 6 comes up.
  rng.Add({Choice(2), 0.99, 0.0, Province(6)});
  game.ClockTicked();
  EXPECT_EQ(s.Town[5], 32);
  EXPECT_EQ(s.Gold[5], 19);
  EXPECT_EQ(s.CurrentProvince, 6);
  EXPECT_EQ(rng.Used(), 5u);
  EXPECT_TRUE(game.ComputerTurnPending());

  // Province 6 trains (+2), then the player's province 1 comes up.
  rng.Add({Choice(4), 0.99, 0.0, Province(1)});
  game.ClockTicked();
  EXPECT_EQ(s.Training[6], 22);
  EXPECT_EQ(s.CurrentProvince, 1);
  EXPECT_EQ(rng.Used(), 9u);
  EXPECT_FALSE(game.ComputerTurnPending());
  EXPECT_EQ(screen.clockRunning, std::optional<bool>(false));
  EXPECT_EQ(screen.refreshStatusCount, 1);  // only for the player's turn

  // The player's turn waits for a click.
  const Module1 before = s;
  game.ClockTicked();
  EXPECT_TRUE(SameState(s, before));
}

TEST_F(TurnFlowTest, TicksInsideTheAttackMessageAndTheBattleDoNothing) {
  BeginPlay(2);
  rng.Add({Province(9)});
  rules.NextTurn();

  std::vector<std::size_t> drawsAround;
  auto tick = [&] {
    const std::size_t before = rng.Used();
    game.ClockTicked();
    game.ClockTicked();
    drawsAround.push_back(rng.Used() - before);
  };
  screen.onMessage = [&](const std::string&) { tick(); };
  screen.duringBattle = tick;
  screen.ScriptBattle(4000, 500);
  // 姫路 (45 soldiers) has the weak foreign neighbour 京 (10) in slot 1.
  rng.Add({Choice(1), 0.99, Slot(2), Province(3)});

  game.ClockTicked();

  ASSERT_EQ(screen.battles.size(), 1u);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"羽柴秀吉 が 京 に攻め込みました"});
  EXPECT_EQ(drawsAround, (std::vector<std::size_t>{0, 0}));
  EXPECT_EQ(s.CurrentProvince, 3);
  EXPECT_EQ(ActedCount(s), 2);
  EXPECT_EQ(rng.Used(), 5u);
}

TEST_F(TurnFlowTest, TicksInsideASuccessionMessageOfANewSpringDoNothing) {
  // The player passes on the last turn of winter; the new spring brings the
  // death of 明智光秀 at 76 while the clock keeps ticking.
  BeginPlay(3);
  s.Season = 2;
  ActedAllBut({});
  SetTurn(3);
  s.Age[1] = 75;
  std::size_t drawsInTicks = 0;
  bool pendingDuringMessage = true;
  screen.onMessage = [&](const std::string&) {
    pendingDuringMessage = game.ComputerTurnPending();
    const std::size_t before = rng.Used();
    game.ClockTicked();
    drawsInTicks += rng.Used() - before;
  };
  rng.Add({0.99, 0.99, Heir(2), 0.0, 0.5});
  for (int d = 2; d <= 14; ++d) rng.Add({0.99, 0.99});
  rng.Add({Province(5)});

  game.CommandClicked(orvanta::Command::Pass);

  EXPECT_EQ(screen.messages, std::vector<std::string>{"明智光秀没 明智光忠が跡を継ぎます"});
  EXPECT_FALSE(pendingDuringMessage);
  EXPECT_EQ(drawsInTicks, 0u);
  EXPECT_EQ(s.CurrentProvince, 5);
  EXPECT_TRUE(game.ComputerTurnPending());
}

TEST_F(TurnFlowTest, APendingComputerTurnWaitsWhileTurnsAreHeldBack) {
  // A modal box of the windows' own (not part of a turn) holds the clock's
  // turn back; the turn is played on the first tick after it closes.
  BeginPlay(1);
  rng.Add({Province(5)});
  rules.NextTurn();
  ASSERT_TRUE(game.ComputerTurnPending());

  game.HoldingTurns([&] { game.ClockTicked(); });
  EXPECT_EQ(rng.Used(), 1u);
  EXPECT_TRUE(game.ComputerTurnPending());
  EXPECT_EQ(s.CurrentProvince, 5);

  rng.Add({Choice(2), 0.99, 0.0, Province(1)});
  game.ClockTicked();
  EXPECT_EQ(s.Town[5], 32);
  EXPECT_EQ(s.CurrentProvince, 1);
}

// A box of the window's own (a link that could not be opened) is shown
// between turns only: not inside a turn's message box, and not after the end.
TEST_F(TurnFlowTest, BoxesBetweenTurnsWaitForTheTurnAndNeverFollowTheEnd) {
  int shown = 0;
  EXPECT_TRUE(game.ShowBetweenTurns([&] { ++shown; }));
  EXPECT_EQ(shown, 1);

  bool refusedInsideTurn = false;
  screen.onMessage = [&](const std::string&) {
    refusedInsideTurn = !game.ShowBetweenTurns([&] { ++shown; });
  };
  rng.Add({Province(2)});
  game.CastleClicked(0);
  EXPECT_TRUE(refusedInsideTurn);
  EXPECT_EQ(shown, 1);

  screen.onMessage = nullptr;
  rules.ShowDefeat();
  ASSERT_TRUE(game.Over());
  EXPECT_FALSE(game.ShowBetweenTurns([&] { ++shown; }));
  EXPECT_EQ(shown, 1);
}

// While such a box is open, a tick plays no turn and a click is refused.
TEST_F(TurnFlowTest, ABoxBetweenTurnsHoldsTicksAndClicks) {
  BeginPlay(1);
  rng.Add({Province(5)});
  rules.NextTurn();
  ASSERT_TRUE(game.ComputerTurnPending());
  const Module1 before = s;
  ASSERT_TRUE(game.ShowBetweenTurns([&] {
    EXPECT_EQ(game.Legal(), orvanta::LegalMoves{});
    game.ClockTicked();
    game.CastleClicked(4);
    game.CommandClicked(orvanta::Command::Pass);
  }));
  EXPECT_EQ(rng.Used(), 1u);
  EXPECT_EQ(s.CurrentProvince, before.CurrentProvince);
  EXPECT_EQ(s.Acted, before.Acted);
  EXPECT_TRUE(game.ComputerTurnPending());
}

TEST_F(TurnFlowTest, TickInsideTheGreetingDoesNothing) {
  std::size_t drawsInTick = 99;
  screen.onMessage = [&](const std::string&) {
    const std::size_t before = rng.Used();
    game.ClockTicked();
    drawsInTick = rng.Used() - before;
  };
  rng.Add({Province(2)});
  game.CastleClicked(0);
  EXPECT_EQ(drawsInTick, 0u);
  EXPECT_EQ(s.CurrentProvince, 2);
  EXPECT_EQ(ActedCount(s), 1);
}

}  // namespace
}  // namespace orvanta_test
