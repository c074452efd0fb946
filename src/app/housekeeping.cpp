#include "app/housekeeping.h"

#include <cmath>

#include "core/layout.h"
#include "core/ticker.h"

namespace app {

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
static_assert(sizeof kCredits / sizeof kCredits[0] == 22);

}  // namespace

void Undo(Machine& m, State& s) {
  m.ResetViewport();
  m.PutBlock(core::kCanvasLeft, core::kCanvasTop, s.UndoImage, 0, PutMode::Replace);
}

void Quit(Machine& m, State& s) {
  m.SetTextColor(15);
  m.PrintAt(24, 1, "Quit?(Y/N) ", false);
  if (core::IsYes(core::WaitForAnswer(m, s))) s.quitRequested = core::kTrue;
  m.PrintAt(24, 1, core::kBlank39, false);
}

void Credits(Machine& m, State&) {
  m.SetGraphicsMode(platform::ScreenMode::Text);
  m.SetTextColor(std::floor(m.RandomFraction() * 15) + 1, 0);
  for (const char* line : kCredits) m.Print(line, true);
}

}  // namespace app
