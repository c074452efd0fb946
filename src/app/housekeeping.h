// Commands of the main loop that do not draw.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace app {

using core::State;
using platform::Machine;

void Undo(Machine& m, State& s);
// A white Canvas on a freshly laid-out screen; settings and text stay. The main
// loop took UndoImage before the key, so U right after brings the picture back.
void StartOver(Machine& m, State& s);
// Puts the drawing settings, the effects, the fill pattern and the text layer back
// to their empty state. The picture, cursorColor and the tag switches stay.
void Zap(Machine& m, State& s);
// The settings on page 1, with a sample of the fill tile when one is in use.
void ViewVariables(Machine& m, State& s);
void Quit(Machine& m, State& s);
void Credits(Machine& m, State& s);

}  // namespace app
