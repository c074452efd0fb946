#include "app/os_shell.h"

#include "core/working_screen.h"

namespace app {

using platform::ScreenMode;

void OsShell(Machine& m, State& s) {
  // The shell runs on the text screen; the working screen and the fill pattern are
  // kept whole across the visit, taken from the whole screen.
  m.ResetViewport();
  core::LeaveForTextScreen(m, s);
  m.Print("Type EXIT to return to Tha ZUVENator", true);
  m.Print("", true);
  m.RunShell();
  core::BackFromTextScreen(m, s);
}

}  // namespace app
