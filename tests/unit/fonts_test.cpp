#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <vector>

namespace {

using platform::fonts::kFont8x16;
using platform::fonts::kFont8x8;
using platform::fonts::kHas8x16;
using platform::fonts::kHas8x8;

// Both fonts seen the same way: one span of row bytes per code.
struct FontView {
  const char* name;
  int rows;
  std::span<const uint8_t> Glyph(int code) const {
    if (rows == 8) return {kFont8x8[code], 8};
    return {kFont8x16[code], 16};
  }
  bool Has(int code) const { return rows == 8 ? kHas8x8[code] : kHas8x16[code]; }
};

const FontView kFonts[] = {{"8x8", 8}, {"8x16", 16}};

bool Blank(std::span<const uint8_t> g) {
  return std::all_of(g.begin(), g.end(), [](uint8_t b) { return b == 0; });
}

// Code page 437 draws nothing only for 0, the blank and the non-breaking blank.
bool BlankIn437(int code) {
  return code == 0 || code == 32 || code == 255;
}

TEST(Fonts, EveryCodeHasItsGlyph) {
  for (const FontView& f : kFonts) {
    for (int code = 0; code < 256; ++code) EXPECT_TRUE(f.Has(code)) << f.name << " code " << code;
  }
}

// A glyph taken from the wrong slot shows up as a blank where ink belongs or as two
// codes sharing one picture.
TEST(Fonts, InkedCodesAreInkedAndDistinct) {
  for (const FontView& f : kFonts) {
    std::set<std::vector<uint8_t>> seen;
    for (int code = 0; code < 256; ++code) {
      std::span<const uint8_t> g = f.Glyph(code);
      if (BlankIn437(code)) {
        EXPECT_TRUE(Blank(g)) << f.name << " code " << code;
        continue;
      }
      EXPECT_FALSE(Blank(g)) << f.name << " code " << code;
      EXPECT_TRUE(seen.insert({g.begin(), g.end()}).second)
          << f.name << " code " << code << " repeats an earlier glyph";
    }
  }
}

// The block characters are what the ANSI pictures are made of. The half blocks split
// the cell at its middle row (the 16-row font, as on the PC, splits 7 over 9).
TEST(Fonts, BlockCharactersHaveTheirShapes) {
  for (const FontView& f : kFonts) {
    std::span<const uint8_t> full = f.Glyph(219), lower = f.Glyph(220), left = f.Glyph(221),
                             right = f.Glyph(222), upper = f.Glyph(223);
    int split = static_cast<int>(std::count(upper.begin(), upper.end(), 0xFF));
    EXPECT_LE(std::abs(split - f.rows / 2), 1) << f.name;
    for (int y = 0; y < f.rows; ++y) {
      EXPECT_EQ(full[y], 0xFF) << f.name << " row " << y;
      EXPECT_EQ(upper[y], y < split ? 0xFF : 0x00) << f.name << " row " << y;
      EXPECT_EQ(lower[y], y < split ? 0x00 : 0xFF) << f.name << " row " << y;
      EXPECT_EQ(left[y], 0xF0) << f.name << " row " << y;
      EXPECT_EQ(right[y], 0x0F) << f.name << " row " << y;
    }
  }
}

uint8_t Mirror(uint8_t b) {
  uint8_t m = 0;
  for (int x = 0; x < 8; ++x)
    if (b & (1 << x)) m |= static_cast<uint8_t>(0x80 >> x);
  return m;
}

// The 8 x 8 font's source has other letters at 155, 157 and 175 (its code page is not
// 437): the cent sign, the yen sign and the right guillemet must be there instead.
TEST(Fonts, CentYenAndGuillemetAreThe437Ones) {
  for (const FontView& f : kFonts) {
    std::span<const uint8_t> cent = f.Glyph(155), yen = f.Glyph(157), left = f.Glyph(174),
                             right = f.Glyph(175);
    // The right guillemet is the left one mirrored, give or take a pixel of placement.
    bool mirrored = false;
    for (int shift : {-1, 0, 1}) {
      bool all = true;
      for (int y = 0; y < f.rows; ++y) {
        int m = Mirror(right[y]);
        all = all && (shift < 0 ? m >> 1 : (m << shift) & 0xFF) == left[y];
      }
      mirrored = mirrored || all;
    }
    EXPECT_TRUE(mirrored) << f.name;
    for (int y = 0; y < f.rows; ++y)
      EXPECT_EQ(yen[y], Mirror(yen[y])) << f.name << " yen row " << y;
    // The cent sign's stroke stands out of the c above and below it.
    auto first = std::find_if(cent.begin(), cent.end(), [](uint8_t b) { return b != 0; });
    auto last = std::find_if(cent.rbegin(), cent.rend(), [](uint8_t b) { return b != 0; });
    ASSERT_NE(first, cent.end()) << f.name;
    EXPECT_EQ(*first, 0x18) << f.name;
    EXPECT_EQ(*last, 0x18) << f.name;
  }
}

}  // namespace
