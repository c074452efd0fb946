#include "tools/region_fill.h"

#include "core/layout.h"

namespace tools {

namespace {

// The one-pixel gap between the Canvas and its frame.
void GapBox(platform::Machine& m, float colour) {
  m.DrawBox(core::kCanvasLeft - 1, core::kCanvasTop - 1, core::kCanvasRight + 1,
            core::kCanvasBottom + 1, colour);
}

}  // namespace

void RegionFill(platform::Machine& m, core::State& s) {
  const float x = s.settings.cursorX + core::kCanvasLeft, y = s.settings.cursorY + core::kCanvasTop;
  // The brush has just painted the start pixel in its own colour; when that is the
  // border colour the fill would find nothing to do, so the pixel is changed first.
  if (s.settings.borderColor == s.settings.cursorColor)
    m.SetPixel(x, y, s.settings.borderColor == 0 ? 7 : s.settings.borderColor - 1);
  // A border around the Canvas closes it off, and the view keeps the fill inside it
  // even should the cursor stand outside.
  GapBox(m, s.settings.borderColor);
  m.SetViewport(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom);
  if (s.settings.fillUsesTile && !s.document.fillTile.empty()) {
    m.FloodFill(s.settings.cursorX, s.settings.cursorY, s.document.fillTile,
                s.settings.borderColor);
  } else {
    m.FloodFill(s.settings.cursorX, s.settings.cursorY, s.settings.fillColor,
                s.settings.borderColor);
  }
  m.ResetViewport();
  GapBox(m, 0);
}

}  // namespace tools
