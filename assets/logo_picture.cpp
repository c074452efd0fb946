/*
 * Draws the emblem screen back to front: rays, sparkles, halo, shield, monogram, wordmark and the
 * line of text. The rays set every pixel of the screen, so they must come first, and each later
 * layer simply overwrites what is under it. Shapes and letters are worked out as masks and
 * coloured through dithered gradients, while the halo, sparkles and small text use the machine's
 * own primitives. The emblem's parts share one centre point, so they move together when it
 * changes.
 */
#include "logo_picture.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "block_font.h"
#include "dither.h"
#include "lettering.h"
#include "shapes.h"

namespace assets {
namespace {

using platform::kHeight;
using platform::kWidth;

constexpr float kCentreX = 160;
constexpr float kCentreY = 56;
constexpr float kPi = 3.14159265f;

// Rays fanning out from behind the emblem, fading into the dark.
void DrawRays(platform::Machine& m) {
  constexpr int kRays = 20;
  // The rays alternate between two runs: the bright one reaches black at 0.95, about 190 pixels
  // out, the dim one at 0.6, about 120.
  const Gradient bright({{0.0f, 11}, {0.15f, 9}, {0.45f, 1}, {0.95f, 0}});
  const Gradient dim({{0.0f, 9}, {0.2f, 1}, {0.6f, 0}});
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float dx = static_cast<float>(x) - kCentreX;
      // Rows are stretched to the width of a pixel, so that angles and distances are true on the
      // display and the fade looks round.
      const float dy = (static_cast<float>(y) - kCentreY) / kPixelAspect;
      const float angle = std::atan2(dy, dx) + kPi;
      // The angle runs from 0 to 2 pi; the remainder folds the upper end, which would give ray 20,
      // back onto ray 0. Straight right of the centre the angle is pi, which is ray 10, a dim one.
      const int ray = static_cast<int>(angle / (2 * kPi) * kRays) % kRays;
      const float distance = std::sqrt(dx * dx + dy * dy) / 200.0f;
      const Gradient& g = ray % 2 ? bright : dim;
      m.SetPixel(x, y, g.ColourAt(distance, x, y));
    }
  }
}

// The outline of the shield: cut-off top corners, straight sides for the upper
// part, then curving in to a point.
std::vector<Vec> ShieldCorners(float top, float bottom, float halfWidth) {
  std::vector<Vec> left;
  constexpr int kSteps = 24;
  // The sides stay vertical for the top 40 percent. For the outer shield, from 8 to 104, the curve
  // begins at 46.4.
  const float straight = top + (bottom - top) * 0.4f;
  left.push_back({kCentreX - halfWidth + 6, top});
  left.push_back({kCentreX - halfWidth, top + 6});
  for (int i = 0; i <= kSteps; ++i) {
    const float u = static_cast<float>(i) / kSteps;
    const float y = straight + (bottom - straight) * u;
    // A quarter cosine: full width at u = 0, so the curve joins the straight side without a step,
    // and practically zero at u = 1, which makes the point.
    const float w = halfWidth * std::cos(u * kPi / 2);
    left.push_back({kCentreX - w, y});
  }
  std::vector<Vec> corners = left;
  // Mirrors the left side about the centre line in reverse order, so the corners run once around
  // the shape; x = 120 becomes 200. Appending them in forward order would make the outline cross
  // itself.
  for (size_t i = left.size(); i-- > 0;) {
    corners.push_back({2 * kCentreX - left[i].x, left[i].y});
  }
  return corners;
}

// Two thin rings behind the shield, a halo.
void DrawHalo(platform::Machine& m) {
  m.DrawEllipse(kCentreX, kCentreY, 64, 9);
  m.DrawEllipse(kCentreX, kCentreY, 67, 11);
  m.DrawEllipse(kCentreX, kCentreY, 70, 9);
}

void DrawShield(platform::Machine& m) {
  const float top = 8, bottom = 104, half = 40;
  const PixelMask outer = PolygonMask(ShieldCorners(top, bottom, half));
  const PixelMask rim = PolygonMask(ShieldCorners(top + 1, bottom - 1, half - 1));
  const PixelMask field = PolygonMask(ShieldCorners(top + 5, bottom - 7, half - 5));
  // The shadow goes down first; it skips the shield's own pixels, which the loop below fills.
  DrawDropShadow(m, outer, 5, 4, 0);
  const Gradient gold({{0.0f, 15}, {0.25f, 14}, {0.8f, 6}, {1.0f, 6}});
  const Gradient fieldRed({{0.0f, 12}, {0.5f, 4}, {1.0f, 5}});
  const Gradient fieldBlue({{0.0f, 9}, {0.5f, 1}, {1.0f, 0}});
  for (int y = 0; y < kHeight; ++y) {
    const float t = (static_cast<float>(y) - top) / (bottom - top);
    for (int x = 0; x < kWidth; ++x) {
      if (!outer.Has(x, y)) continue;
      // Black remains for pixels inside the outer shape but outside the rim, giving the shield a
      // thin dark edge.
      int colour = 0;
      if (field.Has(x, y)) {
        // Quartered in red and blue.
        const bool upper = y < (top + bottom) / 2 - 6;
        const bool leftHalf = x < kCentreX;
        // Equal flags mean upper left or lower right, which are red; the other two quarters are
        // blue.
        colour = (upper == leftHalf ? fieldRed : fieldBlue).ColourAt(t, x, y);
      } else if (rim.Has(x, y)) {
        // The sideways term shifts the run by up to about 0.2 either way, so the gold is brighter
        // on the left and darker on the right, as if lit from one side.
        colour = gold.ColourAt(t + (static_cast<float>(x) - kCentreX) / 200.0f, x, y);
      }
      m.SetPixel(x, y, colour);
    }
  }
}

void DrawMonogram(platform::Machine& m) {
  FontStyle style{.scale = 6, .penHalf = 0.7f, .gap = 0, .slant = 0};
  const int width = TextWidth("K", style);
  // A width of 32 puts the letter at x = 144, centred on the shield.
  const int x = static_cast<int>(kCentreX) - width / 2;
  const int top = 26;
  const PixelMask k = RenderText("K", x, top, style);
  DrawLettering(m, k, top, top + CapHeight(style),
                {.face = Gradient({{0.0f, 15}, {0.3f, 14}, {1.0f, 6}}),
                 .sideColours = {0, 0, 0},
                 .outline = 0,
                 .topEdge = 15});
}

void DrawWordmark(platform::Machine& m) {
  FontStyle style{.scale = 7, .penHalf = 0.6f, .gap = 1.1f, .slant = 0};
  const int width = TextWidth("KOLIX", style);
  // At 199 pixels wide the word starts at x = 60. The five side colours extend it 5 pixels further
  // right and down, which the centring leaves out.
  const int x = (kWidth - width) / 2;
  const int top = 114;
  const PixelMask word = RenderText("KOLIX", x, top, style);
  DrawLettering(m, word, top, top + CapHeight(style),
                {.face = Gradient({{0.0f, 15}, {0.2f, 14}, {0.6f, 14}, {1.0f, 6}}),
                 .sideColours = {12, 4, 4, 4, 0},
                 .outline = 0,
                 .topEdge = 15});
}

// "presents", set between two thin rules.
void DrawPresents(platform::Machine& m) {
  const int row = 23;
  // The middle of text row 23, counting rows from 1 at 8 pixels each: 22 * 8 + 4 = 180.
  const int y = (row - 1) * 8 + 4;
  m.FillBox(120, y - 5, 199, y + 4, 0);
  m.SetTextColor(7, 0);
  m.PrintAt(row, 17, "presents", false);
  const Gradient rule({{0.0f, 0}, {0.5f, 1}, {1.0f, 9}});
  for (int x = 40; x < 124; ++x) {
    const float t = static_cast<float>(x - 40) / 84.0f;
    m.SetPixel(x, y, rule.ColourAt(t, x, y));
    // The mirrored rule covers x = 279 down to 196, so both rules brighten towards the word.
    m.SetPixel(kWidth - 1 - x, y, rule.ColourAt(t, x, y));
  }
}

void DrawSparkles(platform::Machine& m) {
  for (auto [x, y, size] :
       {std::array{92, 30, 3}, std::array{226, 22, 4}, std::array{244, 80, 2},
        std::array{70, 88, 2}, std::array{268, 150, 3}, std::array{52, 160, 2}}) {
    m.SetPixel(x, y, 15);
    m.DrawTurtle("c7 nu" + std::to_string(size) + " nd" + std::to_string(size) + " nl" +
                 std::to_string(size + 1) + " nr" + std::to_string(size + 1));
    // The arms are drawn in colour 7 from the centre, so the white centre is set again afterwards.
    m.SetPixel(x, y, 15);
  }
}

}  // namespace

void DrawLogoPicture(platform::Machine& m) {
  DrawRays(m);
  DrawSparkles(m);
  DrawHalo(m);
  DrawShield(m);
  DrawMonogram(m);
  DrawWordmark(m);
  DrawPresents(m);
}

}  // namespace assets
