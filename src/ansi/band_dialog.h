// The choice of the band of Canvas rows an ANSI conversion covers: first its top
// row, then its height, both with the cursor keys over the Canvas.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace ansi {

struct Band {
  float top = 0;     // Canvas row, 0..139
  float height = 0;  // at least 10 (9 when odd), at most 150 - top
};

// Runs both stages on page 0. True after Enter in the second stage with `band` set;
// false after Esc in either stage. The Canvas is left as it was.
bool BandDialog(platform::Machine& m, core::State& s, Band& band);

}  // namespace ansi
