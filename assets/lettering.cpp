/*
 * Paints masks in layers: outline, then side, then face, each found by comparing masks rather than
 * reading the screen back. The shadow is separate and belongs before the lettering it falls
 * behind.
 */
#include "lettering.h"

namespace assets {

using platform::kHeight;
using platform::kWidth;

void DrawLettering(platform::Machine& m, const PixelMask& face, int top, int bottom,
                   const LetteringStyle& style) {
  std::vector<PixelMask> sides;
  PixelMask whole = face;
  for (size_t step = 1; step <= style.sideColours.size(); ++step) {
    const int k = static_cast<int>(step);
    sides.push_back(face.Shifted(k * style.stepX, k * style.stepY));
    // The union of face and sides, so the outline runs around the whole extruded shape and not
    // between its steps.
    whole.Add(sides.back());
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (style.outline >= 0 && whole.Borders(x, y)) m.SetPixel(x, y, style.outline);
    }
  }
  // Farthest step first, so nearer steps cover it.
  for (size_t i = sides.size(); i-- > 0;) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (sides[i].Has(x, y) && !face.Has(x, y)) m.SetPixel(x, y, style.sideColours[i]);
      }
    }
  }
  const float span = static_cast<float>(bottom - top);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!face.Has(x, y)) continue;
      // The rows are divided by bottom - top, so the two must differ; rows outside them get the
      // end colours.
      int colour = style.face.ColourAt(static_cast<float>(y - top) / span, x, y);
      if (style.topEdge >= 0 && !face.Has(x, y - 1)) colour = style.topEdge;
      m.SetPixel(x, y, colour);
    }
  }
}

void DrawDropShadow(platform::Machine& m, const PixelMask& mask, int dx, int dy, int colour) {
  const PixelMask shadow = mask.Shifted(dx, dy);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Skipping odd x + y leaves a checkerboard through which the background shows.
      if (shadow.Has(x, y) && !mask.Has(x, y) && ((x + y) & 1) == 0) m.SetPixel(x, y, colour);
    }
  }
}

}  // namespace assets
