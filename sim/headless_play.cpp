/*
 * Plays one game with no windows, driving Game the way the main window does: start it, click a
 * castle to choose the house, then tick the clock on each computer turn and click a Player's
 * choice on each turn of the player. Every click goes through Click, which tells the observer
 * before routing it to the castle or the command handler. AfterTurn is asked after the choice of
 * the house and after each turn, and the reason the loop ended goes into the PlayRecord.
 */
#include "headless_play.h"

#include <optional>

namespace orvanta {

// These texts complete sentences in findings, such as "a click on castle 3 in a message box".
const char* WaitingPointName(WaitingPoint point) {
  switch (point) {
    case WaitingPoint::BeforeStart: return "before the start";
    case WaitingPoint::ChoosingHouse: return "before the choice of the house";
    case WaitingPoint::ComputerTurn: return "in a computer turn";
    case WaitingPoint::PlayersTurn: return "in a turn of the player";
    case WaitingPoint::Message: return "in a message box";
    case WaitingPoint::BattleRound: return "between battle rounds";
    case WaitingPoint::BattleClosing: return "in the battle's closing pause";
    case WaitingPoint::EndScreen: return "in the end screen";
    case WaitingPoint::AfterEnd: return "after the end";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

namespace {

// A castle button's index goes straight to CastleClicked, while a command button's index is first
// mapped to a Command by CommandAt.
void Click(Game& game, const Button& button, PlayObserver& observer) {
  observer.BeforeMove(button);
  if (button.castle) {
    game.CastleClicked(button.index);
  } else {
    game.CommandClicked(CommandAt(button.index));
  }
}

}  // namespace

const Module1& OpeningPosition() {
  // The lambda runs SetUpScenario once, on the first call, and every later call returns the same
  // object.
  static const Module1 opening = [] {
    Module1 state;
    SetUpScenario(state);
    return state;
  }();
  return opening;
}

PlayRecord PlayHeadless(Game& game, Random& random, Player& player, const PlaySettings& settings,
                        PlayObserver& observer) {
  PlayRecord record;
  observer.Waiting(WaitingPoint::BeforeStart);
  game.StartNewGame();
  observer.Waiting(WaitingPoint::ChoosingHouse);
  Click(game, ChooseHouse(settings.house, random), observer);
  bool going = observer.AfterTurn();
  // Ticks and clicks both count as turns, so with maxTurns 3 a game can stop after two ticks and
  // one click.
  while (going && !game.Over() && record.turns < settings.maxTurns) {
    if (game.ComputerTurnPending()) {
      observer.Waiting(WaitingPoint::ComputerTurn);
      game.ClockTicked();
    } else {
      observer.Waiting(WaitingPoint::PlayersTurn);
      const std::optional<Button> move = player.ChooseMove(game.State(), game.Legal());
      // Returns at once: AfterEnd is not reported and the turn is not counted.
      if (!move) {
        record.stop = PlayStop::NoMove;
        return record;
      }
      Click(game, *move, observer);
    }
    ++record.turns;
    going = observer.AfterTurn();
  }
  // A stop asked for by the observer wins even when that same turn ended the game.
  if (!going) {
    record.stop = PlayStop::Stopped;
  } else if (game.Over()) {
    observer.Waiting(WaitingPoint::AfterEnd);
    record.stop = PlayStop::Ended;
  } else {
    record.stop = PlayStop::TurnLimit;
  }
  return record;
}

}  // namespace orvanta
