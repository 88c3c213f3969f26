/*
 * Produces a repeatable number sequence in which each draw advances one shared state, so the order
 * of calls affects every later result.
 */
#include "engine/Random.h"

namespace engine {

// PCG32: small, fast, and the same sequence everywhere for the same seed.
void Random::setSeed(std::uint64_t seed) {
  state_ = 0;
  // The increment has to be odd for the generator to reach its full period.
  inc_ = (seed << 1u) | 1u;
  next();
  state_ += seed;
  next();
}

std::uint32_t Random::next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

// hi is excluded. The draw is scaled, not reduced by a modulo: for range(0, 10), a draw of
// 2147483648 gives 5. An empty range returns lo without using up a draw.
int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<std::int64_t>((static_cast<std::uint64_t>(next()) * span) >> 32));
}

// Can return exactly 1, since the largest draws round up to the divisor as floats.
float Random::value() { return static_cast<float>(next()) / 4294967295.0f; }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace engine
