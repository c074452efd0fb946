// The choice of the band of Canvas rows an ANSI conversion covers: first its top
// row, then its height, both with the cursor keys over the Canvas.
#pragma once

#include "core/band_outline.h"
#include "core/state.h"
#include "platform/machine.h"

namespace ansi {

// Runs both stages on page 0, the count of ANSI lines beside the Canvas. True after
// Enter in the second stage with `band` set; false after Esc in either stage. The
// Canvas is left as it was.
bool BandDialog(platform::Machine& m, core::State& s, core::Band& band);

}  // namespace ansi
