// ZUVEN.PIC: the program's title picture.
#pragma once

#include "platform/machine.h"

namespace assets {

void DrawTitlePicture(platform::Machine& m);

}  // namespace assets
