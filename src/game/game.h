#pragma once
// The rules of the game, working on one shared position. The windows drive it
// through the entry points (clicks and clock ticks) and it reaches the screen
// only through Screen. Operations take no arguments: they work on
// CurrentProvince, TargetProvince, ActingDaimyo and DefendingDaimyo.

#include <cstdint>
#include <string>

namespace orvanta {

struct Module1;
class Random;
class Screen;
enum class Outcome;

class Game {
 public:
  Game(Module1& state, Random& random, Screen& screen);

  Module1& State() { return state_; }
  const Module1& State() const { return state_; }

  // --- Entry points from the main window ---------------------------------
  // Click on castle button Command2(k), k = 0..13: the choice of the house
  // before play, a transfer or an attack during play.
  void CastleClicked(int k);
  // Click on command button Command1(k), k = 0..7: a domestic action or pass.
  void CommandClicked(int k);
  // Tick of the 100 ms clock: plays the pending computer turn, if any. A tick
  // that comes while a turn is still running (inside one of its modal boxes
  // or the battle) is ignored.
  void ClockTicked();
  // Runs f while holding back the computer's turns (a modal box of the
  // windows' own that is not part of a turn).
  template <typename F>
  void HoldingTurns(F&& f) {
    TurnScope scope(*this);
    f();
  }

  bool TurnRunning() const { return turnDepth_ > 0; }
  bool ComputerTurnPending() const { return computerTurnPending_; }
  bool Over() const { return over_; }

  // --- Turn flow -----------------------------------------------------------
  void ChooseHouse(int k);
  void NextTurn();

  // --- Calendar and succession ---------------------------------------------
  void AdvanceCalendar();
  void SucceedDaimyo(int daimyo);

  // --- Domestic actions on CurrentProvince ----------------------------------
  void Cultivate();
  void BuildTown();
  void HireSoldiers();
  void TrainTroops();
  void BuyGuns();
  void BuyRice();
  void InspectDomain();
  void ClampProvince();

  // --- Computer daimyo -----------------------------------------------------
  // One computer turn: choose, act, then NextTurn.
  void ComputerTurn();
  // Steps 1..8 of the computer's decision: the choice number 1..14 it acts on.
  int ChooseComputerAction();
  // Runs the action of a choice number (1..14; 9 is ChooseCampaign).
  void RunComputerAction(int choice);
  void ChooseCampaign();

  // --- Campaigns -----------------------------------------------------------
  void LaunchAttack();
  void TransferForces();
  void OccupyProvince();

  // --- End of the game -----------------------------------------------------
  void ShowDefeat();
  void ShowVictory();

 private:
  class TurnScope {
   public:
    explicit TurnScope(Game& game) : game_(game) { ++game_.turnDepth_; }
    ~TurnScope() { --game_.turnDepth_; }
    TurnScope(const TurnScope&) = delete;
    TurnScope& operator=(const TurnScope&) = delete;

   private:
    Game& game_;
  };

  void PaidAction(std::int16_t& value);
  void PlayerCampaign(int k);
  void EndGame(Outcome outcome, const std::u32string& message,
               const std::u32string& resultText);

  Module1& state_;
  Random& random_;
  Screen& screen_;
  int turnDepth_ = 0;
  bool computerTurnPending_ = false;
  bool over_ = false;
};

}  // namespace orvanta
