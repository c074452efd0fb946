/*
 * Turns text into pixel masks from a built-in table of stroke glyphs. Each character is looked up,
 * then the pixels of its box are mapped back into the glyph's grid and tested against its line
 * segments, so one test serves at any scale. TextWidth and RenderText space letters with the same
 * helper, which keeps measured and drawn text in step. The table is built once, on first use, and
 * is the only state shared between calls.
 */
#include "block_font.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace assets {
namespace {

struct Point {
  float x, y;
};
using Polyline = std::vector<Point>;

struct Glyph {
  char ch;
  float width;  // of the stroke centre lines, in grid units
  std::vector<Polyline> lines;
};

const std::vector<Glyph>& Glyphs() {
  static const std::vector<Glyph> kGlyphs = {
      {'A', 4, {{{0, 6}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 6}}, {{0, 3.5f}, {4, 3.5f}}}},
      {'E', 4, {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
      {'H', 4, {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
      {'I', 2, {{{0, 0}, {2, 0}}, {{1, 0}, {1, 6}}, {{0, 6}, {2, 6}}}},
      {'K', 4, {{{0, 0}, {0, 6}}, {{0, 3}, {1, 3}, {4, 0}}, {{1, 3}, {4, 6}}}},
      {'L', 4, {{{0, 0}, {0, 6}, {4, 6}}}},
      {'N', 4, {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
      {'O', 4, {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
      {'T', 4, {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
      {'U', 4, {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}}},
      {'V', 4, {{{0, 0}, {0, 2}, {2, 6}, {4, 2}, {4, 0}}}},
      {'X', 4, {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}},
      {'Z', 4, {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}}},
      {'a', 4, {{{0, 2}, {3, 2}, {4, 3}, {4, 6}, {1, 6}, {0, 5}, {1, 4}, {4, 4}}}},
      {'h', 4, {{{0, 0}, {0, 6}}, {{0, 3}, {1, 2}, {3, 2}, {4, 3}, {4, 6}}}},
      {'i', 0, {{{0, 0}, {0, 0.2f}}, {{0, 2}, {0, 6}}}},
      {'l', 1, {{{0, 0}, {0, 5}, {1, 6}}}},
      {'x', 4, {{{0, 2}, {4, 6}}, {{4, 2}, {0, 6}}}},
      {'o', 4, {{{1, 2}, {3, 2}, {4, 3}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 3}, {1, 2}}}},
      {'r', 3, {{{0, 6}, {0, 2}}, {{0, 3}, {1, 2}, {3, 2}}}},
      {'t', 3, {{{1, 0}, {1, 5}, {2, 6}, {3, 6}}, {{0, 2}, {3, 2}}}},
      {' ', 2, {}},
  };
  return kGlyphs;
}

const Glyph& GlyphOf(char ch) {
  const auto& glyphs = Glyphs();
  auto it = std::find_if(glyphs.begin(), glyphs.end(), [ch](const Glyph& g) { return g.ch == ch; });
  // The space entry must stay last in the table: a character with no glyph falls back to it and
  // leaves a blank 2 units wide.
  return it != glyphs.end() ? *it : glyphs.back();
}

// Whether a square pen of half-width r moved along a-b covers point p: the t for
// which each axis lies within r form two intervals that must meet inside 0..1.
bool PenCovers(Point a, Point b, Point p, float r) {
  // Example: a = (0, 0), b = (4, 0), p = (2, 0.5), r = 0.55. The x axis allows t from 0.3625 to
  // 0.6375 and y stays within r all along, so p is covered.
  float lo = 0, hi = 1;
  auto clip = [&](float from, float delta, float at) {
    // An axis that barely moves cannot be divided by; it is within r for the whole segment or not
    // at all. Since lo never drops below 0, hi = -1 makes the final test fail whatever the other
    // axis gives.
    if (std::fabs(delta) < 1e-6f) {
      if (std::fabs(at - from) > r) hi = -1;
      return;
    }
    float t1 = (at - r - from) / delta;
    float t2 = (at + r - from) / delta;
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
  };
  clip(a.x, b.x - a.x, p.x);
  clip(a.y, b.y - a.y, p.y);
  return lo <= hi;
}

bool GlyphCovers(const Glyph& g, Point p, float r) {
  for (const Polyline& line : g.lines) {
    for (size_t i = 1; i < line.size(); ++i) {
      if (PenCovers(line[i - 1], line[i], p, r)) return true;
    }
  }
  return false;
}

float Advance(const Glyph& g, const FontStyle& style) {
  return g.width + 2 * style.penHalf + style.gap;
}

}  // namespace

int TextWidth(std::string_view text, const FontStyle& style) {
  float units = 0;
  for (char ch : text) units += Advance(GlyphOf(ch), style);
  // Advance adds a gap after each glyph, so the last one comes off again. "KOLIX" with penHalf
  // 0.6, gap 1.1 and scale 7 takes 18 + 5 * 1.2 + 4 * 1.1 = 28.4 units, or 199 pixels.
  if (!text.empty()) units -= style.gap;
  return static_cast<int>(std::lround(units * style.scale + 6 * style.slant * style.scale));
}

int CapHeight(const FontStyle& style) {
  return static_cast<int>(std::lround((6 + 2 * style.penHalf) * style.scale));
}

PixelMask RenderText(std::string_view text, int x, int y, const FontStyle& style) {
  PixelMask mask;
  const float r = style.penHalf;
  const int top = y;
  const int bottom = y + CapHeight(style);
  float originUnits = 0;  // left outer edge of the current glyph, in grid units
  for (char ch : text) {
    const Glyph& g = GlyphOf(ch);
    const int left = x + static_cast<int>(std::floor(originUnits * style.scale));
    const int right =
        left + static_cast<int>(std::ceil((g.width + 2 * r + 6 * style.slant) * style.scale)) + 1;
    for (int py = top; py < bottom; ++py) {
      // Samples at the pixel's centre. Taking off r puts grid row 0 half a pen below y, so the
      // outer edge of the strokes lands on y.
      const float v = (static_cast<float>(py - y) + 0.5f) / style.scale - r;
      // Zero at the foot of a capital (v = 6) and growing upwards, so slanted letters keep their
      // foot in place.
      const float lean = style.slant * (6 - v);
      for (int px = left; px <= right; ++px) {
        const float u = (static_cast<float>(px - x) + 0.5f) / style.scale - originUnits - r - lean;
        if (GlyphCovers(g, {u, v}, r)) mask.Set(px, py);
      }
    }
    originUnits += Advance(g, style);
  }
  return mask;
}

}  // namespace assets
