#include "title_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "block_font.h"
#include "dither.h"
#include "lettering.h"
#include "shapes.h"

namespace assets {
namespace {

using platform::kHeight;
using platform::kWidth;

constexpr int kHorizon = 132;
constexpr int kSunX = 160;
constexpr int kSunRadius = 64;

// A night sky falling from black through blue into a magenta dusk at the horizon.
void DrawSky(platform::Machine& m) {
  const Gradient sky({{0.0f, 0}, {0.35f, 1}, {0.8f, 5}, {1.0f, 13}});
  for (int y = 0; y < kHorizon; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      m.SetPixel(x, y, sky.ColourAt(static_cast<float>(y) / (kHorizon - 1), x, y));
    }
  }
}

void DrawStars(platform::Machine& m) {
  uint32_t seed = 2010;
  for (int i = 0; i < 70; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>((seed >> 8) % kWidth);
    seed = seed * 1103515245u + 12345u;
    const int y = static_cast<int>((seed >> 8) % 60);
    m.SetPixel(x, y, i % 5 == 0 ? 15 : (i % 2 ? 7 : 8));
  }
  // A few bright ones with a twinkle.
  for (auto [x, y] : {std::pair{38, 22}, std::pair{274, 14}, std::pair{205, 30}}) {
    m.DrawLine(x - 2, y, x + 2, y, 7);
    m.DrawLine(x, y - 2, x, y + 2, 7);
    m.SetPixel(x, y, 15);
  }
}

// Whether a row so many pixels above the horizon falls into one of the gaps that
// cut the lower half of the sun.
bool InSunBand(int aboveHorizon) {
  struct Band {
    int from, rows;
  };
  static constexpr Band kBands[] = {{4, 4}, {12, 3}, {21, 2}, {31, 1}};
  for (const Band& band : kBands) {
    if (aboveHorizon >= band.from && aboveHorizon < band.from + band.rows) return true;
  }
  return false;
}

// The setting sun, cut by dark bands that widen towards the horizon.
void DrawSun(platform::Machine& m) {
  const float ry = kSunRadius * kPixelAspect;
  const int top = kHorizon - static_cast<int>(ry);
  const Gradient sun({{0.0f, 14}, {0.4f, 14}, {0.8f, 12}, {1.0f, 12}});
  for (int y = top; y < kHorizon; ++y) {
    const float dy = static_cast<float>(kHorizon - y) / ry;
    const int half = static_cast<int>(kSunRadius * std::sqrt(std::max(0.0f, 1 - dy * dy)));
    const float t = static_cast<float>(y - top) / (kHorizon - top);
    if (InSunBand(kHorizon - y)) continue;
    for (int x = kSunX - half; x <= kSunX + half; ++x) m.SetPixel(x, y, sun.ColourAt(t, x, y));
  }
}

// Dark hills on both sides of the sun, with a lit ridge; they sink to nothing in
// the middle so the sun stays whole.
void DrawHills(platform::Machine& m) {
  for (int x = 0; x < kWidth; ++x) {
    const float u = static_cast<float>(x);
    const float side = std::fabs(u - kSunX) / kSunX;
    const float h = 30 * side * side + 3 * std::sin(u * 0.11f) + 2 * std::sin(u * 0.29f + 1) - 4;
    if (h < 1 || std::fabs(u - kSunX) < kSunRadius) continue;
    const int ridge = kHorizon - static_cast<int>(h);
    for (int y = ridge; y < kHorizon; ++y) m.SetPixel(x, y, y == ridge ? 9 : ((x + y) % 2 ? 1 : 0));
  }
}

// A haze over the far end of the floor, where the grid lines crowd together.
void DrawHaze(platform::Machine& m) {
  constexpr int kRows = 12;
  const Gradient haze({{0.0f, 13}, {0.3f, 5}, {1.0f, 0}});
  for (int y = kHorizon + 1; y <= kHorizon + kRows; ++y) {
    const float t = static_cast<float>(y - kHorizon) / kRows;
    for (int x = 0; x < kWidth; ++x) {
      if (m.GetPixel(x, y) == 0) m.SetPixel(x, y, haze.ColourAt(t, x, y));
    }
  }
}

// The floor: a glowing grid running to a vanishing point on the horizon.
void DrawGridFloor(platform::Machine& m) {
  m.FillBox(0, kHorizon, kWidth - 1, kHeight - 1, 0);
  const int depth = kHeight - 1 - kHorizon;
  for (int k = 1; k <= 9; ++k) {
    const float f = static_cast<float>(k) / 9;
    const int y = kHorizon + static_cast<int>(depth * f * f);
    m.DrawLine(0, y, kWidth - 1, y, k < 4 ? 5 : 13);
  }
  for (int i = -12; i <= 12; ++i) {
    // Where the line leaves the screen: the bottom row, or a side edge.
    float bx = kSunX + i * 34.0f;
    float by = kHeight - 1;
    if (bx < 0 || bx > kWidth - 1) {
      const float edge = bx < 0 ? 0.0f : kWidth - 1.0f;
      by = kHorizon + (by - kHorizon) * (edge - kSunX) / (bx - kSunX);
      bx = edge;
    }
    m.DrawLine(kSunX + i * 2, kHorizon, bx, by, std::abs(i) > 6 ? 5 : 13);
  }
  m.DrawLine(0, kHorizon, kWidth - 1, kHorizon, 15);
  DrawHaze(m);
}

void DrawTitleLettering(platform::Machine& m) {
  FontStyle small{.scale = 3, .penHalf = 0.6f, .gap = 1.0f, .slant = 0.1f};
  const PixelMask tha = RenderText("Tha Kolix", 26, 12, small);
  DrawLettering(
      m, tha, 12, 12 + CapHeight(small),
      {.face = Gradient({{0.0f, 15}, {0.5f, 11}, {1.0f, 9}}), .sideColours = {1, 1}, .outline = 0});

  FontStyle big{.scale = 9, .penHalf = 0.6f, .gap = 1.1f, .slant = 0.12f};
  const int x = (kWidth - TextWidth("ZUVEN", big)) / 2;
  const int top = 42;
  const PixelMask zuven = RenderText("ZUVEN", x, top, big);
  DrawLettering(m, zuven, top, top + CapHeight(big),
                {.face = Gradient({{0.0f, 15},
                                   {0.18f, 11},
                                   {0.42f, 9},
                                   {0.5f, 1},
                                   {0.5f, 5},
                                   {0.66f, 13},
                                   {0.85f, 12},
                                   {1.0f, 14}}),
                 .sideColours = {8, 8, 1, 1, 1, 0},
                 .outline = 0,
                 .topEdge = 15});

  FontStyle tail{.scale = 5, .penHalf = 0.6f, .gap = 1.0f, .slant = 0.25f};
  const int tailX = x + TextWidth("ZUVEN", big) - TextWidth("ator", tail) + 4;
  const int tailTop = top + CapHeight(big) - 4;
  const PixelMask ator = RenderText("ator", tailX, tailTop, tail);
  // Lower case starts two grid units down: the colour run spans the letters only.
  const int xHeightTop = tailTop + 2 * static_cast<int>(tail.scale);
  DrawLettering(m, ator, xHeightTop, tailTop + CapHeight(tail),
                {.face = Gradient({{0.0f, 15}, {0.3f, 13}, {1.0f, 5}}),
                 .sideColours = {5, 1, 0},
                 .outline = 0,
                 .topEdge = 15});
}

void DrawVersion(platform::Machine& m) {
  // A black plate under the text, so the floor grid stays clear of the letters.
  m.FillBox(264, 183, 311, 192, 0);
  m.SetTextColor(14, 0);
  m.PrintAt(24, 34, "v2.10", false);
}

// A thin double frame with an L-shaped bracket in each corner.
void DrawFrame(platform::Machine& m) {
  m.DrawBox(0, 0, kWidth - 1, kHeight - 1, 13);
  m.DrawBox(2, 2, kWidth - 3, kHeight - 3, 5);
  struct Corner {
    int x, y;
    const char* bracket;  // traced from the corner point, back to it
  };
  const Corner corners[] = {{4, 4, "r6 d2 l4 d4 l2 u6"},
                            {kWidth - 5, 4, "l6 d2 r4 d4 r2 u6"},
                            {4, kHeight - 5, "r6 u2 l4 u4 l2 d6"},
                            {kWidth - 5, kHeight - 5, "l6 u2 r4 u4 r2 d6"}};
  for (const Corner& c : corners) {
    m.SetPixel(c.x, c.y, 15);
    m.DrawTurtle(c.bracket);
  }
}

}  // namespace

void DrawTitlePicture(platform::Machine& m) {
  DrawSky(m);
  DrawStars(m);
  DrawSun(m);
  DrawHills(m);
  DrawGridFloor(m);
  DrawTitleLettering(m);
  DrawVersion(m);
  DrawFrame(m);
}

}  // namespace assets
