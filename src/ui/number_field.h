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

void NumberField(platform::Machine& m, core::State& s, float min, float max, float deflt,
                 float maxDigits, float decimals, FieldScreen screen, const std::string& prompt,
                 float& result);

// A whole number (no point) typed on the graphics screen: how the drawing tools ask
// for coordinates, sizes and counts.
void AskWhole(platform::Machine& m, core::State& s, float min, float max, float deflt,
              float maxDigits, const std::string& prompt, float& result);

// What becomes of the colour chart once AskColour has its answer: cleared, or kept
// up for a caller that writes a message row first and clears it itself.
enum class ChartAfter { Cleared, KeptUp };

// A colour 0..15 typed with the chart of all sixteen beside the field.
float AskColour(platform::Machine& m, core::State& s, float deflt, const std::string& prompt,
                ChartAfter chart = ChartAfter::Cleared);

}  // namespace ui
