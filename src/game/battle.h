#pragma once
// The arithmetic of one battle between CurrentProvince (attacker) and
// TargetProvince (defender), whose Soldiers hold battle strengths (x100)
// while it runs. The battle window paces the rounds; the simulator runs them
// back to back.

namespace orvanta {

struct Module1;
class Random;

class Battle {
 public:
  Battle(Module1& state, Random& random);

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

  // Damage dealt with random fraction r by a side of the given ability, guns
  // and training: Int(r * (ability * 6 + guns / 3 + training / 5)).
  static int Damage(double r, int ability, int guns, int training);

 private:
  Module1& state_;
  Random& random_;
  int roundCount_ = 0;
  int roundLimit_ = 0;
};

// Opens a battle and fights rounds until it stops, with no delay.
void FightBattleAtOnce(Module1& state, Random& random);

}  // namespace orvanta
