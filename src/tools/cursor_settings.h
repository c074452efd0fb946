// C (cursor colour and size), J (jump factor) and L (locate / move the cursor).
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace tools {

void CursorSettings(platform::Machine& m, core::State& s);
void JumpFactor(platform::Machine& m, core::State& s);
void Locate(platform::Machine& m, core::State& s);

}  // namespace tools
