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

namespace keys = platform::keys;

constexpr float kShortestBand = 10;
constexpr float kFirstHeight = 30;

constexpr uint8_t kUpperHalf = 223;
constexpr uint8_t kLowerHalf = 220;
constexpr uint8_t kFullBlock = 219;

bool ChooseHeight(Machine& m, core::State& s, float top, float& height) {
  m.SetTextColor(15);
  m.PrintAt(core::kPromptTopRow, 1, "Now Select how tall yer converzion", true);
  m.PrintAt(core::kPromptMiddleRow, 1, "will be with Up and Down cursor ", true);
  m.PrintAt(core::kPromptRow, 1, "keyz and press enter.           ", false);
  const float most = core::kCanvasHeight - 1 - top;
  height = top + kFirstHeight;
  if (height > most) height = most;
  while (true) {
    const float y = top + core::kCanvasTop;
    const std::string key =
        core::OutlineAndPoll(m, s, y, y + height, "Press Esc to ferget it       ");
    if (key.empty()) continue;
    if (key == keys::kUp) {
      if (height > kShortestBand) height -= 2;
    } else if (key == keys::kDown) {
      if (height < most) height += 2;
    } else if (key == keys::kEsc) {
      core::ClearPromptArea(m);
      m.PrintAt(20, 1, std::string(11, ' '), false);
      return false;
    } else if (key == keys::kEnter) {
      return true;
    }
  }
}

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
  m.SetTextColor(15);
  m.PrintAt(core::kPromptTopRow, 1, "Pozishun yer cursor on tha top", true);
  m.PrintAt(core::kPromptMiddleRow, 1, "uv yer what you Want fer yer ", true);
  m.PrintAt(core::kPromptRow, 1, "converzion.  Then press Enter ", false);
  float top = 0, height = 0;
  m.GetBlock(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom,
             s.session.PictureBuffer);
  if (!core::PlaceBandTop(m, s, top)) {
    core::ClearPromptArea(m);
    return;
  }
  if (!ChooseHeight(m, s, top, height)) return;
  core::ClearPromptArea(m);
  m.PrintAt(20, 1, std::string(13, ' '), false);
  m.PrintAt(core::kPromptRow, 1, "Be with ya in a minit...", false);
  Convert(m, s, top, height);
  m.PrintAt(core::kPromptRow, 1, core::kBlank39, false);
}

}  // namespace text
