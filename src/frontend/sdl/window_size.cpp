#include "frontend/sdl/window_size.h"

namespace frontend::sdl {

namespace {

// What a window manager's frame usually takes: a title bar above, thin borders
// around. A window as wide as the display loses no more than its side borders.
constexpr int kFrameWidth = 0;
constexpr int kFrameHeight = 64;

}  // namespace

WindowSize FirstWindowSize(WindowSize usable) {
  if (usable.width <= 0 || usable.height <= 0) return kLargestFirstWindow;
  WindowSize size = kSmallestWindow;
  for (int scale = 4; scale <= kLargestFirstWindow.width / 320; scale += 2) {
    const WindowSize bigger{320 * scale, 240 * scale};
    if (bigger.width + kFrameWidth > usable.width || bigger.height + kFrameHeight > usable.height) {
      break;
    }
    size = bigger;
  }
  return size;
}

}  // namespace frontend::sdl
