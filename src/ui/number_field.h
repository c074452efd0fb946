// The numeric entry field on row 24.
#pragma once

#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace ui {

// Where the field is typed: on the graphics screen's 40-column grid, with the
// idle ticker running, or on the 80-column text screen, without it.
enum class FieldScreen { Text, Graphics };

// What a typed entry is worth: an optional sign, digits and a point ("." whatever
// the host's locale says), the longest such start of the text read as a number
// rounded to nearest; 0 when it holds no digit ("", "-", ".") or is out of range.
float FieldNumberValue(const std::string& text);

// What happens to the colour chart around a field: none shown, shown beside it and
// cleared once the answer is in, or left up for a caller that writes a message row
// first and clears it itself.
enum class ColourChart { None, Cleared, KeptUp };

// What a field asks for: the prompt, the range offered and the value Enter alone
// takes, how many characters it accepts and whether a point is one of them, and
// where it is typed. Out of range answers are clamped into low..high.
struct NumberSpec {
  std::string prompt;
  float low = 0;
  float high = 0;
  float deflt = 0;
  float digits = 2;
  float decimals = 0;
  FieldScreen screen = FieldScreen::Graphics;
  ColourChart chart = ColourChart::None;
};

// Asks for a number on row 24 and gives the answer.
float NumberField(platform::Machine& m, core::State& s, const NumberSpec& field);

}  // namespace ui
