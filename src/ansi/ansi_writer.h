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

// The colour sequence, ESC "[" ... "m", written before a text cell of foreground
// 0..31 (16..31 blinking) on background 0..7. blinkInEffect tells that the
// terminal still blinks from an earlier sequence of the line: a bright cell then
// resets first ("0;1;"), since "1;" alone would leave it blinking.
std::string TextCellSequence(int fore, int back, bool blinkInEffect);

// The foreground a text cell is remembered by: blinking colours without the 16.
inline int ReducedFore(int fore) {
  return fore >= 16 ? fore - 16 : fore;
}

// The progress shown on text row 24: three integer digits, a point, two decimals
// and "% Complete", as in "  8.33% Complete".
std::string ProgressText(float percentDone);

void AnsiWriter(platform::Machine& m, app::State& s, const std::string& fileName, float bandTop,
                float bandHeight);

}  // namespace ansi
