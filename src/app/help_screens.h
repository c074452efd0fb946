// The help screens: the command list and a page of explanation for each command
// letter, shown on page 1 so the working screen stays as it was.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace app {

using core::State;
using platform::Machine;

// Keys H, h and ?, in the main loop and in the non-draw mode. Returns when the
// space bar is pressed, with page 0 drawn and shown again.
void HelpScreens(Machine& m, State& s);

}  // namespace app
