// The dialog that chooses a band of Canvas rows with the cursor keys, first its top
// row, then its height, under a flickering outline: the ANSI conversion and
// picture-to-text both use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/layout.h"
#include "core/state.h"
#include "platform/machine.h"

namespace core {

// One pass of a band dialog's wait: the outline (120, y1)-(198, y2) in a fresh
// random colour 1..15, the clock after `escText` and the figure, one poll, and the
// Canvas put back from PictureBuffer so the outline never becomes part of the
// picture. Returns the key, empty when none came.
std::string OutlineAndPoll(platform::Machine& m, State& s, float y1, float y2,
                           std::string_view escText);

// The top row after a key of the first phase: Up, PgUp and Home raise it by 2 and
// Down, PgDn and End lower it by 2, within 0..139. The last row a band can start
// on is 139, so from 138 the top becomes odd.
float StepBandTop(float top, const std::string& key);

// The first phase of placing a band: a one-row outline at `top`, moved by the keys
// as StepBandTop says, until Enter (true) or Esc (false).
bool PlaceBandTop(platform::Machine& m, State& s, float& top);

struct Band {
  float top = 0;     // Canvas row, 0..139
  float height = 0;  // at least 10 (9 when odd), at most 150 - top
};

// What tells one use of the band dialog from another.
struct BandDialogSetup {
  // Row 24 of the first stage, under the two rows both uses share.
  std::string_view topLastRow;
  // Row 22 of the second stage, over the two rows both uses share.
  std::string_view heightTopRow;
  // Whether both stages' row 24 ends its line.
  bool lastRowEndsLine = true;
  // The height offered first is top + this, at most the whole reach below the top;
  // without it, the whole reach.
  std::optional<float> firstReach = std::nullopt;
  // The count of ANSI lines on row 20, shown as the height changes.
  bool showLineCount = false;
  // Cleared when the dialog ends.
  ScreenArea clearArea = kPromptArea;
};

// Runs both stages on the shown page. True after Enter in the second stage with
// `band` set; false after Esc in either stage. The Canvas is left as it was.
bool BandDialog(platform::Machine& m, State& s, const BandDialogSetup& setup, Band& band);

}  // namespace core
