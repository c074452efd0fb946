// P: save and load .ZUV pictures, list files, and convert a band to an .ANS file.
#pragma once

#include "app/state.h"
#include "platform/machine.h"

namespace ansi {

void PictureManager(platform::Machine& m, app::State& s);

}  // namespace ansi
