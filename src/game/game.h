#pragma once
// The rules of the game, working on one shared position. The windows drive
// it through the entry points (a new game, clicks and clock ticks) and it
// reaches the screen only through Screen. It knows at every moment which
// buttons may be clicked and refuses every other click.
//
// The operations take no arguments: they work on CurrentProvince,
// TargetProvince, ActingDaimyo and DefendingDaimyo, as their callers set them.

#include <cstdint>
#include <string>

#include "command.h"
#include "game_input.h"
#include "screen.h"

namespace orvanta {

struct Module1;
class Random;

class Game : public GameInput {
 public:
  // The rules over the shared position, the random source and the screen
  // they tell. Nothing is shown or drawn until StartNewGame, so the screen
  // may still be finishing its own set-up when the rules are built.
  Game(Module1& state, Random& random, Screen& screen);

  // --- Entry points from the main window ---------------------------------
  // Starts a game: the clock stopped, the random source seeded from the
  // clock, the prompt to choose a house, the opening position written and
  // drawn, every castle clickable and no command.
  void StartNewGame() override;
  // Click on the castle button of province k + 1, k = 0..13: the choice of
  // the house before play, a transfer or an attack during play. Refused
  // (changing nothing) unless the castle is in Legal().
  void CastleClicked(int k) override;
  // Click on a command button: a domestic action or pass. Refused (changing
  // nothing) unless the command is in Legal().
  void CommandClicked(Command command) override;
  // Tick of the 100 ms clock: plays the pending computer turn, if any. A tick
  // that comes while a turn is still running (inside one of its modal boxes
  // or the battle) is ignored.
  void ClockTicked() override;
  // Runs `show` holding back turns and clicks, unless a turn is running or
  // the game is over; returns whether it ran.
  bool ShowBetweenTurns(const std::function<void()>& show) override;
  // Runs f while holding back the computer's turns and the player's clicks
  // (a modal box of the windows' own that is not part of a turn).
  template <typename F>
  void HoldingTurns(F&& f) {
    TurnScope scope(*this);
    f();
  }

  // The buttons the player may click now: all castles before the choice of
  // the house; on a turn of the player the commands and neighbouring castles
  // the rules allow; nothing during a computer turn, while a turn runs, or
  // after the end.
  LegalMoves Legal() const;

  bool TurnRunning() const { return turnDepth_ > 0; }
  bool ComputerTurnPending() const { return computerTurnPending_; }
  bool Over() const { return over_; }
  const Module1& State() const { return state_; }

 private:
  // Tests reach the single operations through this seam (tests/game).
  friend class GameTestSeam;

  class TurnScope {
   public:
    explicit TurnScope(Game& game) : game_(game) { ++game_.turnDepth_; }
    ~TurnScope() { --game_.turnDepth_; }
    TurnScope(const TurnScope&) = delete;
    TurnScope& operator=(const TurnScope&) = delete;

   private:
    Game& game_;
  };

  // --- Turn flow -----------------------------------------------------------
  void ChooseHouse(int k);
  void NextTurn();
  // The buttons a turn of the player offers, from the position alone.
  LegalMoves PlayersTurnMoves() const;
  void RefreshMap();
  void RefreshStatus();
  // Tells a listener that the player's province has come up: the year and
  // season first when they changed since the player's last turn.
  void AnnouncePlayersTurn(const std::u32string& caption);

  // --- Calendar and succession ---------------------------------------------
  void AdvanceCalendar();
  void SucceedDaimyo(int daimyo);

  // --- Domestic actions on CurrentProvince ----------------------------------
  void RunCommand(Command command);
  void Cultivate();
  void BuildTown();
  void HireSoldiers();
  void TrainTroops();
  void BuyGuns();
  void BuyRice();
  void InspectDomain();
  void ClampProvince();
  void PaidAction(std::int16_t& value);

  // --- Computer daimyo -----------------------------------------------------
  // One computer turn: choose, act, then NextTurn.
  void ComputerTurn();
  // Steps 1..8 of the computer's decision: the choice number 1..14 it acts on.
  int ChooseComputerAction();
  // Runs the action of a choice number (1..14; 9 is ChooseCampaign).
  void RunComputerAction(int choice);
  void ChooseCampaign();

  // --- Campaigns -----------------------------------------------------------
  void PlayerCampaign(int k);
  void LaunchAttack();
  void TransferForces();
  void OccupyProvince();

  // --- End of the game -----------------------------------------------------
  void ShowDefeat();
  void ShowVictory();
  void EndGame(Outcome outcome, const std::u32string& message,
               const std::u32string& resultText);

  Module1& state_;
  Random& random_;
  Screen& screen_;
  bool setUp_ = false;  // StartNewGame has run
  int turnDepth_ = 0;
  bool computerTurnPending_ = false;
  bool over_ = false;
  // The year and season of the player's last turn, as announced (0: none yet).
  int heardYear_ = 0;
  int heardSeason_ = 0;
};

}  // namespace orvanta
