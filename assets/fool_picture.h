// DFP.PIC: six poses of the dancing fool, each inside the rectangle the program
// cuts it from.
#pragma once

#include <array>

#include "platform/machine.h"

namespace assets {

struct FrameRect {
  int x1, y1, x2, y2;
};

inline constexpr std::array<FrameRect, 6> kFoolFrames = {{
    {1, 1, 61, 81},
    {65, 1, 125, 81},
    {137, 1, 197, 81},
    {210, 1, 269, 81},
    {1, 84, 59, 164},
    {74, 84, 133, 164},
}};

void DrawFoolPicture(platform::Machine& m);

}  // namespace assets
