// Turns a band of Canvas rows (with the text layer over it) into an .ANS file.
#pragma once

#include <string>

#include "app/state.h"
#include "platform/machine.h"

namespace ansi {

// The ANSI colour code of a colour: layer 1 background (40 + digit), layer 2
// foreground (30 + digit); bright colours have no background code and take their
// dark counterpart's foreground code; anything else gives 0.
int AnsiColorCode(float colour, int layer);

void AnsiWriter(platform::Machine& m, app::State& s, const std::string& fileName, float bandTop,
                float bandHeight);

}  // namespace ansi
