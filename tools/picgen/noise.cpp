/*
 * Hash mixes lattice coordinates and a seed into 32 bits, LatticeValue scales that into [0, 1),
 * ValueNoise blends the four values around a point, and FractalNoise averages layers of it, so
 * each result depends only on the arguments.
 */
#include "noise.h"

#include <cmath>

namespace orvanta::picgen {

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double LatticeValue(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return Hash(x, y, seed) / 4294967296.0;
}

double ValueNoise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  const double tx = x - fx, ty = y - fy;
  // Smoothstep weight, e.g. t = 0.25 gives 0.156; it is flat at the lattice lines, so the blend
  // shows no creases there.
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double top = LatticeValue(ix, iy, seed) * (1 - sx) + LatticeValue(ix + 1, iy, seed) * sx;
  const double bottom =
      LatticeValue(ix, iy + 1, seed) * (1 - sx) + LatticeValue(ix + 1, iy + 1, seed) * sx;
  return top * (1 - sy) + bottom * sy;
}

double FractalNoise(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0, weight = 1, total = 0, scale = 1;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * ValueNoise(x * scale, y * scale, seed + static_cast<std::uint32_t>(i) * 101u);
    total += weight;
    weight *= 0.5;
    scale *= 2;
  }
  // For three octaves the weights 1, 0.5 and 0.25 sum to 1.75, and dividing by that total keeps
  // the weighted mean in [0, 1).
  return sum / total;
}

}  // namespace orvanta::picgen
