#pragma once
// One battle between CurrentProvince (the attacker) and TargetProvince (the
// defender), whose Soldiers hold battle strengths (100 times the troops)
// while it runs. The rules set it up and settle it; the battle window only
// paces its rounds and draws it, and the simulator runs them back to back.

#include <string>

namespace orvanta {

struct Module1;
class Random;

// The four names the battle window shows.
struct BattleNames {
  std::u32string attackerName;
  std::u32string defenderName;
  std::u32string attackerCastle;
  std::u32string defenderCastle;
};

class Battle {
 public:
  // A battle over the provinces and houses the state names now; their
  // Soldiers must already hold battle strengths.
  Battle(Module1& state, Random& random);

  const BattleNames& Names() const { return names_; }

  // Starts the battle: no rounds fought, and a round limit 15..74 drawn.
  void Open();
  // Fights one round (two draws, attacker's first; losses fall at once).
  // Returns true when the battle should stop: the round limit is passed or a
  // side has fallen to 0.
  bool FightRound();

  int RoundCount() const { return roundCount_; }
  int RoundLimit() const { return roundLimit_; }
  int AttackerStrength() const;
  int DefenderStrength() const;

  // Whether the castle falls to the attacker when the battle stops now: the
  // attacker keeps at least one troop and the defender none.
  bool CastleFalls() const;

  // What a listener hears as the window opens: each side's castle, name and
  // count, the attacker first ("姫路 羽柴秀吉 兵3500 対 京 明智光秀 兵1400").
  std::u32string OpeningText() const;
  // What a listener hears once the battle has stopped: the counts left on
  // each side and who holds the castle now.
  std::u32string ResultText() const;

  // Damage dealt with random fraction r by a side of the given ability, guns
  // and training: Int(r * (ability * 6 + guns / 3 + training / 5)).
  static int Damage(double r, int ability, int guns, int training);

 private:
  Module1& state_;
  Random& random_;
  BattleNames names_;
  int roundCount_ = 0;
  int roundLimit_ = 0;
};

// The count the battle window shows for a battle strength: rounded down to
// tens, so that it does not flicker in its last digit.
int ShownCount(int strength);

// Opens the battle and fights rounds until it stops, with no delay.
void FightToTheEnd(Battle& battle);

}  // namespace orvanta
