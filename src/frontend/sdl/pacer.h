// Holds the emulated clock to real time at each keyboard poll. An idle program
// runs ahead of real time and sleeps the difference, so it costs almost nothing;
// a busy one falls behind and its clock jumps forward instead, so real work is
// never slowed and the time of day stays right. Work whose emulated cost is far
// above the real time it took (a batch of thousands of shapes) leaves a lead that
// is not slept off: that would only hold the screen still after the work is done.
#pragma once

#include <cstddef>
#include <cstdint>

namespace frontend::sdl {

// What every real-time host (the window, the page) paces itself by.
namespace pace {
inline constexpr int64_t kMicrosPerSecond = 1'000'000;
// Presents closer together than this are skipped: the display shows no more.
inline constexpr int64_t kMinPresentGap = 8'000;
// A key's effect is shown as soon as the program polls again after handling it,
// but never sooner than this after the last present.
inline constexpr int64_t kMinKeyPresentGap = 2'000;
// A sleep cut short for the clock's next second or the blink's next phase ends
// this long after it, so the time read on waking is past it.
inline constexpr int64_t kTickMargin = 1'000;
// Blinking text and the text cursor: a quarter second on, a quarter second off.
inline constexpr int64_t kBlinkHalfPeriod = 250'000;
// The PC's keyboard buffer holds this many keys; more are dropped.
inline constexpr size_t kKeyBuffer = 15;
}  // namespace pace

class Pacer {
 public:
  // Only a lead of this much is slept off. Every wake-up costs the window's client
  // work and the present that follows it, so an idle program runs in bursts of
  // about two frames and is woken about thirty times a second. A burst crosses a
  // frame boundary or two and the first that differs from the screen is shown, so
  // the frames still sample the page at every phase of a loop and the cursor
  // flickers through its colours; and a burst is shorter than a tick of the PC's
  // timer (55 ms), so the passes still see every value of the time of day. Keys
  // wake the sleep at once, and the next tick of the clock or of the blink cuts it
  // short (see MicrosToNextSecond).
  static constexpr int64_t kSleepThreshold = 30'000;
  // One sleep is never longer than this: a longer lead came from work, not from
  // idle passes, and is slept off in parts.
  static constexpr int64_t kLongestSleep = 40'000;
  // The clock catches up once it is this far behind; short delays are run off by
  // the program's own pace.
  static constexpr int64_t kCatchUpThreshold = 50'000;
  // A lead this large did not build up over idle passes, whose lead is at most the
  // threshold, a pass and the frame a cut-short sleep waits for: it is forgiven,
  // and the clocks count as in step.
  static constexpr int64_t kForgiveThreshold = 60'000;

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

// What changes on the screen by itself, whatever the program's pace: the clock's
// text at the next whole second of the time of day, and blinking text at the next
// phase of the blink. A sleep ends there, so the change is shown when it happens.
// Microseconds from `secondsSinceMidnight` to the next whole second (1 to 1,000,000).
int64_t MicrosToNextSecond(double secondsSinceMidnight);
// Microseconds from `micros` to the next multiple of `period` (1 to period).
int64_t MicrosToNextPhase(int64_t micros, int64_t period);

}  // namespace frontend::sdl
