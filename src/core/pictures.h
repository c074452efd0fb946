// The .PIC pictures: the two title pictures and the dancing figure's poses.
#pragma once

#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace core {

using platform::Machine;

// Loads a .PIC file into PictureBuffer and undoes its word exchange. Sets fileName
// and arms the picture variant of the ErrorHandler first; does not draw.
void LoadPicFile(Machine& m, State& s, const std::string& name);

// PutBlock at (0,0) of the block image at byte 20 of PictureBuffer.
void ShowPicFile(Machine& m, State& s);

}  // namespace core
