/*
 * Carries out the commands that look after the session rather than draw shapes, and prints the
 * closing credits. Starting over, zapping and quitting ask first and act only if IsYes accepts the
 * answer. The functions work on the shared State and on the screen, and those that switch pages
 * select the working page again before they finish. Quit only raises a flag that MainLoop reads,
 * and Credits runs after that loop has ended.
 */
#include "app/housekeeping.h"

#include <cmath>
#include <string>

#include "app/startup.h"
#include "core/layout.h"
#include "core/ticker.h"
#include "platform/number_text.h"

namespace app {

using platform::PrintedNumber;
using platform::PutMode;

namespace {

constexpr const char* kCredits[] = {
    "Tha Kolix ZUVENator v2.10  (c) Kolix Softwerx.  All ritez reserved.",
    "",
    "Thanx fer uzin Tha ZUVENator!  Go make sum ANSI and show it off.",
    "Tha Kolix Krew:",
    "     Zuv ............ code, half blocks and late nites",
    "     Kolix .......... tha logo, tha idea and tha pizza",
    "     Dr. Stipple .... shadez, dots and other effex",
    "     Tha Dancing Fool  ... himself",
    "Tha Test Krew:",
    "     Blink, Halfblock, Lowbit and Sysop Steve,",
    "     who drew a thousand pikcherz so you would not hav to.",
    "     And evry uzer who sent in a bug report.  Keep em coming!",
    "     Tha ZUVENator iz shareware: copy it, share it, uze it.",
    "Look fer uz in tha ANSI message basez uv tha KolixNet BBS network:",
    "     ANSI.ART   - show off yer latest ZUVENated screenz",
    "     ANSI.HELP  - ask and anser questionz about ANSI and Tha ZUVENator",
    "     ANSI.TAGZ  - trade AutoTagz and signachur linez",
    "     ANSI.BUGZ  - tell uz what went rong, and we will fix it",
    "",
    "     +-------------------------------------------------+",
    "     |  Kolix Softwerx  *  P.O. Box 2100  *  Anytown   |",
    "     +-------------------------------------------------+",
};
// Stops the build when a line is added or lost without changing the count. Credits walks the whole
// array and does not use the number.
static_assert(sizeof kCredits / sizeof kCredits[0] == 22);

}  // namespace

// Puts back the picture MainLoop saved before the last key other than U. A second U shows the same
// image again, because U does not save a new one.
void Undo(Machine& m, State& s) {
  // The Canvas position below is counted on the whole screen, so a viewport still set would
  // misplace the image.
  m.ResetViewport();
  m.PutBlock(core::kCanvasLeft, core::kCanvasTop, s.session.UndoImage, 0, PutMode::Replace);
}

void StartOver(Machine& m, State& s) {
  m.SetTextColor(15);
  m.PrintAt(core::kPromptRow, 1, "Start Over?(Y/N) ", false);
  if (core::IsYes(core::WaitForAnswer(m, s))) {
    // This wipes the whole screen, so the Canvas, its frame, the clock line and the title all have
    // to be drawn again below.
    m.ClearScreen();
    m.FillBox(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom, 15);
    m.DrawBox(core::kFrameLeft, core::kFrameTop, core::kFrameRight, core::kFrameBottom,
              core::kFrameColour);
    m.SetTextColor(12);
    m.PrintAt(core::kClockRow, 1, std::string(core::kHelpLong) + m.TimeOfDay(), false);
    m.SetTextColor(15);
    m.PrintAt(core::kTitleRow, 1, core::kTitle, false);
  }
  m.PrintAt(core::kPromptRow, 1, core::kBlank39, false);
}

void Zap(Machine& m, State& s) {
  m.SetTextColor(15);
  m.PrintAt(core::kPromptTopRow, 1, "Zap all Vareyabulz?(Y/N) ", true);
  if (!core::IsYes(core::WaitForAnswer(m, s))) return;

  m.SetTextColor(15);
  // The spaces at the end cover the rest of the question, which is longer than the word.
  m.PrintAt(core::kPromptTopRow, 1, "Wait...                  ", true);
  s.settings.Zap();
  // The pattern editor's picture and its cells are reset together, so they agree.
  s.document.Zap();
  DrawEmptyPatternPage(m);

  // DrawEmptyPatternPage leaves drawing on the pattern page. Without this call the blanks below
  // would land there and the prompt would stay in view.
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  m.PrintAt(core::kPromptTopRow, 1, core::kBlank39, true);
}

void ViewVariables(Machine& m, State& s) {
  // In the text colour the caller left: 12 from the main loop's ticker.
  m.SetScreenPages(core::kScratchPage, core::kWorkingPage);
  // The scratch page is cleared while the working page is still shown, and only then brought up,
  // so its old contents are not seen.
  m.ClearScreen();
  m.SetScreenPages(core::kScratchPage, core::kScratchPage);
  auto line = [&](const std::string& text) { m.Print(text, true); };
  m.Locate(1, 1);
  line("Cursor Coordinates: " + PrintedNumber(s.settings.cursorX) + "," +
       PrintedNumber(s.settings.cursorY));
  // A text row is two pixel rows high and rows count from 1: cursorY 7 gives floor(3.5) + 1 = 4. A
  // column is one pixel wide, so X is the same as above.
  line("Text Coordinates: " + PrintedNumber(s.settings.cursorX) + "," +
       PrintedNumber(std::floor(s.settings.cursorY / 2) + 1));
  line("Cursor Color: " + PrintedNumber(s.settings.cursorColor));
  line("Jump Settingz: " + PrintedNumber(s.settings.jumpX) + "," + PrintedNumber(s.settings.jumpY));
  line("Cursor Diemenshunz: " + PrintedNumber(s.settings.cursorHeight) + " by " +
       PrintedNumber(s.settings.cursorWidth));
  if (s.settings.fillUsesTile) {
    line("Fill Color: Uzer Defined");
    // Colour 15 is also the border at which the flood fill stops. The fill starts at 305,1, just
    // inside this frame.
    m.DrawBox(300, 0, 319, 40, 15);
    // The pattern editor always leaves a tile behind; without one the sample
    // stays an empty frame rather than a failed fill.
    if (!s.document.fillTile.empty()) m.FloodFill(305, 1, s.document.fillTile, 15);
  } else {
    line("Fill Color: " + PrintedNumber(s.settings.fillColor));
  }
  line("Boarder Color: " + PrintedNumber(s.settings.borderColor));
  line(s.settings.foolOn ? "Dancing Fool: On" : "Dancing Fool: Off");
  line("Tag Colors:" + PrintedNumber(s.document.tagTextColor) + ", " +
       PrintedNumber(s.document.tagBackColor));
  line("");
  line("Press a key");
  while (m.PollKey().empty()) {
  }
  m.ClearScreen();
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
}

void Quit(Machine& m, State& s) {
  m.SetTextColor(15);
  m.PrintAt(core::kPromptRow, 1, "Quit?(Y/N) ", false);
  // Nothing ends here. MainLoop tests the flag after the command returns, so the prompt is still
  // blanked and the status redrawn.
  if (core::IsYes(core::WaitForAnswer(m, s))) s.session.quitRequested = true;
  m.PrintAt(core::kPromptRow, 1, core::kBlank39, false);
}

void Credits(Machine& m, State&) {
  m.SetScreenMode(platform::ScreenMode::Text);
  // A fraction below 1 gives a colour from 1 to 15, for example 0.5 gives floor(7.5) + 1 = 8, so
  // the text is not drawn in the background colour 0.
  m.SetTextColor(std::floor(m.RandomFraction() * 15) + 1, 0);
  for (const char* line : kCredits) m.Print(line, true);
}

}  // namespace app
