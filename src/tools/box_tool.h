// B: a line, a box outline or a filled block between two typed corners, fine-tuned
// with the cursor keys while it is shown over the picture.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace tools {

void BoxTool(platform::Machine& m, core::State& s);

}  // namespace tools
