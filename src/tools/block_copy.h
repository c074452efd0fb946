// X (copy a block: true, reverse or blend) and I (mirror a block left-right or
// top-bottom). Both work on page 1, on a copy of the Canvas, and bring the result
// back, so the source is read as it was and may overlap the destination freely.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace tools {

void BlockCopy(platform::Machine& m, core::State& s);
void MirrorBlock(platform::Machine& m, core::State& s);

}  // namespace tools
