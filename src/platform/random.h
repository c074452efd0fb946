// RandomFraction: a 24-bit linear congruential generator of the kind PCs of the era used
// (x := x * 16598013 + 12820163 mod 2^24), so a run is repeatable from its seed.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

class Random {
 public:
  void Seed(float seed) {
    uint32_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    // Mix both halves of the float into the 24-bit state.
    state_ = ((bits >> 8) ^ (bits << 8) ^ bits) & 0xFFFFFF;
  }
  float Next() {
    state_ = (state_ * kMultiplier + kIncrement) & 0xFFFFFF;
    return Current();
  }
  // The number Next last gave.
  float Current() const { return static_cast<float>(state_) / 16777216.0f; }
  // Steps back to the number before the current one: the generator run backwards,
  // for skipping ahead over numbers whose effects are worked out afterwards.
  void Back() { state_ = ((state_ - kIncrement) * kInverse) & 0xFFFFFF; }

  bool operator==(const Random&) const = default;

 private:
  static constexpr uint32_t kMultiplier = 16598013u;
  static constexpr uint32_t kIncrement = 12820163u;
  // The multiplier's inverse modulo 2^24 (it is odd), by Newton's iteration.
  static constexpr uint32_t kInverse = [] {
    uint32_t inverse = kMultiplier;
    for (int i = 0; i < 5; ++i) inverse *= 2u - kMultiplier * inverse;
    return inverse & 0xFFFFFF;
  }();
  static_assert(((kMultiplier * kInverse) & 0xFFFFFF) == 1);

  uint32_t state_ = 0x50000;
};

}  // namespace platform
