// The command shell where there is none to run (the browser): O says so on the
// text screen and waits for a key, the way a shell that cannot be started does.
#include "platform/machine.h"
#include "platform/shell.h"

namespace platform {

std::string UserShell() {
  return {};
}

bool Machine::RunShell() {
  if (mode_ != ScreenMode::Text) {
    Fail(Failure::IllegalFunctionCall);
    return false;
  }
  Print("Sorry dude, thar iz no command shell in a web browzer.", true);
  Print("", true);
  Print("Press a key", false);
  while (PollKey().empty()) {
  }
  return false;
}

}  // namespace platform
