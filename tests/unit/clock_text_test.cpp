/*
 * Checks the turning of a 24-hour time of day into ten characters of 12-hour clock, first from
 * fixed strings, then from a machine whose clock is set and moved on.
 */
#include <gtest/gtest.h>

#include "app/main_loop.h"

namespace {

TEST(ClockText, TwelveHourClockWithSuffix) {
  const std::pair<const char*, const char*> cases[] = {
      {"12:05:09", "12:05:09pm"}, {"00:05:09", "12:05:09am"}, {"21:00:00", "09:00:00pm"},
      {"23:59:59", "11:59:59pm"}, {"09:15:00", "09:15:00am"}, {"13:00:01", "01:00:01pm"},
      {"01:00:00", "01:00:00am"}, {"11:59:59", "11:59:59am"}, {"22:30:00", "10:30:00pm"},
  };
  for (auto [tod, want] : cases) {
    std::string got = core::ClockTextOf(tod);
    EXPECT_EQ(got, want) << tod;
    EXPECT_EQ(got.size(), 10u);
  }
}

TEST(ClockText, FollowsTheMachinesTimeOfDay) {
  platform::NullHost host;
  platform::Machine m(host);
  m.SetStartTime(21 * 3600 + 59 * 60 + 59);
  EXPECT_EQ(core::ClockText(m), "09:59:59pm");
  // The start is 21:59:59, and a million units is one second, just enough to carry through seconds
  // and minutes into the hour.
  m.Spend(1'000'000);
  EXPECT_EQ(core::ClockText(m), "10:00:00pm");
}

}  // namespace
