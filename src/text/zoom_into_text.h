// Picture-to-text: a band of Canvas rows chosen with the cursor keys becomes text
// cells, each pair of stacked pixels one block character in the pair's colours.
#pragma once

#include "core/state.h"
#include "core/text_layer.h"
#include "platform/machine.h"

namespace text {

// Both phases (top, then height) on page 0; Esc in either converts nothing. The
// Canvas is left as it was.
void ZoomIntoText(platform::Machine& m, core::State& s);

// The cell standing for an upper pixel of colour `upper` over a lower one of
// colour `lower` (both 0..15): a half block, a full block or a blank.
core::TextCell PixelPairCell(int upper, int lower);

}  // namespace text
