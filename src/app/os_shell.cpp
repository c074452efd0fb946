#include "app/os_shell.h"

#include "core/layout.h"

namespace app {

using platform::PutMode;
using platform::ScreenMode;

void OsShell(Machine& m, State& s) {
  // Switching screens wipes every page: the working screen and the fill pattern
  // are the two worth keeping.
  m.ResetViewport();
  m.SetScreenPages(0, m.shownPage());
  m.GetBlock(0, 0, platform::kWidth - 1, platform::kHeight - 1, s.PictureBuffer);
  m.SetScreenPages(core::kPatternPage, m.shownPage());
  m.GetBlock(0, 0, core::kPatternRight, core::kPatternBottom, s.PatternPageImage);

  m.SetGraphicsMode(ScreenMode::Text);
  m.Print("Type EXIT to return to Tha ZUVENator", true);
  m.Print("", true);
  m.RunShell();

  m.SetGraphicsMode(ScreenMode::Graphics);
  m.PutBlock(0, 0, s.PictureBuffer, 0, PutMode::Replace);
  m.SetScreenPages(core::kPatternPage, 0);
  m.PutBlock(0, 0, s.PatternPageImage, 0, PutMode::Replace);
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
}

}  // namespace app
