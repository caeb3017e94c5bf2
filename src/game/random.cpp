#include "random.h"

#include <chrono>
#include <cmath>
#include <string>

namespace orvanta {

int Int(double value) { return static_cast<int>(std::floor(value)); }

double EngineRandom::Next() {
  // The top 53 bits of a 64-bit draw give every double in [0, 1) on a
  // uniform grid, never 1.0.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::uint64_t ClockSeed() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(now.count());
}

void EngineRandom::SeedFromClock() { engine_.seed(ClockSeed()); }

double ScriptedRandom::Next() {
  if (next_ >= draws_.size()) {
    throw ScriptExhausted("scripted random source ran out after " +
                          std::to_string(draws_.size()) + " draws");
  }
  return draws_[next_++];
}

}  // namespace orvanta
