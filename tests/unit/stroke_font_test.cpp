// The stroke font's glyphs as they draw at one pixel a unit: each stays within
// its cell below the start, at most 5 units wide, and ends 2 to 6 units to the
// right, where the next glyph begins.
#include "text/stroke_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/machine.h"

namespace {

struct Drawn {
  int left = 99, top = 99, right = -99, bottom = -99;  // the strokes, from the start
  int endX = -99, endY = -99;                          // where the pen stops
};

Drawn Draw(const char* glyph) {
  platform::NullHost host;
  platform::Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  m.SetPixel(100, 100, 0);
  m.DrawTurtle("C15");
  m.DrawTurtle(glyph);
  m.DrawTurtle("BR0C9R0");  // one pixel in colour 9 where the pen ends
  Drawn d;
  const platform::GraphicsPage& page = m.graphicsPage(0);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int c = page[y * 320 + x];
      if (c == 9) {
        d.endX = x - 100;
        d.endY = y - 100;
      } else if (c == 15) {
        d.left = std::min(d.left, x - 100);
        d.right = std::max(d.right, x - 100);
        d.top = std::min(d.top, y - 100);
        d.bottom = std::max(d.bottom, y - 100);
      }
    }
  }
  return d;
}

TEST(StrokeFont, GlyphsStayInTheirCellAndEndAtTheNext) {
  for (int code = text::kStrokeFontFirst; code <= text::kStrokeFontLast; ++code) {
    const char ch = static_cast<char>(code);
    SCOPED_TRACE(std::string("code ") + std::to_string(code) + " '" + ch + "'");
    const Drawn d = Draw(text::kStrokeFontStrings[code - text::kStrokeFontFirst]);
    const bool lower = ch == 'q' || ch == 'y';
    EXPECT_EQ(d.endY, lower ? 1 : 0);
    EXPECT_GE(d.endX, 2);
    EXPECT_LE(d.endX, 6);
    if (code == ' ') continue;
    // Rows 0..4, with the descenders of g, p, q and y; the dollar's bar and the
    // ampersand's tall stroke reach one row beyond at either end.
    const bool tall = ch == '$' || ch == '&';
    const int deepest = ch == 'g' || ch == 'p' || ch == 'q' ? 6 : ch == 'y' || tall ? 5 : 4;
    EXPECT_GE(d.left, 0);
    EXPECT_GE(d.top, tall ? -1 : 0);
    EXPECT_LE(d.bottom, deepest);
    EXPECT_LE(d.right - d.left, 5);
  }
}

}  // namespace
