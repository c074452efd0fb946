// Start-up: tables, handler, seed, title pictures, notice screen, start values,
// the main loop and the credits.
#pragma once

#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace app {

using core::State;
using platform::Machine;

// Runs start-up, the main loop and the credits. Ends by returning 0 or by
// platform::ProgramEnd. A `startPicture` is loaded once the working screen is up.
int StartUp(Machine& m, State& s, const std::string& startPicture = {});

// The two title pictures and the notice screen.
void TitleScreen(Machine& m, State& s);
// The start values of the shared variables, the PatternPage's empty grid and the
// StrokeFont.
void SetStartValues(Machine& m, State& s);
// Clears the PatternPage (page 7) with page 0 shown and draws its empty grid: 8
// columns by 15 rows of 10-pixel cells. Leaves drawing on page 7.
void DrawEmptyPatternPage(Machine& m);

}  // namespace app
