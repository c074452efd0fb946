// The emulated clock. Every platform operation spends a small fixed cost, so the
// program's own loops set the pace: an idle main-loop pass is about a millisecond,
// and a frame is presented whenever the clock crosses a 1/60 s boundary.
#pragma once

#include <cstdint>

namespace platform {

// Costs in emulated microseconds. The idle main-loop pass (three cursor fills, the
// clock text, the dance test's seconds, a poll and a colour set) adds up to
// 1013 us: not a divisor of the frame period, so successive frames sample every
// phase of the cursor's black / white / colour blink.
namespace cost {
inline constexpr int64_t kPoll = 253;
inline constexpr int64_t kTimeOfDay = 257;
inline constexpr int64_t kSeconds = 251;
inline constexpr int64_t kFill = 83;
// Setting a colour, the pages or the viewport: a few register writes.
inline constexpr int64_t kSetting = 3;
inline constexpr int64_t kPixel = 1;
inline constexpr int64_t kLine = 4;
inline constexpr int64_t kChar = 2;
inline constexpr int64_t kBlock = 20;
inline constexpr int64_t kFileOp = 1000;
// One pass of the shell's loop: output shown, keys passed on, a poll.
inline constexpr int64_t kShellPass = 1000;
}  // namespace cost

inline constexpr int64_t kMicrosPerSecond = 1'000'000;
inline constexpr int kFramesPerSecond = 60;
// The PC's timer ticks 1193180 / 65536 times a second.
inline constexpr double kTicksPerSecond = 1193180.0 / 65536.0;

class Clock {
 public:
  int64_t micros() const { return micros_; }
  int64_t frame() const { return micros_ * kFramesPerSecond / kMicrosPerSecond; }
  // Advances; true when a frame boundary was crossed.
  bool Advance(int64_t us) {
    int64_t before = frame();
    micros_ += us;
    return frame() != before;
  }

 private:
  int64_t micros_ = 0;
};

}  // namespace platform
