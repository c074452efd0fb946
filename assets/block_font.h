// A bold display font for the title lettering. Each glyph is a few polylines on a
// grid 0..4 wide and 0..6 high (y down; lower case sits on rows 2..6), drawn with a
// square pen, so straight strokes end square and diagonals stay crisp at any size.
#pragma once

#include <string_view>

#include "pixel_mask.h"

namespace assets {

struct FontStyle {
  float scale = 8;        // pixels per grid unit
  float penHalf = 0.55f;  // half the stroke width, in grid units
  float gap = 1.2f;       // space between letters, in grid units
  float slant = 0;        // forward lean: x shift per grid unit of height
};

// Width in pixels of `text` set in `style`.
int TextWidth(std::string_view text, const FontStyle& style);
// Height in pixels of a capital.
int CapHeight(const FontStyle& style);

// Renders `text` with its top-left corner (outer edge of the strokes) at (x, y).
PixelMask RenderText(std::string_view text, int x, int y, const FontStyle& style);

}  // namespace assets
