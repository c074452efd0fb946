// The dancing figure beside the Canvas and the screen saver.
#pragma once

#include <array>
#include <cstddef>

#include "core/state.h"
#include "platform/machine.h"

namespace core {

using platform::Machine;

// Where the six poses stand in DFP.PIC's picture, as (x1, y1)-(x2, y2).
struct FoolFrameRect {
  int x1, y1, x2, y2;
};
inline constexpr std::array<FoolFrameRect, 6> kFoolFrameRects = {{
    {1, 1, 61, 81},
    {65, 1, 125, 81},
    {137, 1, 197, 81},
    {210, 1, 269, 81},
    {1, 84, 59, 164},
    {74, 84, 133, 164},
}};

// Byte offset of frame k (1..6) in FoolFrames.
inline constexpr size_t FoolFrameOffset(int k) {
  return static_cast<size_t>(k - 1) * 3000;
}

void FoolToggle(Machine& m, State& s);
void FoolStep(Machine& m, State& s);
// Returns after a key, which it consumes.
void ScreenSaver(Machine& m, State& s);

}  // namespace core
