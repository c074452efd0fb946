#include "frontend/sdl/pacer.h"

#include <algorithm>

namespace frontend::sdl {

Pacer::Step Pacer::Next(int64_t realMicros, int64_t emulatedMicros) {
  if (!anchored_) {
    anchored_ = true;
    realAnchor_ = realMicros;
    emulatedAnchor_ = emulatedMicros;
    return {};
  }
  int64_t lead = (emulatedMicros - emulatedAnchor_) - (realMicros - realAnchor_);
  Step step;
  if (lead >= kForgiveThreshold) {
    emulatedAnchor_ += lead;
    return step;
  }
  if (lead >= kSleepThreshold) step.sleepMicros = std::min(lead, kLongestSleep);
  if (lead <= -kCatchUpThreshold) step.catchUpMicros = -lead;
  return step;
}

}  // namespace frontend::sdl
