/*
 * Takes the program from the title pictures through the main loop to the credits. The order in
 * StartUp matters: the error handler is armed before a picture is loaded, the seed is set before
 * the first random colour, and TitleScreen leaves the graphics mode selected for the pattern page
 * that SetStartValues draws. MainLoop keeps that mode, so the grid is still there when drawing
 * begins.
 */
#include "app/startup.h"

#include <cmath>

#include "app/housekeeping.h"
#include "app/main_loop.h"
#include "core/error_handler.h"
#include "core/layout.h"
#include "core/pictures.h"
#include "formats/pic.h"
#include "text/stroke_font.h"

namespace app {

using core::LoadPicFile;
using core::ShowPicFile;
namespace context = core::context;
using platform::ScreenMode;

namespace {

constexpr const char* kNotice[] = {
    "              T h a   K o l i x   Z U V E N a t o r   v 2 . 1 0",
    "",
    "    Tha ZUVENator iz a paint program fer makin ANSI pikcherz.  You draw",
    "    on tha white Canvas with yer cursor and yer toolz, then ZUVENate a",
    "    band uv yer pikcher into an .ANS file that showz on any 80 column",
    "    text screen.",
    "",
    "    This program iz shareware.  You may copy it and giv it to yer",
    "    frendz, upload it to yer favorit boardz and uze it az long az you",
    "    like, az long az you do not change it and do not charge fer it.",
    "    Every pikcher you make with it iz yorz.",
    "",
    "    Tha ZUVENator iz distributed AZ IZ.  Nobody promisez that it duz",
    "    anything at all, and nobody iz to blame if it duz sumthing you did",
    "    not want.  Uze it at yer own risk.",
    "",
    "    Keep yer pikcherz safe: save them often with P, and when sumthing",
    "    goez rong tha ZUVENator offerz to save BAKUP fiylz fer you.",
    "",
    "    see ZUVEN.DOC for more detailz.",
    "",
    "",
    "    Press a key",
};
// Ties the count to the text, so a line added or lost by accident stops the build.
static_assert(sizeof kNotice / sizeof kNotice[0] == 23);

}  // namespace

void TitleScreen(Machine& m, State& s) {
  s.session.errorContext = context::kGraphics;
  m.SetScreenMode(ScreenMode::Graphics);
  // Set before the load it describes, so that an error raised during the load finds the matching
  // context.
  s.session.errorContext = context::kRequiredPicture;
  LoadPicFile(m, s, formats::pic::kTitlePicture);
  ShowPicFile(m, s);
  m.WaitSecondsOrKey(5);
  LoadPicFile(m, s, formats::pic::kLogoPicture);
  s.session.errorContext = context::kOrdinary;
  // The context changes from one step to the next here rather than around one
  // operation, so it is set by hand.
  ShowPicFile(m, s);
  m.WaitSecondsOrKey(5);

  m.SetScreenMode(ScreenMode::Text);
  m.SetTextColor(std::floor(m.RandomFraction() * 15) + 1, 0);
  for (const char* line : kNotice) m.Print(line, true);
  // Drops keys pressed during the title pictures; otherwise one of them would end the notice at
  // once.
  m.FlushKeys();
  while (m.PollKey().empty()) {
  }
  m.SetScreenMode(ScreenMode::Graphics);
}

void DrawEmptyPatternPage(Machine& m) {
  m.SetScreenPages(core::kPatternPage, core::kWorkingPage);
  m.ClearScreen();
  // The 16 horizontal lines, at y 0 to 150, bound 15 rows. The first 9 passes also draw the
  // vertical lines, at x 0 to 80, that bound 8 columns.
  for (int k = 0; k <= 15; ++k) {
    m.DrawLine(0, 10 * k, 80, 10 * k, 15);
    if (k <= 8) m.DrawLine(10 * k, 0, 10 * k, 150, 15);
  }
}

void SetStartValues(Machine& m, State& s) {
  s.Start();
  DrawEmptyPatternPage(m);
  for (int code = text::kStrokeFontFirst; code <= text::kStrokeFontLast; ++code) {
    // StrokeFont is indexed by the character code itself, while the table of strings starts at 0,
    // so the first code reads entry 0.
    s.session.StrokeFont[code] = text::kStrokeFontStrings[code - text::kStrokeFontFirst];
  }
}

int StartUp(Machine& m, State& s, const std::string& startPicture) {
  core::ArmErrorHandler(m, s, core::HandlerVariant::Picture);
  m.SeedRandom(m.SecondsSinceMidnight());
  TitleScreen(m, s);
  SetStartValues(m, s);
  MainLoop(m, s, startPicture);
  Credits(m, s);
  return 0;
}

}  // namespace app
