// Entry points from the main window, the choice of the house and NextTurn.

#include "game.h"
#include "module1.h"
#include "random.h"
#include "screen.h"
#include "texts.h"

namespace orvanta {

Game::Game(Module1& state, Random& random, Screen& screen)
    : state_(state), random_(random), screen_(screen) {}

void Game::CastleClicked(int k) {
  if (TurnRunning() || over_) return;
  TurnScope scope(*this);
  if (state_.GameStarted == 0) {
    ChooseHouse(k);
  } else {
    PlayerCampaign(k);
  }
}

void Game::CommandClicked(int k) {
  if (TurnRunning() || over_) return;
  TurnScope scope(*this);
  switch (k) {
    case 0: Cultivate(); break;
    case 1: BuildTown(); break;
    case 2: HireSoldiers(); break;
    case 3: TrainTroops(); break;
    case 4: BuyGuns(); break;
    case 5: BuyRice(); break;
    case 6: InspectDomain(); break;
    default: break;  // 7: pass
  }
  screen_.RefreshStatus();
  NextTurn();
}

void Game::ClockTicked() {
  // Qt timers keep firing inside modal boxes and the battle window: a tick
  // that arrives while a turn runs must not start another one, and each
  // NextTurn that hands the turn to the computer allows exactly one turn.
  if (TurnRunning() || over_ || !computerTurnPending_) return;
  TurnScope scope(*this);
  computerTurnPending_ = false;
  ComputerTurn();
}

void Game::ChooseHouse(int k) {
  Module1& s = state_;
  s.PlayerDaimyo = static_cast<std::uint8_t>(k + 1);
  screen_.ShowMessage(U"あなたは" + s.DaimyoName[s.PlayerDaimyo] + U"となって天下をめざして下さい");
  s.GameStarted = 1;
  NextTurn();
}

void Game::NextTurn() {
  Module1& s = state_;
  screen_.RefreshMap();
  AdvanceCalendar();

  // Start at a random province and take the first one at or after it, wrapping
  // from 14 to 1, that has not acted this season. A province that follows a
  // run of acted ones is therefore picked more often.
  int p = Int(random_.Next() * kProvinceCount + 1);
  while (s.Acted[p] == 1) {
    ++p;
    if (p == kProvinceCount + 1) p = 1;
  }
  s.CurrentProvince = static_cast<std::uint8_t>(p);
  s.Acted[p] = 1;
  s.ActingDaimyo = static_cast<std::uint8_t>(s.Owner[p]);

  screen_.SetTurnCaption(screen_.CastleName(p) + U" " + s.DaimyoName[s.ActingDaimyo] + U"の戦略");
  for (int i = 1; i <= kProvinceCount; ++i) {
    screen_.SetCastleEnabled(i, false);
    screen_.SetCastleColour(i, CastleColour::ButtonFace);
  }
  screen_.SetCastleColour(p, CastleColour::Red);

  if (s.ActingDaimyo != s.PlayerDaimyo) {
    computerTurnPending_ = true;
    screen_.SetComputerClock(true);
    for (int k = 0; k <= 7; ++k) screen_.SetCommandEnabled(k, false);
    return;
  }

  computerTurnPending_ = false;
  screen_.SetComputerClock(false);
  screen_.RefreshStatus();
  for (int k = 0; k <= 7; ++k) screen_.SetCommandEnabled(k, s.Gold[p] > 0 || k >= 6);
  const bool canAttack = s.Soldiers[p] > 0 && s.Rice[p] >= s.Soldiers[p];
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const int n = s.Neighbor[slot][p];
    if (n == 0) continue;
    screen_.SetCastleEnabled(n, s.Owner[n] == s.ActingDaimyo || canAttack);
  }
}

}  // namespace orvanta
