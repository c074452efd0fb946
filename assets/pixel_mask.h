// A 320 x 200 set of pixels. Shapes are first rendered into masks so that effects
// such as outlines, shadows and bevels can be worked out before anything is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace assets {

class PixelMask {
 public:
  PixelMask() : bits_(platform::kWidth * platform::kHeight, 0) {}

  static bool OnScreen(int x, int y) {
    return x >= 0 && y >= 0 && x < platform::kWidth && y < platform::kHeight;
  }
  bool Has(int x, int y) const { return OnScreen(x, y) && bits_[Index(x, y)] != 0; }
  void Set(int x, int y, bool on = true) {
    if (OnScreen(x, y)) bits_[Index(x, y)] = on ? 1 : 0;
  }

  // True when (x, y) is outside the mask but touches it (eight neighbours).
  bool Borders(int x, int y) const {
    if (Has(x, y)) return false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (Has(x + dx, y + dy)) return true;
      }
    }
    return false;
  }

  // The mask moved by (dx, dy).
  PixelMask Shifted(int dx, int dy) const {
    PixelMask out;
    for (int y = 0; y < platform::kHeight; ++y) {
      for (int x = 0; x < platform::kWidth; ++x) {
        if (Has(x, y)) out.Set(x + dx, y + dy);
      }
    }
    return out;
  }

  void Add(const PixelMask& other) {
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] |= other.bits_[i];
  }

 private:
  static size_t Index(int x, int y) { return static_cast<size_t>(y) * platform::kWidth + x; }
  std::vector<uint8_t> bits_;
};

}  // namespace assets
