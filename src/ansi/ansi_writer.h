// Turns a band of Canvas rows (with the text layer over it) into an .ANS file:
// reads the band from the screen with its progress marks, has the encoder write
// the lines, and ends the file with the tag lines.
#pragma once

#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace ansi {

// The progress shown on text row 24: three integer digits, a point, two decimals
// and "% Complete", as in "  8.33% Complete".
std::string ProgressText(float percentDone);

void AnsiWriter(platform::Machine& m, core::State& s, const std::string& fileName, float bandTop,
                float bandHeight);

}  // namespace ansi
