// DFP.PIC: six poses of the dancing fool, each inside the rectangle the program
// cuts it from.
#pragma once

#include "platform/machine.h"

namespace assets {

void DrawFoolPicture(platform::Machine& m);

}  // namespace assets
