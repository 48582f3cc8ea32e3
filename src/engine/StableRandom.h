#pragma once

#include <cstdint>

// A seeded pseudo-random generator whose draws are the same on every machine,
// compiler and run: splitmix64 for the raw numbers, with bounded draws of our
// own (rejection, so no value is favoured). The standard library's
// distributions may differ between library versions and QRandomGenerator's
// global generator is seeded per process, so neither may pick what has to look
// alike everywhere (terrain variants, scenery, flames, the reveal order).
//
//   StableRandom rng(20250921);
//   const int pick = rng.range(0, 3);        // 0, 1, 2 or 3
//   const double jitter = rng.real(-3, 3);   // a real in [-3, 3]
class StableRandom {
public:
  explicit StableRandom(std::uint64_t seed = 0) : _state(seed) {}

  void seed(std::uint64_t seed) { _state = seed; }
  std::uint64_t state() const { return _state; }

  // The next raw 64-bit number.
  std::uint64_t next();
  // A whole number in [0, bound); 0 when bound is 0.
  std::uint64_t below(std::uint64_t bound);
  // A whole number in [lo, hi], both included; lo when hi < lo.
  std::int64_t range(std::int64_t lo, std::int64_t hi);
  // A real in [0, 1), from the top 53 bits.
  double unit();
  // A real in [lo, hi].
  double real(double lo, double hi);

private:
  std::uint64_t _state;
};
