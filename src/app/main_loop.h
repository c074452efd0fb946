// The main command loop with the drawing cursor, and the non-draw mode.
#pragma once

#include "core/state.h"
#include "core/ticker.h"
#include "platform/machine.h"

namespace app {

using core::State;
using platform::Machine;

// Lays out the working screen and runs until quitRequested is set; leaves the
// 80-column text screen selected.
void MainLoop(Machine& m, State& s);

// Key N. Shares the main loop's clock and idle count.
void NonDrawMode(Machine& m, State& s, core::IdleTicker& ticker);

}  // namespace app
