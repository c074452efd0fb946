/*
 * Compares how far the emulated and real clocks have moved since a common anchor, and turns the
 * difference into a sleep or a jump.
 */
#include "frontend/sdl/pacer.h"

#include <algorithm>
#include <cmath>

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
    // Moving the anchor cancels the lead: 70,000 is forgiven whole, with no sleep, and the next
    // call measures from zero.
    emulatedAnchor_ += lead;
    return step;
  }
  if (lead >= kSleepThreshold) step.sleepMicros = std::min(lead, kLongestSleep);
  if (lead <= -kCatchUpThreshold) step.catchUpMicros = -lead;
  return step;
}

int64_t MicrosToNextSecond(double secondsSinceMidnight) {
  const double fraction = secondsSinceMidnight - std::floor(secondsSinceMidnight);
  const auto into = static_cast<int64_t>(std::floor(fraction * 1e6));
  return 1'000'000 - std::clamp<int64_t>(into, 0, 999'999);
}

int64_t MicrosToNextPhase(int64_t micros, int64_t period) {
  if (period <= 0) return 1;
  // The second modulo handles negative times: -3 with period 10 gives 7, so 3 remain.
  const int64_t into = ((micros % period) + period) % period;
  return period - into;
}

}  // namespace frontend::sdl
