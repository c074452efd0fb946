// R: floods the region under the drawing cursor with the fill colour or the fill
// pattern, up to the border colour and never past the Canvas.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace tools {

void RegionFill(platform::Machine& m, core::State& s);

}  // namespace tools
