// One battle, round by round: both sides strike at once, and a side left with
// less than one troop (a hundred soldiers, kBattleScale in battle strength) is
// wiped out.

#include "battle.h"

#include <cstdint>

#include "module1.h"
#include "random.h"
#include "texts.h"

namespace orvanta {

Battle::Battle(Module1& state, Random& random)
    : state_(state),
      random_(random),
      names_{state.DaimyoName[state.ActingDaimyo], state.DaimyoName[state.DefendingDaimyo],
             std::u32string(CastleName(state.CurrentProvince)),
             std::u32string(CastleName(state.TargetProvince))} {}

int Battle::AttackerStrength() const { return state_.Soldiers[state_.CurrentProvince]; }
int Battle::DefenderStrength() const { return state_.Soldiers[state_.TargetProvince]; }

int Battle::Damage(double r, int ability, int guns, int training) {
  return Int(r * (ability * 6 + guns / 3.0 + training / 5.0));
}

void Battle::Open() {
  roundCount_ = 0;
  roundLimit_ = Int(60 * random_.Next()) + 15;
}

bool Battle::FightRound() {
  Module1& s = state_;
  const int a = s.CurrentProvince;
  const int d = s.TargetProvince;
  // Both draws are made every round, the attacker's first, even for a side
  // that has no troops left.
  const double ra = random_.Next();
  int attackerDamage = Damage(ra, s.Ability[s.ActingDaimyo], s.Guns[a], s.Training[a]);
  const double rd = random_.Next();
  int defenderDamage = Damage(rd, s.Ability[s.DefendingDaimyo], s.Guns[d], s.Training[d]);
  if (s.Soldiers[a] < 1) attackerDamage = 0;
  if (s.Soldiers[d] < 1) defenderDamage = 0;

  s.Soldiers[a] = static_cast<std::int16_t>(s.Soldiers[a] - defenderDamage);
  s.Soldiers[d] = static_cast<std::int16_t>(s.Soldiers[d] - attackerDamage);
  if (s.Soldiers[a] < kBattleScale) s.Soldiers[a] = 0;
  if (s.Soldiers[d] < kBattleScale) s.Soldiers[d] = 0;

  ++roundCount_;
  return roundCount_ > roundLimit_ || s.Soldiers[a] == 0 || s.Soldiers[d] == 0;
}

bool Battle::CastleFalls() const {
  return AttackerStrength() >= kBattleScale && DefenderStrength() < kBattleScale;
}

std::u32string Battle::OpeningText() const {
  return names_.attackerCastle + U" " + names_.attackerName + U" 兵" + DecimalText(ShownCount(AttackerStrength())) +
         U" 対 " + names_.defenderCastle + U" " + names_.defenderName + U" 兵" +
         DecimalText(ShownCount(DefenderStrength()));
}

std::u32string Battle::ResultText() const {
  const std::u32string counts = U"残った兵、" + names_.attackerName + U" " +
                                DecimalText(ShownCount(AttackerStrength())) + U"、" + names_.defenderName + U" " +
                                DecimalText(ShownCount(DefenderStrength())) + U"。" + names_.defenderCastle + U"は";
  if (CastleFalls()) return counts + names_.attackerName + U"が攻め落としました";
  // With both sides fallen the castle stays the defender's, with no one to
  // have defended it.
  if (DefenderStrength() < kBattleScale) return counts + names_.defenderName + U"のままです";
  return counts + names_.defenderName + U"が守りました";
}

int ShownCount(int strength) { return strength / 10 * 10; }

void FightToTheEnd(Battle& battle) {
  battle.Open();
  while (!battle.FightRound()) {
  }
}

}  // namespace orvanta
