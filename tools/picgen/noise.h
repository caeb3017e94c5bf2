// Deterministic noise for the textures of the pictures: the same inputs give
// the same values on every run and every machine.
#pragma once

#include <cstdint>

namespace orvanta::picgen {

// A well-mixed 32-bit hash of two integers and a seed.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed);

// A value in [0, 1) for a lattice point.
double LatticeValue(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Smooth value noise in [0, 1) with features about one unit across.
double ValueNoise(double x, double y, std::uint32_t seed);

// Sum of octaves of value noise, halving in size and weight, in [0, 1).
double FractalNoise(double x, double y, std::uint32_t seed, int octaves);

}  // namespace orvanta::picgen
