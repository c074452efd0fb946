/*
 * Lets the user pick a band of Canvas rows in two stages, first its top row and then its height,
 * which starts at the tallest that still fits below that top. Esc in either stage ends the whole
 * dialog with false. Both values are written straight into the caller's band while the stages run,
 * even when one is cancelled, so the band counts only after true.
 */
#include "ansi/band_dialog.h"

#include <string>

#include "core/band_outline.h"
#include "core/layout.h"
#include "core/working_screen.h"
#include "platform/keys.h"
#include "platform/number_text.h"

namespace ansi {

using platform::Machine;

namespace {

using namespace platform::keys;

// The count follows from two Canvas rows to a text line: a height of 150 shows as 150 / 2 + 2 =
// 77.
void ShowLineCount(Machine& m, float height) {
  m.SetTextColor(15);
  m.PrintAt(20, 1, " " + platform::NumberText(height / 2 + 2) + " Linez", false);
}

bool ChooseTop(Machine& m, core::State& s, float& top) {
  m.SetTextColor(15);
  m.PrintAt(core::kPromptTopRow, 1, "Pozishun yer cursor on tha top", true);
  m.PrintAt(core::kPromptMiddleRow, 1, "uv yer what you Want fer yer ", true);
  m.PrintAt(core::kPromptRow, 1, "ANSI.  Then press Enter ", true);
  top = 0;
  m.GetBlock(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom,
             s.session.PictureBuffer);
  if (core::PlaceBandTop(m, s, top)) return true;
  core::ClearPromptArea(m, core::kUnderFrameArea);
  return false;
}

bool ChooseHeight(Machine& m, core::State& s, float top, float& height) {
  m.SetTextColor(15);
  m.PrintAt(core::kPromptTopRow, 1, "Now Select how tall yer screen  ", true);
  m.PrintAt(core::kPromptMiddleRow, 1, "will be with Up and Down cursor ", true);
  m.PrintAt(core::kPromptRow, 1, "keyz and press enter.           ", true);
  // Height moves in steps of 2 from this limit, so it keeps the limit's parity and cannot pass it.
  // With top 101 it runs 49, 47 and so on down to 9, because 11 is still above 10.
  const float most = 150 - top;
  height = most;
  ShowLineCount(m, height);
  while (true) {
    // The top is counted from the Canvas edge, while the outline needs screen rows.
    float y = top + core::kCanvasTop;
    std::string key = core::OutlineAndPoll(m, s, y, y + height, "Press Esc to ferget it       ");
    if (key.empty()) continue;
    if (key == kUp) {
      if (height > 10) height -= 2;
    } else if (key == kDown) {
      if (height < most) height += 2;
    } else if (key == kEsc) {
      core::ClearPromptArea(m, core::kUnderFrameArea);
      m.PrintAt(20, 1, std::string(11, ' '), false);
      return false;
    }
    ShowLineCount(m, height);
    if (key == kEnter) {
      core::ClearPromptArea(m, core::kUnderFrameArea);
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
