/*
 * Draws the status rows, clock and title, and carries the graphics screen through a visit to the
 * text screen. LeaveForTextScreen copies two pages into session buffers and BackFromTextScreen
 * puts them back, so the two are called as a pair with the buffers untouched in between. The
 * redraw functions set text colours as they go and do not restore them.
 */
#include "core/working_screen.h"

#include <cmath>
#include <string>

#include "core/layout.h"
#include "platform/number_text.h"

namespace core {

using platform::PrintedNumber;

void PositionRedraw(Machine& m, State& s) {
  m.SetTextColor(7, 0);
  // The trailing blanks wipe digits left by a longer number, as when 10 becomes 9.
  m.PrintAt(kPositionRow, kStatusColumn, "X=" + PrintedNumber(s.settings.cursorX) + "  ", true);
  m.PrintAt(kPositionRow, 34, "Y=" + PrintedNumber(s.settings.cursorY) + " ", true);
}

void StatusRedraw(Machine& m, State& s) {
  m.SetTextColor(s.settings.cursorColor);
  m.PrintAt(kCursorColourRow, kStatusColumn, "Curser Color", true);
  m.SetTextColor(s.settings.borderColor);
  m.PrintAt(kBorderColourRow, kStatusColumn, "Boarder Color", true);
  if (s.settings.fillUsesTile) {
    m.PrintAt(kFillColourRow, kStatusColumn, "           ", true);
  } else {
    m.SetTextColor(s.settings.fillColor);
    m.PrintAt(kFillColourRow, kStatusColumn, "Fill Color", true);
  }
  PositionRedraw(m, s);
  // Prints in the 7 on 0 that PositionRedraw has just set. Two cursor rows make one text line:
  // cursorY 7 gives floor(3.5) + 1 = 4.
  m.PrintAt(kAnsiLineRow, kStatusColumn,
            "ANSI Line" + PrintedNumber(std::floor(s.settings.cursorY / 2) + 1), true);
}

void ClearPromptArea(Machine& m, const ScreenArea& area) {
  m.FillBox(area.left, area.top, area.right, area.bottom, 0);
}

void TitleAndClockRedraw(Machine& m, double clockColour) {
  m.SetTextColor(clockColour);
  m.PrintAt(kClockRow, 1, std::string(kHelpShort) + m.TimeOfDay(), false);
  m.SetTextColor(15);
  m.PrintAt(kTitleRow, 1, kTitle, false);
}

void LeaveForTextScreen(Machine& m, State& s) {
  m.SetScreenPages(kWorkingPage, kWorkingPage);
  m.GetBlock(0, 0, platform::kWidth - 1, platform::kHeight - 1, s.session.PictureBuffer);
  m.SetScreenPages(kPatternPage, 0);
  m.GetBlock(0, 0, kPatternRight, kPatternBottom, s.session.PatternPageImage);
  m.SetScreenMode(platform::ScreenMode::Text);
}

void BackFromTextScreen(Machine& m, State& s) {
  m.SetScreenMode(platform::ScreenMode::Graphics);
  // No page is chosen before this, so it relies on the mode change leaving page 0 as the drawing
  // page.
  m.PutBlock(0, 0, s.session.PictureBuffer, 0, platform::PutMode::Replace);
  m.SetScreenPages(kPatternPage, 0);
  m.PutBlock(0, 0, s.session.PatternPageImage, 0, platform::PutMode::Replace);
  // Comes last, or later drawing would land on the pattern page.
  m.SetScreenPages(kWorkingPage, kWorkingPage);
}

}  // namespace core
