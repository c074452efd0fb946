#include "ansi/band_dialog.h"

#include <string>

#include "core/layout.h"
#include "core/ticker.h"
#include "platform/keys.h"
#include "platform/number_text.h"

namespace ansi {

using platform::Machine;
using platform::PutMode;

namespace {

using namespace platform::keys;

constexpr float kLowestTop = 139;

// One pass of the dialog's wait: the band mark in a fresh random colour (16 comes
// out as 15), the clock and the figure, one poll, and the Canvas put back so the
// mark never stays in the picture.
std::string MarkAndPoll(Machine& m, core::State& s, float y1, float y2, const char* escText) {
  float colour = static_cast<float>(platform::RoundToInt(15 * m.RandomFraction() + 1.0f));
  m.DrawBox(core::kCanvasLeft, y1, core::kCanvasRight, y2, colour);
  core::IdleTicker(3, core::ClockKind::Plain, escText).Pass(m, s);
  std::string key = m.PollKey();
  m.PutBlock(core::kCanvasLeft, core::kCanvasTop, s.PictureBuffer, 0, PutMode::Replace);
  return key;
}

void ClearPromptArea(Machine& m) {
  m.FillBox(0, 163, 319, 191, 0);
}

void ShowLineCount(Machine& m, float height) {
  m.SetTextColor(15);
  m.PrintAt(20, 1, " " + platform::NumberText(height / 2 + 2) + " Linez", false);
}

bool ChooseTop(Machine& m, core::State& s, float& top) {
  m.SetTextColor(15);
  m.PrintAt(22, 1, "Pozishun yer cursor on tha top", true);
  m.PrintAt(23, 1, "uv yer what you Want fer yer ", true);
  m.PrintAt(24, 1, "ANSI.  Then press Enter ", true);
  top = 0;
  m.GetBlock(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom,
             s.PictureBuffer);
  while (true) {
    float y = top + core::kCanvasTop;
    std::string key = MarkAndPoll(m, s, y, y, "Press Esc to ferget it.      ");
    if (key.empty()) continue;
    if (key == kEsc) {
      ClearPromptArea(m);
      return false;
    }
    if (key == kUp || key == kPgUp || key == kHome) {
      top = top - 1 > 0 ? top - 2 : 0;
    } else if (key == kDown || key == kPgDn || key == kEnd) {
      top = top + 1 < 140 ? top + 2 : 140;
    } else if (key == kEnter) {
      return true;
    }
    // Steps of two keep the band on whole ANSI lines, but the last line the
    // Canvas can start is 139, so from 138 the top becomes odd.
    if (top > kLowestTop) top = kLowestTop;
  }
}

bool ChooseHeight(Machine& m, core::State& s, float top, float& height) {
  m.SetTextColor(15);
  m.PrintAt(22, 1, "Now Select how tall yer screen  ", true);
  m.PrintAt(23, 1, "will be with Up and Down cursor ", true);
  m.PrintAt(24, 1, "keyz and press enter.           ", true);
  const float most = 150 - top;
  height = most;
  ShowLineCount(m, height);
  while (true) {
    float y = top + core::kCanvasTop;
    std::string key = MarkAndPoll(m, s, y, y + height, "Press Esc to ferget it       ");
    if (key.empty()) continue;
    if (key == kUp) {
      if (height > 10) height -= 2;
    } else if (key == kDown) {
      if (height < most) height += 2;
    } else if (key == kEsc) {
      ClearPromptArea(m);
      m.PrintAt(20, 1, std::string(11, ' '), false);
      return false;
    }
    ShowLineCount(m, height);
    if (key == kEnter) {
      ClearPromptArea(m);
      m.PrintAt(20, 1, std::string(13, ' '), false);
      return true;
    }
  }
}

}  // namespace

bool BandDialog(Machine& m, core::State& s, Band& band) {
  if (!ChooseTop(m, s, band.top)) return false;
  return ChooseHeight(m, s, band.top, band.height);
}

}  // namespace ansi
