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
      {"one sleep is short", 10'000, 45'000, Pacer::kLongestSleep, 0},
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

}  // namespace
