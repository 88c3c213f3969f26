#pragma once
// The one seeded source of random choices, the same on every platform for the same seed.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);
  // A whole number in [lo, hi); lo when the range is empty.
  int range(int lo, int hi);
  // A number in [lo, hi].
  float range(float lo, float hi);
  float value();  // [0, 1]
  std::uint32_t next();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace engine
