#include "engine/StableRandom.h"

std::uint64_t StableRandom::next() {
  std::uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t StableRandom::below(std::uint64_t bound) {
  if (bound == 0) return 0;
  // Draws at or above the largest multiple of `bound` would favour the low
  // values; they are thrown away and drawn again.
  const std::uint64_t limit = (~std::uint64_t(0) / bound) * bound;
  std::uint64_t x = next();
  while (x >= limit) x = next();
  return x % bound;
}

std::int64_t StableRandom::range(std::int64_t lo, std::int64_t hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = std::uint64_t(hi) - std::uint64_t(lo);
  if (span == ~std::uint64_t(0)) return std::int64_t(next());
  return std::int64_t(std::uint64_t(lo) + below(span + 1));
}

double StableRandom::unit() { return double(next() >> 11) * 0x1.0p-53; }

double StableRandom::real(double lo, double hi) { return lo + (hi - lo) * unit(); }
