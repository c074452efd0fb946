// How a coordinate the program passes becomes a pixel position.
#pragma once

#include <algorithm>

#include "platform/number_text.h"

namespace platform {

// Rounded to nearest (ties to even) and clamped to +-32768, so adding a view's
// offset cannot overflow and a wild value stays a bounded amount of work.
inline constexpr int kFarCoordinate = 1 << 15;
inline int ClampedCoord(double v) {
  return std::clamp(RoundToInt(v), -kFarCoordinate, kFarCoordinate);
}

}  // namespace platform
