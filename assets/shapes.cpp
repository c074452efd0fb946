/*
 * Builds polygon masks by scanline and composes thick lines and discs from the machine's line,
 * ellipse and fill calls.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace assets {

PixelMask PolygonMask(const std::vector<Vec>& corners) {
  PixelMask mask;
  for (int y = 0; y < platform::kHeight; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    std::vector<float> crossings;
    for (size_t i = 0; i < corners.size(); ++i) {
      const Vec a = corners[i];
      const Vec b = corners[(i + 1) % corners.size()];
      // Counting only one end as inside makes a corner lying on the scanline count once where an
      // outline passes through it, and skips level edges, which would divide by zero below.
      if ((a.y <= cy) == (b.y <= cy)) continue;
      crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Crossings at 2.0 and 5.0 give pixels 2 to 4, whose centres are 2.5 to 4.5.
      const int from = static_cast<int>(std::ceil(crossings[i] - 0.5f));
      const int to = static_cast<int>(std::floor(crossings[i + 1] - 0.5f));
      for (int x = from; x <= to; ++x) mask.Set(x, y);
    }
  }
  return mask;
}

void ThickLine(platform::Machine& m, Vec a, Vec b, int colour, int width) {
  static constexpr int kOffsets[][2] = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  // Width 2 adds strokes to the right and below; width 3 adds left and above as well.
  const int strokes = width <= 1 ? 1 : (width == 2 ? 3 : 5);
  for (int i = 0; i < strokes; ++i) {
    const float dx = static_cast<float>(kOffsets[i][0]);
    const float dy = static_cast<float>(kOffsets[i][1]);
    m.DrawLine(std::round(a.x) + dx, std::round(a.y) + dy, std::round(b.x) + dx,
               std::round(b.y) + dy, colour);
  }
}

void FilledEllipse(platform::Machine& m, Vec centre, float radius, int colour) {
  const float x = std::round(centre.x);
  const float y = std::round(centre.y);
  m.DrawEllipse(x, y, radius, colour);
  // The outline just drawn is the fill's border, so both calls must use the same colour and
  // rounded centre.
  m.FloodFill(x, y, colour, colour);
}

}  // namespace assets
