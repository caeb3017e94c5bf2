#pragma once
// The game's one source of random fractions. Every rule draws through it, so a
// test can replace it with a script and check each draw value by value.

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace orvanta {

class Random {
 public:
  virtual ~Random() = default;
  // A fresh uniform fraction in [0, 1).
  virtual double Next() = 0;
  // Seeds the source from the clock; called once when the game starts up.
  virtual void SeedFromClock() = 0;
};

// Floor of a non-negative value, the rules' Int.
int Int(double value);

// A seed read from the clock: what a game starts from when no seed is given.
std::uint64_t ClockSeed();

// Mersenne Twister source used by the game and the simulator.
class EngineRandom final : public Random {
 public:
  explicit EngineRandom(std::uint64_t seed = 0) : engine_(seed) {}
  double Next() override;
  void SeedFromClock() override;
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

 private:
  std::mt19937_64 engine_;
};

// The same engine started from a fixed seed: the seeding at the start of a
// game restarts it from that seed instead of the clock, so a whole game can
// be played again draw for draw (the simulator, tests and benchmarks).
class FixedSeedRandom final : public Random {
 public:
  explicit FixedSeedRandom(std::uint64_t seed) : seed_(seed), engine_(seed) {}
  double Next() override { return engine_.Next(); }
  void SeedFromClock() override { engine_.Seed(seed_); }

 private:
  std::uint64_t seed_;
  EngineRandom engine_;
};

// Thrown when a scripted source is asked for more draws than it was given.
class ScriptExhausted : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Hands out a fixed list of fractions in order; running past the end throws.
class ScriptedRandom final : public Random {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
  double Next() override;
  void SeedFromClock() override { ++seedings_; }

  // Appends more draws to the end of the script.
  void Add(std::initializer_list<double> draws) { draws_.insert(draws_.end(), draws); }
  std::size_t Used() const { return next_; }
  std::size_t Remaining() const { return draws_.size() - next_; }
  int Seedings() const { return seedings_; }

 private:
  std::vector<double> draws_;
  std::size_t next_ = 0;
  int seedings_ = 0;
};

}  // namespace orvanta
