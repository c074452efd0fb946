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
    state_ = (state_ * 16598013u + 12820163u) & 0xFFFFFF;
    return static_cast<float>(state_) / 16777216.0f;
  }

 private:
  uint32_t state_ = 0x50000;
};

}  // namespace platform
