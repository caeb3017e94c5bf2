// Reinforcing a neighbour of the same house, attacking a foreign one, and the
// conquest that follows a won battle.

#include <algorithm>

#include "battle.h"
#include "game.h"
#include "module1.h"
#include "random.h"
#include "screen.h"
#include "texts.h"

namespace orvanta {

namespace {

// While a battle runs, the Soldiers of both sides hold battle strengths:
// kBattleScale times the troops before it, and back to whole troops, rounded
// down, after.
void ToBattleStrengths(Module1& s) {
  s.Soldiers[s.CurrentProvince] = static_cast<std::int16_t>(kBattleScale * s.Soldiers[s.CurrentProvince]);
  s.Soldiers[s.TargetProvince] = static_cast<std::int16_t>(kBattleScale * s.Soldiers[s.TargetProvince]);
}

void ToTroopStrengths(Module1& s) {
  s.Soldiers[s.CurrentProvince] =
      static_cast<std::int16_t>(Int(s.Soldiers[s.CurrentProvince] / double{kBattleScale}));
  s.Soldiers[s.TargetProvince] =
      static_cast<std::int16_t>(Int(s.Soldiers[s.TargetProvince] / double{kBattleScale}));
}

}  // namespace

void Game::PlayerCampaign(int k) {
  Module1& s = state_;
  s.TargetProvince = static_cast<std::uint8_t>(k + 1);
  s.DefendingDaimyo = static_cast<std::uint8_t>(s.Owner[s.TargetProvince]);
  if (s.DefendingDaimyo == s.ActingDaimyo) {
    TransferForces();
  } else {
    LaunchAttack();
    if (over_) return;
  }
  RefreshStatus();
  NextTurn();
}

void Game::LaunchAttack() {
  Module1& s = state_;
  const int from = s.CurrentProvince;
  const int to = s.TargetProvince;
  screen_.ShowMessage(s.DaimyoName[s.ActingDaimyo] + U" が " + std::u32string(CastleName(to)) +
                      U" に攻め込みました");

  Battle battle(s, random_);
  // Provisions are paid before the battle, whatever its outcome.
  s.Rice[from] = static_cast<std::int16_t>(s.Rice[from] - s.Soldiers[from]);
  ToBattleStrengths(s);
  screen_.FightBattle(battle);
  const bool taken = battle.CastleFalls();
  ToTroopStrengths(s);

  if (s.Soldiers[from] == 0) return;  // failed, also when both sides fell
  if (taken) OccupyProvince();

  screen_.SetOwnerLabel(to, OwnerShortName(s, to));
  screen_.SetTroopLabel(to, DecimalText(s.Soldiers[to]));
  screen_.SetTroopLabel(from, DecimalText(s.Soldiers[from]));

  const int held = ProvincesHeldBy(s, s.PlayerDaimyo);
  if (held == 0) {
    ShowDefeat();
  } else if (held == kProvinceCount) {
    ShowVictory();
  }
}

void Game::TransferForces() {
  Module1& s = state_;
  const int from = s.CurrentProvince;
  const int to = s.TargetProvince;
  // Half of the sender's stock, but never more than fills the target to its cap.
  auto amount = [&](const Table<std::int16_t>& table, int cap) {
    return std::min(Int(table[from] / 2.0), cap - table[to]);
  };
  const int soldiers = amount(s.Soldiers, kValueCap);
  const int rice = amount(s.Rice, kStoreCap);
  const int gold = amount(s.Gold, kStoreCap);
  const int guns = amount(s.Guns, kValueCap);

  s.Soldiers[from] = static_cast<std::int16_t>(s.Soldiers[from] - soldiers);
  s.Rice[from] = static_cast<std::int16_t>(s.Rice[from] - rice);
  s.Gold[from] = static_cast<std::int16_t>(s.Gold[from] - gold);
  s.Guns[from] = static_cast<std::int16_t>(s.Guns[from] - guns);
  s.Soldiers[to] = static_cast<std::int16_t>(s.Soldiers[to] + soldiers);
  s.Rice[to] = static_cast<std::int16_t>(s.Rice[to] + rice);
  s.Gold[to] = static_cast<std::int16_t>(s.Gold[to] + gold);
  s.Guns[to] = static_cast<std::int16_t>(s.Guns[to] + guns);

  if (soldiers > 0) {
    // The arrivals mix their training in, weighted against the new total.
    const int total = s.Soldiers[to];
    s.Training[to] = static_cast<std::int16_t>(
        Int(static_cast<double>(s.Training[to] * total + s.Training[from] * soldiers) /
            (total + soldiers)));
  }
}

void Game::OccupyProvince() {
  Module1& s = state_;
  const int from = s.CurrentProvince;
  const int to = s.TargetProvince;
  auto move = [&](Table<std::int16_t>& table) {
    const int amount = Int(table[from] / 2.0);
    table[from] = static_cast<std::int16_t>(table[from] - amount);
    table[to] = static_cast<std::int16_t>(amount);
  };
  move(s.Soldiers);
  move(s.Guns);
  move(s.Rice);
  move(s.Gold);
  s.Training[to] = s.Training[from];
  s.Owner[to] = s.ActingDaimyo;
}

}  // namespace orvanta
