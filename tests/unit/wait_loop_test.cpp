// The one wait loop every key-waiting command runs: idle passes until a key, with
// the cursor painted at fixed steps of each pass and the drawing outside the Canvas
// handed to the caller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/ticker.h"
#include "platform/machine.h"
#include "support/widget_fixture.h"

namespace {

using core::WaitStep;

struct WaitCase {
  const char* name;
  bool foolOn;
  int expectedOutside;  // calls for the one pass that finds the key
};

class WaitLoop : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitLoop, PaintsEveryStepInOrderAndHandsOverTheDance) {
  const WaitCase& c = GetParam();
  testing_support::KeyHost host({"a", "b"});
  platform::Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  core::State s;
  s.settings.foolOn = c.foolOn;
  // Divisor 1: the dance test passes on every pass while the figure is on.
  core::IdleTicker ticker(1, core::ClockKind::Counting);
  std::vector<WaitStep> steps;
  int outside = 0;
  const std::string key = ticker.WaitForKey(
      m, s, [&](WaitStep step) { steps.push_back(step); }, [&](auto&&) { ++outside; });
  EXPECT_EQ(key, "a");
  const std::vector<WaitStep> onePass = {WaitStep::PassStarted, WaitStep::ClockRead,
                                         WaitStep::Danced, WaitStep::ClockShown,
                                         WaitStep::KeyPolled};
  EXPECT_EQ(steps, onePass);
  EXPECT_EQ(outside, c.expectedOutside);
  EXPECT_EQ(ticker.idleCount(), 0);
  // The next key is still there for the next wait.
  EXPECT_EQ(ticker.WaitForKey(m, s, core::kNoCursor, [](auto&&) {}), "b");
}

INSTANTIATE_TEST_SUITE_P(Fool, WaitLoop,
                         ::testing::Values(WaitCase{"Dancing", true, 1},
                                           WaitCase{"Away", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
