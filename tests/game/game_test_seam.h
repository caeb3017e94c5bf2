#pragma once
// The tests' way to the single operations of the rules, which the game keeps
// private: the windows reach the game only through its entry points.

#include "game.h"

namespace orvanta {

class GameTestSeam {
 public:
  explicit GameTestSeam(Game& game) : game_(game) {}

  void NextTurn() { game_.NextTurn(); }
  void AdvanceCalendar() { game_.AdvanceCalendar(); }
  void SucceedDaimyo(int daimyo) { game_.SucceedDaimyo(daimyo); }

  void Cultivate() { game_.Cultivate(); }
  void BuildTown() { game_.BuildTown(); }
  void HireSoldiers() { game_.HireSoldiers(); }
  void TrainTroops() { game_.TrainTroops(); }
  void BuyGuns() { game_.BuyGuns(); }
  void BuyRice() { game_.BuyRice(); }
  void InspectDomain() { game_.InspectDomain(); }
  void ClampProvince() { game_.ClampProvince(); }

  void ComputerTurn() { game_.ComputerTurn(); }
  int ChooseComputerAction() { return game_.ChooseComputerAction(); }
  void RunComputerAction(int choice) { game_.RunComputerAction(choice); }
  void ChooseCampaign() { game_.ChooseCampaign(); }

  void LaunchAttack() { game_.LaunchAttack(); }
  void TransferForces() { game_.TransferForces(); }
  void OccupyProvince() { game_.OccupyProvince(); }

  void ShowDefeat() { game_.ShowDefeat(); }
  void ShowVictory() { game_.ShowVictory(); }

 private:
  Game& game_;
};

}  // namespace orvanta
