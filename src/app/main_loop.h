// The main command loop with the drawing cursor, and the non-draw mode.
#pragma once

#include <string>

#include "core/state.h"
#include "core/ticker.h"
#include "platform/machine.h"

namespace app {

using core::State;
using platform::Machine;

// Lays out the working screen and runs until quitRequested is set; leaves the
// 80-column text screen selected. A `startPicture` is loaded into the Canvas
// first, as P's Load does, and U brings back the white Canvas.
void MainLoop(Machine& m, State& s, const std::string& startPicture = {});

// Key N. Shares the main loop's clock and idle count.
void NonDrawMode(Machine& m, State& s, core::IdleTicker& ticker);

}  // namespace app
