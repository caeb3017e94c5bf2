// Clicks the rules refuse: before a house is chosen (commands), during a
// computer turn, while a turn runs, after the end, a paid command without
// gold, and a castle that is not an allowed neighbour. A refused click
// changes nothing, draws nothing on the screen, takes no random draw and
// starts no turn.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace orvanta_test {
namespace {

using orvanta::Command;

class RefusedClickTest : public GameFixture {
 public:
  // A turn of the player (house 1) at 京, whose neighbours are 岐阜 (2),
  // 北ノ庄 (4) and 姫路 (9), all foreign.
  void PlayersTurnAtKyo() {
    BeginPlay(1);
    rng.Add({Province(1)});
    rules.NextTurn();
  }
  // A computer turn of 小田原 (5), waiting for the clock.
  void ComputerTurnAtOdawara() {
    BeginPlay(1);
    rng.Add({Province(5)});
    rules.NextTurn();
  }
  // The player (house 1) takes the last foreign province, 岐阜, and wins.
  void PlayToVictory() {
    BeginPlay(1);
    for (int p = 3; p <= 14; ++p) SetOwner(p, 1);
    rng.Add({Province(1)});
    rules.NextTurn();
    screen.ScriptBattle(2000, 0);
    game.CastleClicked(1);
    ASSERT_TRUE(game.Over());
  }

  Module1& State() { return s; }
  Game& TheGame() { return game; }

  // Runs the clicks and checks that none of them had any effect.
  void ExpectRefused(const std::function<void(Game&)>& clicks) {
    const Module1 before = s;
    const std::size_t draws = rng.Used();
    const std::size_t events = screen.events.size();
    const int legalShown = screen.legalMovesShown;
    const std::size_t messages = screen.messages.size();
    const bool pending = game.ComputerTurnPending();
    const orvanta::LegalMoves legal = game.Legal();

    clicks(game);

    EXPECT_TRUE(SameState(s, before));
    EXPECT_EQ(rng.Used(), draws) << "a refused click took a random draw";
    EXPECT_EQ(screen.events.size(), events) << "a refused click drew on the screen";
    EXPECT_EQ(screen.legalMovesShown, legalShown);
    EXPECT_EQ(screen.messages.size(), messages);
    EXPECT_EQ(game.ComputerTurnPending(), pending) << "a refused click changed whose turn it is";
    EXPECT_EQ(game.Legal(), legal);
  }
};

struct RefusedCase {
  const char* what;
  std::function<void(RefusedClickTest&)> prepare;
  std::function<void(Game&)> clicks;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

void AllCommands(Game& game) {
  for (int k = 0; k < orvanta::kCommandCount; ++k) game.CommandClicked(orvanta::CommandAt(k));
}
void AllCastles(Game& game) {
  for (int k = 0; k < 14; ++k) game.CastleClicked(k);
}
// Castle and command indexes that no button has: just outside either end,
// far outside, and the extremes of int.
constexpr int kCastlesOutside[] = {-1, 14, 15, 99, INT_MIN, INT_MAX};
constexpr int kCommandsOutside[] = {-1, 8, 9, 99, INT_MIN, INT_MAX};
void CastlesOutside(Game& game) {
  for (int k : kCastlesOutside) game.CastleClicked(k);
}
void CommandsOutside(Game& game) {
  for (int k : kCommandsOutside) game.CommandClicked(orvanta::CommandAt(k));
}
// A turn of the player at 京 where every command and every neighbour is
// allowed: gold, soldiers and more rice than soldiers. Here a stray read past
// the end of the allowed castles finds an allowed button.
void RichTurnAtKyo(RefusedClickTest& t) {
  t.State().Gold[1] = 50;
  t.State().Soldiers[1] = 40;
  t.State().Rice[1] = 80;
  t.PlayersTurnAtKyo();
}

class RefusedClick : public RefusedClickTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedClick, ChangesNothing) {
  const RefusedCase& c = GetParam();
  c.prepare(*this);
  if (HasFatalFailure()) return;
  ExpectRefused(c.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedClick,
    ::testing::Values(
        RefusedCase{"a_command_before_the_choice_of_the_house", [](RefusedClickTest&) {}, AllCommands},
        RefusedCase{"a_castle_index_outside_the_map", [](RefusedClickTest&) {}, CastlesOutside},
        RefusedCase{"a_castle_index_outside_the_map_on_a_players_turn_with_gold_and_soldiers",
                    RichTurnAtKyo, CastlesOutside},
        RefusedCase{"a_command_index_outside_the_buttons_on_a_players_turn_with_gold_and_soldiers",
                    RichTurnAtKyo, CommandsOutside},
        RefusedCase{"indexes_outside_during_a_computer_turn",
                    [](RefusedClickTest& t) { t.ComputerTurnAtOdawara(); },
                    [](Game& g) {
                      CastlesOutside(g);
                      CommandsOutside(g);
                    }},
        RefusedCase{"a_command_during_a_computer_turn",
                    [](RefusedClickTest& t) { t.ComputerTurnAtOdawara(); }, AllCommands},
        RefusedCase{"a_castle_during_a_computer_turn",
                    [](RefusedClickTest& t) { t.ComputerTurnAtOdawara(); }, AllCastles},
        RefusedCase{"a_paid_command_without_gold",
                    [](RefusedClickTest& t) {
                      t.State().Gold[1] = 0;
                      t.PlayersTurnAtKyo();
                    },
                    [](Game& g) {
                      for (Command c : {Command::Cultivate, Command::BuildTown, Command::HireSoldiers,
                                        Command::TrainTroops, Command::BuyGuns, Command::BuyRice}) {
                        g.CommandClicked(c);
                      }
                    }},
        RefusedCase{"the_acting_castle", [](RefusedClickTest& t) { t.PlayersTurnAtKyo(); },
                    [](Game& g) { g.CastleClicked(0); }},
        RefusedCase{"castles_that_are_not_neighbours",
                    [](RefusedClickTest& t) { t.PlayersTurnAtKyo(); },
                    [](Game& g) {
                      for (int k : {2, 4, 5, 6, 7, 9, 10, 11, 12, 13}) g.CastleClicked(k);
                    }},
        RefusedCase{"a_foreign_neighbour_without_soldiers",
                    [](RefusedClickTest& t) {
                      t.State().Soldiers[1] = 0;
                      t.PlayersTurnAtKyo();
                    },
                    [](Game& g) {
                      for (int k : {1, 3, 8}) g.CastleClicked(k);
                    }},
        RefusedCase{"a_foreign_neighbour_with_less_rice_than_soldiers",
                    [](RefusedClickTest& t) {
                      t.State().Soldiers[1] = 30;
                      t.State().Rice[1] = 29;
                      t.PlayersTurnAtKyo();
                    },
                    [](Game& g) {
                      for (int k : {1, 3, 8}) g.CastleClicked(k);
                    }},
        RefusedCase{"anything_after_the_end", [](RefusedClickTest& t) { t.PlayToVictory(); },
                    [](Game& g) {
                      AllCastles(g);
                      AllCommands(g);
                      CastlesOutside(g);
                      CommandsOutside(g);
                      g.ClockTicked();
                    }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.what); });

TEST(RefusedClickBeforeTheStart, NothingCanBeClickedBeforeAGameIsStarted) {
  Module1 s;
  ScriptedRandom rng;
  FakeScreen screen(s);
  Game game(s, rng, screen);
  AllCastles(game);
  AllCommands(game);
  CastlesOutside(game);
  CommandsOutside(game);
  game.ClockTicked();
  EXPECT_TRUE(SameState(s, Module1{}));
  EXPECT_TRUE(screen.events.empty());
  EXPECT_TRUE(screen.messages.empty());
}

// The allowed buttons themselves, for comparison: the same turn at 京 with
// soldiers and rice offers every command and the three foreign neighbours.
TEST_F(RefusedClickTest, ThePlayersTurnAllowsExactlyWhatItShows) {
  PlayersTurnAtKyo();
  const orvanta::LegalMoves legal = game.Legal();
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(legal.commands[k]) << k;
  for (int p = 1; p <= 14; ++p) {
    EXPECT_EQ(legal.castles[p], p == 2 || p == 4 || p == 9) << p;
    EXPECT_EQ(screen.castleEnabled[p], std::optional<bool>(legal.castles[p])) << p;
  }
}

// While the player's own attack runs, its buttons are still shown enabled
// behind the modal boxes; a click that gets through anyway (from a box of the
// windows' own, say) must not start a second action inside the first.
TEST_F(RefusedClickTest, ClicksWhileThePlayersOwnAttackRunsAreRefused) {
  PlayersTurnAtKyo();
  int refusedInside = 0;
  auto clickInside = [&] {
    const Module1 before = s;
    const std::size_t draws = rng.Used();
    game.CommandClicked(Command::Pass);
    game.CommandClicked(Command::Cultivate);
    game.CastleClicked(1);
    game.CastleClicked(3);
    game.ClockTicked();
    EXPECT_TRUE(SameState(s, before));
    EXPECT_EQ(rng.Used(), draws);
    ++refusedInside;
  };
  screen.onMessage = [&](const std::string&) { clickInside(); };
  screen.duringBattle = clickInside;
  screen.ScriptBattle(1000, 500);  // 京 attacks 岐阜 and neither falls
  rng.Add({Province(5)});

  game.CastleClicked(1);

  EXPECT_EQ(refusedInside, 2);  // inside the announcement and inside the battle
  EXPECT_EQ(screen.battles.size(), 1u);
  EXPECT_EQ(s.Soldiers[1], 10);
  EXPECT_EQ(s.Soldiers[2], 5);
  EXPECT_EQ(s.CurrentProvince, 5);
  EXPECT_EQ(ActedCount(s), 2);
}

// Likewise inside a computer turn: its announcement and its battle.
TEST_F(RefusedClickTest, ClicksWhileAComputerTurnRunsAreRefused) {
  BeginPlay(2);
  rng.Add({Province(9)});
  rules.NextTurn();
  int refusedInside = 0;
  auto clickInside = [&] {
    const Module1 before = s;
    AllCommands(game);
    AllCastles(game);
    EXPECT_TRUE(SameState(s, before));
    ++refusedInside;
  };
  screen.onMessage = [&](const std::string&) { clickInside(); };
  screen.duringBattle = clickInside;
  screen.ScriptBattle(4000, 500);
  // 姫路 (45 soldiers) attacks its weak foreign neighbour 京 (10).
  rng.Add({Choice(1), 0.99, Slot(2), Province(3)});

  game.ClockTicked();

  EXPECT_EQ(refusedInside, 2);
  EXPECT_EQ(s.CurrentProvince, 3);
  EXPECT_EQ(rng.Used(), 5u);
}

}  // namespace
}  // namespace orvanta_test
