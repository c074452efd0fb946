// The band outline: its colour is 15 * r + 1 rounded, so the largest fractions
// give 16, which is drawn as 15, and it is never black; the Canvas is put back
// after the poll.
#include "core/band_outline.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/state.h"
#include "platform/machine.h"
#include "platform/random.h"

namespace {

// Sees the outline's colour on row 20 while the program polls.
class PollWatcher : public platform::Host {
 public:
  void OnPoll(platform::Machine& m) override { atPoll = m.graphicsPage(0)[20 * 320 + 150]; }
  void Present(const platform::Machine&) override {}
  int atPoll = -1;
};

// A seed whose first fraction lies in [low, high).
std::optional<float> SeedWithFirstFraction(float low, float high) {
  for (int seed = 0; seed < 1000000; ++seed) {
    platform::Random r;
    r.Seed(static_cast<float>(seed));
    const float f = r.Next();
    if (f >= low && f < high) return static_cast<float>(seed);
  }
  return std::nullopt;
}

TEST(BandOutline, ColoursRunFrom1To15) {
  struct Case {
    float low, high;
    int colour;
  };
  const Case cases[] = {
      {0.0f, 1.0f / 30, 1},          // 15 r + 1 below 1.5
      {14.6f / 15, 1.0f, 15},        // rounds to 16, drawn as 15
      {13.6f / 15, 14.4f / 15, 15},  // rounds to 15
      {6.6f / 15, 7.4f / 15, 8},
  };
  for (const Case& c : cases) {
    const std::optional<float> seed = SeedWithFirstFraction(c.low, c.high);
    ASSERT_TRUE(seed) << c.low;
    PollWatcher host;
    platform::Machine m(host);
    m.SetScreenMode(platform::ScreenMode::Graphics);
    auto s = std::make_unique<core::State>();
    m.FillBox(120, 10, 198, 160, 0);
    m.GetBlock(120, 10, 198, 160, s->session.PictureBuffer);
    m.SeedRandom(*seed);
    core::OutlineAndPoll(m, *s, 20, 20, "Press Esc to ferget it.      ");
    EXPECT_EQ(host.atPoll, c.colour) << c.low;
    EXPECT_EQ(m.graphicsPage(0)[20 * 320 + 150], 0) << "the Canvas is put back";
  }
}

}  // namespace
