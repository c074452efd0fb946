// Commands of the main loop that do not draw.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace app {

using core::State;
using platform::Machine;

void Undo(Machine& m, State& s);
void Quit(Machine& m, State& s);
void Credits(Machine& m, State& s);

}  // namespace app
