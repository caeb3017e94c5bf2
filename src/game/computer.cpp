// The computer's play of a province: a random choice corrected by a fixed
// chain of overrides, then the chosen action.

#include "game.h"
#include "module1.h"
#include "random.h"

namespace orvanta {

void Game::ComputerTurn() {
  RunComputerAction(ChooseComputerAction());
  if (over_) return;  // the attack ended the game
  NextTurn();
}

int Game::ChooseComputerAction() {
  const Module1& s = state_;
  const int p = s.CurrentProvince;
  const int soldiers = s.Soldiers[p];

  int choice = Int(15 * random_.Next() + 1);
  // A neighbour with less than half our soldiers invites a campaign. An empty
  // slot reads as province 0, which never has soldiers.
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (s.Soldiers[s.Neighbor[slot][p]] * 2 < soldiers) choice = 9;
  }
  if (soldiers > 30 + 30 * random_.Next()) choice = 9;
  if (choice > 14) choice = 9;
  if (choice == 9 && s.Rice[p] < soldiers) choice = 6 + Int(2 * random_.Next());
  if (soldiers < 15 + s.Ability[s.ActingDaimyo]) choice = 3;
  if (choice == 3 && soldiers > s.Kokudaka[p]) choice = 1;
  if (s.Gold[p] < 1) choice = 1;
  return choice;
}

void Game::RunComputerAction(int choice) {
  switch (choice) {
    case 1: InspectDomain(); break;
    case 2: case 11: case 14: BuildTown(); break;
    case 3: case 12: case 13: HireSoldiers(); break;
    case 4: TrainTroops(); break;
    case 5: BuyGuns(); break;
    case 6: BuyRice(); break;
    case 7: case 8: case 10: Cultivate(); break;
    case 9: ChooseCampaign(); break;
    default: break;
  }
}

void Game::ChooseCampaign() {
  Module1& s = state_;
  const int p = s.CurrentProvince;
  int slot = Int(3 * random_.Next()) + 1;
  if (s.Neighbor[slot][p] == 0) slot = 1;
  // The highest slot holding a weak province of another house wins.
  for (int i = 1; i <= kSlotCount; ++i) {
    const int n = s.Neighbor[i][p];
    if (n != 0 && s.Soldiers[n] * 2 < s.Soldiers[p] && s.Owner[n] != s.Owner[p]) slot = i;
  }
  s.TargetProvince = s.Neighbor[slot][p];
  s.DefendingDaimyo = static_cast<std::uint8_t>(s.Owner[s.TargetProvince]);
  if (s.DefendingDaimyo == s.ActingDaimyo) {
    TransferForces();
  } else {
    LaunchAttack();
  }
}

}  // namespace orvanta
