// E: per-colour stipple, symbol and random-generator settings.
#pragma once

#include "app/state.h"
#include "platform/machine.h"

namespace ansi {

void SpecialEffects(platform::Machine& m, app::State& s);

}  // namespace ansi
