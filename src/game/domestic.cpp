// The domestic actions a province spends its turn on, and the cap rule.

#include "game.h"
#include "module1.h"
#include "random.h"

namespace orvanta {

// Pass changes nothing, so the turn is spent without any value or gold moving.
void Game::RunCommand(Command command) {
  switch (command) {
    case Command::Cultivate: Cultivate(); break;
    case Command::BuildTown: BuildTown(); break;
    case Command::HireSoldiers: HireSoldiers(); break;
    case Command::TrainTroops: TrainTroops(); break;
    case Command::BuyGuns: BuyGuns(); break;
    case Command::BuyRice: BuyRice(); break;
    case Command::InspectDomain: InspectDomain(); break;
    case Command::Pass: break;
  }
}

void Game::PaidAction(std::int16_t& value) {
  Module1& s = state_;
  // With ability 5 and r = 0.5 the increment is Int(4.5) = 4; it is always at least 2 when r is
  // not negative.
  const int increment = Int(random_.Next() * s.Ability[s.ActingDaimyo] + 2);
  value = static_cast<std::int16_t>(value + increment);
  // Caps every value of the province, not only the one just raised.
  ClampProvince();
  // Charged after the cap, in full even when the cap swallowed the increment.
  s.Gold[s.CurrentProvince] = static_cast<std::int16_t>(s.Gold[s.CurrentProvince] - 1);
}

void Game::Cultivate() { PaidAction(state_.Kokudaka[state_.CurrentProvince]); }
void Game::BuildTown() { PaidAction(state_.Town[state_.CurrentProvince]); }
void Game::HireSoldiers() { PaidAction(state_.Soldiers[state_.CurrentProvince]); }
void Game::TrainTroops() { PaidAction(state_.Training[state_.CurrentProvince]); }
void Game::BuyGuns() { PaidAction(state_.Guns[state_.CurrentProvince]); }
void Game::BuyRice() { PaidAction(state_.Rice[state_.CurrentProvince]); }

// Free of gold: raises kokudaka, town and training by 2 each, then caps them.
void Game::InspectDomain() {
  Module1& s = state_;
  const int p = s.CurrentProvince;
  s.Kokudaka[p] = static_cast<std::int16_t>(s.Kokudaka[p] + 2);
  s.Town[p] = static_cast<std::int16_t>(s.Town[p] + 2);
  s.Training[p] = static_cast<std::int16_t>(s.Training[p] + 2);
  ClampProvince();
}

// Caps only from above; a value below zero is left as it is. Rice uses the store cap, the other
// four the value cap, and gold is not capped here.
void Game::ClampProvince() {
  Module1& s = state_;
  const int p = s.CurrentProvince;
  auto cap = [](std::int16_t& value, std::int16_t limit) {
    if (value > limit) value = limit;
  };
  cap(s.Kokudaka[p], kValueCap);
  cap(s.Town[p], kValueCap);
  cap(s.Soldiers[p], kValueCap);
  cap(s.Training[p], kValueCap);
  cap(s.Guns[p], kValueCap);
  cap(s.Rice[p], kStoreCap);
}

}  // namespace orvanta
