// E: per-colour stipple, symbol and random-generator settings.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace ansi {

void SpecialEffects(platform::Machine& m, core::State& s);

}  // namespace ansi
