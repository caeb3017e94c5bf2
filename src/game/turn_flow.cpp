// Entry points from the main window, the choice of the house, NextTurn, and
// which buttons the player may click.

#include "game.h"
#include "module1.h"
#include "random.h"
#include "screen.h"
#include "texts.h"

namespace orvanta {

Game::Game(Module1& state, Random& random, Screen& screen)
    : state_(state), random_(random), screen_(screen) {}

bool Game::ShowBetweenTurns(const std::function<void()>& show) {
  if (TurnRunning() || over_) return false;
  HoldingTurns(show);
  return true;
}

void Game::StartNewGame() {
  setUp_ = true;
  over_ = false;
  computerTurnPending_ = false;
  heardYear_ = heardSeason_ = 0;
  screen_.SetComputerClock(false);
  random_.SeedFromClock();
  state_ = Module1{};
  SetUpScenario(state_);
  screen_.ShowLegalMoves(Legal());
  screen_.SetTurnCaption(U"大名を選んでください。");
  RefreshMap();
}

LegalMoves Game::Legal() const {
  LegalMoves moves;
  if (!setUp_ || TurnRunning() || over_) return moves;
  if (state_.GameStarted == 0) {
    for (int p = 1; p <= kProvinceCount; ++p) moves.castles[p] = true;
    return moves;
  }
  if (computerTurnPending_) return moves;
  return PlayersTurnMoves();
}

LegalMoves Game::PlayersTurnMoves() const {
  const Module1& s = state_;
  const int p = s.CurrentProvince;
  LegalMoves moves;
  if (s.ActingDaimyo != s.PlayerDaimyo) return moves;
  // The paid actions need gold; inspecting the domain and passing are free.
  for (int k = 0; k < kCommandCount; ++k) {
    moves.commands[k] = s.Gold[p] > 0 || !IsPaid(CommandAt(k));
  }
  // A neighbour of the same house can always be reinforced; a foreign one can
  // be attacked only with soldiers and at least as much rice as soldiers.
  const bool canAttack = s.Soldiers[p] > 0 && s.Rice[p] >= s.Soldiers[p];
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const int n = s.Neighbor[slot][p];
    if (n != 0) moves.castles[n] = s.Owner[n] == s.ActingDaimyo || canAttack;
  }
  return moves;
}

void Game::CastleClicked(int k) {
  if (k < 0 || k >= kProvinceCount || !Legal().castles[k + 1]) return;
  TurnScope scope(*this);
  if (state_.GameStarted == 0) {
    ChooseHouse(k);
  } else {
    PlayerCampaign(k);
  }
}

void Game::CommandClicked(Command command) {
  const int k = CommandIndex(command);
  if (k < 0 || k >= kCommandCount || !Legal().commands[k]) return;
  TurnScope scope(*this);
  RunCommand(command);
  RefreshStatus();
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
  RefreshMap();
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

  const std::u32string caption = std::u32string(CastleName(p)) + U" " + s.DaimyoName[s.ActingDaimyo] + U"の戦略";
  screen_.SetTurnCaption(caption);
  screen_.ShowActingCastle(p);

  if (s.ActingDaimyo != s.PlayerDaimyo) {
    computerTurnPending_ = true;
    screen_.SetComputerClock(true);
    screen_.ShowLegalMoves(LegalMoves{});
    return;
  }

  computerTurnPending_ = false;
  screen_.SetComputerClock(false);
  RefreshStatus();
  screen_.ShowLegalMoves(PlayersTurnMoves());
  AnnouncePlayersTurn(caption);
}

void Game::AnnouncePlayersTurn(const std::u32string& caption) {
  const Module1& s = state_;
  std::u32string text = caption;
  if (s.Year != heardYear_ || s.Season != heardSeason_) {
    text = DecimalText(s.Year) + U"年 " + SeasonText(s.Season) + U"、" + caption;
  }
  heardYear_ = s.Year;
  heardSeason_ = s.Season;
  screen_.AnnounceTurn(text);
}

void Game::RefreshMap() { screen_.RefreshMap(MapViewOf(state_)); }

void Game::RefreshStatus() { screen_.RefreshStatus(StatusViewOf(state_)); }

}  // namespace orvanta
