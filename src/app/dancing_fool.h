// The dancing figure beside the Canvas and the screen saver.
#pragma once

#include "app/state.h"
#include "platform/machine.h"

namespace app {

using platform::Machine;

// Byte offset of frame k (1..6) in FoolFrames.
inline constexpr size_t FoolFrameOffset(int k) {
  return static_cast<size_t>(k - 1) * 3000;
}

void FoolToggle(Machine& m, State& s);
void FoolStep(Machine& m, State& s);
// Returns after a key, which it consumes.
void ScreenSaver(Machine& m, State& s);

}  // namespace app
