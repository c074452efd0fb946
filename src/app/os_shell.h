// O: the operating system's command shell on the text screen, and back to the
// picture as it was.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace app {

using core::State;
using platform::Machine;

void OsShell(Machine& m, State& s);

}  // namespace app
