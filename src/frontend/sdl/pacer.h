// Holds the emulated clock to real time at each keyboard poll. An idle program
// runs ahead of real time and sleeps the difference, so it costs almost nothing;
// a busy one falls behind and its clock jumps forward instead, so real work is
// never slowed and the time of day stays right. Work whose emulated cost is far
// above the real time it took (a batch of thousands of shapes) leaves a lead that
// is not slept off: that would only hold the screen still after the work is done.
#pragma once

#include <cstdint>

namespace frontend::sdl {

class Pacer {
 public:
  // Only a lead of this much is slept off: every wake-up costs the window's
  // client work, so fewer, longer sleeps keep an idle program cheap, and a frame
  // (16.7 ms) still lands within this of its time. Keys wake the sleep at once.
  static constexpr int64_t kSleepThreshold = 12'000;
  // One sleep is never longer than this, so keys and window events are seen soon.
  static constexpr int64_t kLongestSleep = 20'000;
  // The clock catches up once it is this far behind; short delays are run off by
  // the program's own pace.
  static constexpr int64_t kCatchUpThreshold = 50'000;
  // A lead this large did not build up over idle passes, which sleep theirs off
  // every few milliseconds: it is forgiven, and the clocks count as in step.
  static constexpr int64_t kForgiveThreshold = 50'000;

  struct Step {
    int64_t sleepMicros = 0;    // real time to sleep now
    int64_t catchUpMicros = 0;  // emulated time to let pass now
  };

  // realMicros: a steady real clock; emulatedMicros: the machine's clock.
  Step Next(int64_t realMicros, int64_t emulatedMicros);

 private:
  bool anchored_ = false;
  int64_t realAnchor_ = 0;
  int64_t emulatedAnchor_ = 0;
};

}  // namespace frontend::sdl
