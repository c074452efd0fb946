// The flickering outline over a band of Canvas rows that the conversion's band
// dialog and picture-to-text show while the user places the band.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace core
