// G: a batch of random dots, circles, squares, rectangles or triangles inside a
// border box, in the colours the special-effects menu leaves switched on.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace tools {

void RandomGenerator(platform::Machine& m, core::State& s);

}  // namespace tools
