#include "text/zoom_into_text.h"

#include <string>

#include "core/band_outline.h"
#include "core/layout.h"
#include "core/working_screen.h"
#include "platform/keys.h"

namespace text {

using platform::Machine;
using platform::RoundToInt;

namespace {

constexpr uint8_t kUpperHalf = 223;
constexpr uint8_t kLowerHalf = 220;
constexpr uint8_t kFullBlock = 219;

// Every pixel pair of the band, from its top row in steps of two, becomes the
// cell of the layer row its upper pixel rounds to. From an odd top the rows
// round half to even, so some rows are written twice and their neighbours not.
void Convert(Machine& m, core::State& s, float top, float height) {
  for (float p = top; p <= top + height; p += 2) {
    const int row = RoundToInt((p + 2) / 2);
    if (row < 1 || row >= core::kLayerRows) continue;
    for (int c = 1; c <= core::kLayerCols; ++c) {
      const float x = static_cast<float>(core::kCanvasLeft - 1 + c);
      const int upper = m.GetPixel(x, p + core::kCanvasTop);
      const int lower = m.GetPixel(x, p + core::kCanvasTop + 1);
      s.document.TextLayer.at(c, row) = PixelPairCell(upper, lower);
    }
  }
}

}  // namespace

core::TextCell PixelPairCell(int upper, int lower) {
  const int t = upper, b = lower;
  if (t != b) {
    if (t > 7 && b > 7) return core::EncodeCell(t, b - 8, kUpperHalf);
    if (t > b) return core::EncodeCell(t, b, kUpperHalf);
    return core::EncodeCell(b, t, kLowerHalf);
  }
  if (t > 7) return core::EncodeCell(t, 0, kFullBlock);
  return core::EncodeCell(8, t, ' ');
}

void ZoomIntoText(Machine& m, core::State& s) {
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  // The band first offered reaches 30 rows further down than its top lies.
  static constexpr core::BandDialogSetup kTextBand{
      .topLastRow = "converzion.  Then press Enter ",
      .heightTopRow = "Now Select how tall yer converzion",
      .lastRowEndsLine = false,
      .firstReach = 30,
  };
  core::Band band;
  if (!core::BandDialog(m, s, kTextBand, band)) return;
  m.PrintAt(core::kPromptRow, 1, "Be with ya in a minit...", false);
  Convert(m, s, band.top, band.height);
  m.PrintAt(core::kPromptRow, 1, core::kBlank39, false);
}

}  // namespace text
