// Holding the emulated clock to real time.
#include "frontend/sdl/pacer.h"

#include <gtest/gtest.h>

namespace {

using frontend::sdl::Pacer;

struct PaceCase {
  const char* what;
  int64_t real, emulated;  // both since the first poll, in microseconds
  int64_t sleep, catchUp;
};

TEST(Pacer, SleepsOffALeadForgivesALargeOneAndCatchesUpALargeLag) {
  const PaceCase cases[] = {
      {"in step", 10'000, 10'000, 0, 0},
      {"a small lead is kept", 10'000, 10'000 + Pacer::kSleepThreshold - 1'000, 0, 0},
      {"a lead is slept off", 10'000, 10'000 + Pacer::kSleepThreshold + 2'000,
       Pacer::kSleepThreshold + 2'000, 0},
      {"one sleep is short", 10'000, 10'000 + Pacer::kLongestSleep + 5'000, Pacer::kLongestSleep,
       0},
      {"a large lead is forgiven", 10'000, 110'000, 0, 0},
      {"a small lag is run off by the program", 60'000, 20'000, 0, 0},
      {"a large lag is caught up", 100'000, 20'000, 0, 80'000},
  };
  for (const PaceCase& c : cases) {
    Pacer p;
    // Both clocks start from arbitrary readings.
    Pacer::Step first = p.Next(7'000'000, 123'456);
    EXPECT_EQ(first.sleepMicros, 0) << c.what;
    EXPECT_EQ(first.catchUpMicros, 0) << c.what;
    Pacer::Step s = p.Next(7'000'000 + c.real, 123'456 + c.emulated);
    EXPECT_EQ(s.sleepMicros, c.sleep) << c.what;
    EXPECT_EQ(s.catchUpMicros, c.catchUp) << c.what;
  }
}

TEST(Pacer, AfterCatchingUpTheClocksAreInStep) {
  Pacer p;
  p.Next(0, 0);
  Pacer::Step s = p.Next(500'000, 100'000);
  ASSERT_EQ(s.catchUpMicros, 400'000);
  // The caller let that much emulated time pass; an idle millisecond later the
  // program is a millisecond ahead at most and neither sleeps nor jumps.
  s = p.Next(501'000, 100'000 + 400'000 + 1'500);
  EXPECT_EQ(s.sleepMicros, 0);
  EXPECT_EQ(s.catchUpMicros, 0);
  // Later it has run further ahead than the threshold, and sleeps that lead off.
  s = p.Next(502'000, 100'000 + 400'000 + 2'000 + Pacer::kSleepThreshold + 1'000);
  EXPECT_EQ(s.sleepMicros, Pacer::kSleepThreshold + 1'000);
}

// After a batch of work that cost far more emulated than real time, the program
// goes on at its idle pace at once instead of sleeping for the difference.
TEST(Pacer, AfterForgivingALeadTheClocksAreInStep) {
  Pacer p;
  p.Next(0, 0);
  Pacer::Step s = p.Next(5'000, 200'000);
  EXPECT_EQ(s.sleepMicros, 0);
  EXPECT_EQ(s.catchUpMicros, 0);
  s = p.Next(6'000, 200'000 + 1'500);
  EXPECT_EQ(s.sleepMicros, 0);
  s = p.Next(7'000, 200'000 + 2'000 + Pacer::kSleepThreshold + 1'000);
  EXPECT_EQ(s.sleepMicros, Pacer::kSleepThreshold + 1'000);
}

struct TickCase {
  const char* what;
  double seconds;
  int64_t micros;
};

TEST(NextTick, TheClocksNextWholeSecond) {
  const TickCase cases[] = {
      {"just past a second", 3600.0000015, 999'999},
      {"half way", 45.5, 500'000},
      {"just before the next", 59.9999995, 1},
      {"on a second: the next one, not this", 120.0, 1'000'000},
      {"the last second of the day", 86399.25, 750'000},
  };
  for (const TickCase& c : cases) {
    EXPECT_EQ(frontend::sdl::MicrosToNextSecond(c.seconds), c.micros) << c.what;
  }
}

TEST(NextTick, TheBlinksNextPhase) {
  using frontend::sdl::MicrosToNextPhase;
  EXPECT_EQ(MicrosToNextPhase(0, 250'000), 250'000);
  EXPECT_EQ(MicrosToNextPhase(1, 250'000), 249'999);
  EXPECT_EQ(MicrosToNextPhase(249'999, 250'000), 1);
  EXPECT_EQ(MicrosToNextPhase(1'000'100, 250'000), 249'900);
  // Before the real clock's start, as after it.
  EXPECT_EQ(MicrosToNextPhase(-100, 250'000), 100);
}

// An idle program's lead reaches the threshold a pass at a time, and a sleep cut
// short for a tick lets it run on for up to a frame more: none of that is forgiven,
// so an idle program keeps to real time.
TEST(Pacer, AnIdleLeadIsNeverForgiven) {
  constexpr int64_t kPass = 1'013;
  constexpr int64_t kFrame = 16'667;
  static_assert(Pacer::kSleepThreshold + kPass + kFrame + kPass < Pacer::kForgiveThreshold);
  static_assert(Pacer::kSleepThreshold < Pacer::kLongestSleep);
  Pacer p;
  p.Next(0, 0);
  Pacer::Step s = p.Next(100, Pacer::kSleepThreshold + kPass + kFrame + kPass);
  EXPECT_EQ(s.sleepMicros, Pacer::kLongestSleep);
  EXPECT_EQ(s.catchUpMicros, 0);
}

}  // namespace
