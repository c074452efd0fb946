// Commands of the main loop that do not draw.
#pragma once

#include "app/state.h"
#include "platform/machine.h"

namespace app {

using platform::Machine;

void Undo(Machine& m, State& s);
void Quit(Machine& m, State& s);
void Credits(Machine& m, State& s);
// Waits for one key with the plain ticker of divisor 3; returns it (consumed).
std::string WaitForAnswer(Machine& m, State& s);

}  // namespace app
