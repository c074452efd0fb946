// Start-up: tables, handler, seed, title pictures, notice screen, start values,
// the main loop and the credits.
#pragma once

#include <string>

#include "app/state.h"
#include "platform/machine.h"

namespace app {

using platform::Machine;

// The program: runs start-up, the main loop and the credits. Ends by returning 0
// or by platform::ProgramEnd.
int StartUp(Machine& m, State& s);

// Loads a .PIC file into PictureBuffer and undoes its word exchange.
void LoadPicFile(Machine& m, State& s, const std::string& name);
// PutBlock at (0,0) of the block image at byte 20 of PictureBuffer.
void ShowPicFile(Machine& m, State& s);
void TitleScreen(Machine& m, State& s);
// Step 5 of start-up: start values, the PatternPage grid and the StrokeFont.
void SetStartValues(Machine& m, State& s);

}  // namespace app
