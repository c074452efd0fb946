// Display lettering: a face filled with a dithered colour run, an extruded side, a
// dark outline around both and a bright top edge, the look of a hand-drawn logo.
#pragma once

#include <vector>

#include "dither.h"
#include "pixel_mask.h"
#include "platform/machine.h"

namespace assets {

struct LetteringStyle {
  Gradient face;                 // from the top of the letters (0) to their foot (1)
  std::vector<int> sideColours;  // the extruded side, nearest step first
  int stepX = 1, stepY = 1;      // direction of the extrusion, per step
  int outline = 0;               // -1: no outline
  int topEdge = -1;              // -1: no bright top edge
};

// Draws `face` with rows `top`..`bottom` spanning the face's colour run.
void DrawLettering(platform::Machine& m, const PixelMask& face, int top, int bottom,
                   const LetteringStyle& style);

// Darkens the pixels under `mask` moved by (dx, dy) with a half-tone of `colour`,
// leaving the pixels of `mask` itself alone: a soft drop shadow.
void DrawDropShadow(platform::Machine& m, const PixelMask& mask, int dx, int dy, int colour);

}  // namespace assets
