// F: the fill manager. Sets the solid fill colour or the border colour, or opens
// the pattern editor for a multi-colour fill pattern.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace tools {

void FillManager(platform::Machine& m, core::State& s);

}  // namespace tools
