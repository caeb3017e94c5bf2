#include "game_runner.h"

#include <optional>

#include "game.h"
#include "headless_screen.h"
#include "module1.h"
#include "promise_checker.h"
#include "players.h"
#include "random.h"

namespace orvanta {
namespace {

constexpr int kCommandCount = 8;
constexpr int kInspectCommand = 6;  // the free action, always offered
constexpr int kPassCommand = 7;

// Seasons from summer 1582 up to and including the given one: a year turns
// in spring, so its seasons run spring, summer, autumn, winter.
int SeasonsSinceOpening(int year, int season) {
  const int placeInYear = (season + 1) % 4;  // spring 0, summer 1, autumn 2, winter 3
  return (year - 1582) * 4 + placeInYear;
}

bool IsNeighbour(const Module1& s, int province, int other) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (s.Neighbor[slot][province] == other) return true;
  }
  return false;
}

// What the hand-over of a turn promises on the screen: the acting castle is
// the one red castle; a computer turn runs the clock and offers no button; a
// turn of the player stops the clock and offers exactly what the rules allow.
void CheckHandOver(const Module1& s, const Game& game, const HeadlessScreen& screen,
                   std::vector<std::string>& broken) {
  const int p = s.CurrentProvince;
  for (int i = 1; i <= kProvinceCount; ++i) {
    if (screen.CastleRed(i) != (i == p)) {
      broken.push_back("castle " + std::to_string(i) + (screen.CastleRed(i) ? " is" : " is not") +
                       " red while province " + std::to_string(p) + " acts");
    }
  }
  const bool computerTurn = s.ActingDaimyo != s.PlayerDaimyo;
  if (game.ComputerTurnPending() != computerTurn || screen.ClockRunning() != computerTurn) {
    broken.push_back(std::string(computerTurn ? "computer" : "player's") +
                     " turn with the computer's turn " +
                     (game.ComputerTurnPending() ? "pending" : "not pending") +
                     " and the clock " + (screen.ClockRunning() ? "running" : "stopped"));
  }
  for (int k = 0; k < kCommandCount; ++k) {
    const bool expected = !computerTurn && (s.Gold[p] > 0 || k >= kInspectCommand);
    if (screen.CommandEnabled(k) != expected) {
      broken.push_back("command " + std::to_string(k) +
                       (expected ? " is disabled" : " is enabled") + " with Gold(" +
                       std::to_string(p) + ") " + std::to_string(s.Gold[p]));
    }
  }
  const bool canAttack = s.Soldiers[p] > 0 && s.Rice[p] >= s.Soldiers[p];
  for (int i = 1; i <= kProvinceCount; ++i) {
    const bool expected = !computerTurn && IsNeighbour(s, p, i) &&
                          (s.Owner[i] == s.ActingDaimyo || canAttack);
    if (screen.CastleEnabled(i) != expected) {
      broken.push_back("castle " + std::to_string(i) +
                       (expected ? " is disabled" : " is enabled") + " on the turn of province " +
                       std::to_string(p));
    }
  }
}

// The end screen shows victory exactly when the player holds all fourteen
// provinces and defeat exactly when he holds none; then the program ends.
void CheckEnding(const Module1& s, const Game& game, const HeadlessScreen& screen,
                 std::vector<std::string>& broken) {
  const int held = ProvincesHeldBy(s, s.PlayerDaimyo);
  const auto outcome = screen.ShownOutcome();
  if (!outcome || !screen.ProgramEnded() || !game.Over()) {
    broken.push_back("the game ended without end screen and end of program");
  } else if ((*outcome == Outcome::Victory) != (held == kProvinceCount) ||
             (*outcome == Outcome::Defeat) != (held == 0)) {
    broken.push_back(std::string(*outcome == Outcome::Victory ? "victory" : "defeat") +
                     " shown with the player holding " + std::to_string(held) + " provinces");
  }
  if (screen.ClockRunning()) broken.push_back("the clock still runs after the end");
}

// Counts the player's move by kind, then clicks its button.
void Click(Game& game, const Button& button, PlayerMoves& moves) {
  const Module1& s = game.State();
  if (button.castle) {
    if (s.GameStarted == 1 && s.Owner[button.index + 1] == s.ActingDaimyo) {
      ++moves.transfers;
    } else if (s.GameStarted == 1) {
      ++moves.attacks;
    }
    game.CastleClicked(button.index);
    return;
  }
  if (button.index == kPassCommand) {
    ++moves.passes;
  } else if (button.index == kInspectCommand) {
    ++moves.inspections;
  } else {
    ++moves.paidActions;
  }
  game.CommandClicked(button.index);
}

}  // namespace

std::uint64_t GameSeed(std::uint64_t runSeed, std::uint64_t index) {
  // SplitMix64 over the pair, so neighbouring indices give unrelated seeds.
  std::uint64_t z = runSeed * 0x9E3779B97F4A7C15ULL + index + 0x632BE59BD9B4E019ULL;
  for (int round = 0; round < 2; ++round) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
  }
  return z;
}

double LengthInYears(const GameResult& result) { return result.seasons / 4.0; }

GameResult PlayGame(std::uint64_t seed, long long maxTurns, PlayerKind player) {
  GameResult result;
  result.seed = seed;

  Module1 state;
  SetUpScenario(state);
  EngineRandom random(seed);
  HeadlessScreen screen(state, random);
  Game game(state, random, screen);
  PromiseChecker checker(state);

  auto checkTurn = [&]() {
    std::vector<std::string> broken = checker.Check(state);
    for (std::string& finding : screen.TakeFindings()) broken.push_back(std::move(finding));
    if (screen.ProgramEnded()) {
      CheckEnding(state, game, screen, broken);
    } else {
      CheckHandOver(state, game, screen, broken);
    }
    if (broken.empty()) return true;
    result.end = GameEnd::BrokenPromise;
    result.brokenAtTurn = result.turns;
    result.brokenPromises = std::move(broken);
    return false;
  };

  auto noButton = [&](const char* what) {
    result.end = GameEnd::BrokenPromise;
    result.brokenAtTurn = result.turns;
    result.brokenPromises = {what};
    return false;
  };

  // The choice of the house: a click on any of the fourteen castles.
  const std::optional<Button> house = ChooseClick(player, state, screen, random);
  if (house) Click(game, *house, result.playerMoves);
  bool going = house ? checkTurn() : noButton("no castle offered for the choice of the house");
  result.house = state.PlayerDaimyo;
  while (going && !screen.ProgramEnded() && result.turns < maxTurns) {
    if (game.ComputerTurnPending()) {
      game.ClockTicked();
    } else if (const std::optional<Button> button = ChooseClick(player, state, screen, random)) {
      Click(game, *button, result.playerMoves);
    } else {
      noButton("the player's turn offers no button to click");
      break;
    }
    ++result.turns;
    going = checkTurn();
  }

  if (result.end != GameEnd::BrokenPromise && screen.ShownOutcome()) {
    result.end = *screen.ShownOutcome() == Outcome::Victory ? GameEnd::Victory : GameEnd::Defeat;
  }
  result.year = state.Year;
  result.season = state.Season;
  result.seasons = SeasonsSinceOpening(state.Year, state.Season);
  result.messages = screen.MessageCount();
  result.battles = screen.BattleCount();
  return result;
}

}  // namespace orvanta
