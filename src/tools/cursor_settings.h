// C (cursor colour and size), J (jump factor) and L (locate / move the cursor).
#pragma once

#include "app/state.h"
#include "platform/machine.h"

namespace tools {

void CursorSettings(platform::Machine& m, app::State& s);
void JumpFactor(platform::Machine& m, app::State& s);
void Locate(platform::Machine& m, app::State& s);

}  // namespace tools
