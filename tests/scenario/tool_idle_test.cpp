// While the box and arc tools wait for keys over their preview, the dancing figure
// keeps dancing beside the Canvas and, after five idle minutes, the screen saver
// takes over and gives the preview back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/tool_scenario.h"

namespace {

using namespace testing_support;

struct ToolCase {
  const char* what;
  std::string toLoop;  // from the main loop to the tool's adjust loop
  Picture preview;     // the Canvas while the tool waits
  Picture done;        // the Canvas after Enter
};

std::vector<ToolCase> Tools() {
  auto box = [](platform::Machine& m) { m.DrawBox(130, 20, 180, 110, 4); };
  auto arc = [](platform::Machine& m) {
    m.SetViewport(120, 10, 198, 160);
    m.DrawEllipse(40, 75, 30, 4, 0.0, 359 * 0.0175f, 0.78f);
  };
  return {
      // The box tool's brush is white when it polls.
      {"box", "b{Down}{Enter}10{Enter}10{Enter}60{Enter}100{Enter}4{Enter}", Drawn(box, 15),
       Drawn(box, 15)},
      // The arc tool hides the brush.
      {"arc", "a40{Enter}75{Enter}4{Enter}30{Enter}{Enter}{Enter}{Enter}", Drawn(arc, -1),
       Drawn(arc, 15)},
  };
}

// The figure area's pixels, to tell its poses and places apart.
std::vector<uint8_t> FigureArea(const platform::Machine& m) {
  std::vector<uint8_t> area;
  const auto& page = m.graphicsPage(0);
  for (int y = 10; y <= 120; ++y) {
    for (int x = 220; x <= 319; ++x) area.push_back(page[y * 320 + x]);
  }
  return area;
}

TEST(ToolsWhileWaiting, TheDancingFigureKeepsMoving) {
  for (const ToolCase& c : Tools()) {
    TempDir dir;
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> frames;
    frontend::headless::RunOptions options = Options(dir.path());
    options.onPresent = [&](const platform::Machine& m) {
      frames.emplace_back(m.clock().micros(), FigureArea(m));
    };
    auto run = frontend::headless::RunScript(
        std::string(kPastTitle) + "d" + c.toLoop + "{shot waiting}{wait 3}", options);
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    EXPECT_EQ(run.state->settings.foolOn, true) << c.what;
    // No failure reached the error handler: the tool is still waiting over its shape.
    EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), c.preview), 0) << c.what;
    const int64_t end = run.machine->clock().micros();
    // Told apart by equality alone: the figure areas have no order to keep.
    std::vector<std::vector<uint8_t>> poses;
    for (const auto& [t, area] : frames) {
      if (t >= end - 2'500'000 && std::find(poses.begin(), poses.end(), area) == poses.end()) {
        poses.push_back(area);
      }
    }
    EXPECT_GE(poses.size(), 3u) << c.what;
  }
}

// 301 clock changes without a key start the screen saver; its key ("Up", which
// would otherwise move the shape) is used up, and the preview is as it was.
TEST(ToolsWhileWaiting, TheScreenSaverComesAndGoes) {
  for (const ToolCase& c : Tools()) {
    TempDir dir;
    std::map<int, int> shownPages;
    frontend::headless::RunOptions options = Options(dir.path());
    options.onPresent = [&](const platform::Machine& m) { ++shownPages[m.shownPage()]; };
    auto run = frontend::headless::RunScript(
        kPastTitle + c.toLoop + "{shot before}{wait 303}{Up}{shot after}{Enter}", options);
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    EXPECT_GT(shownPages[5], 0) << c.what;
    EXPECT_EQ(run.machine->shownPage(), 0) << c.what;
    EXPECT_EQ(run.state->settings.foolOn, false) << c.what;
    const auto before = ShotPage(dir.path() / "before.png");
    const auto after = ShotPage(dir.path() / "after.png");
    EXPECT_EQ(Differences(CanvasOf(before), c.preview), 0) << c.what;
    EXPECT_EQ(Differences(CanvasOf(after), c.preview), 0) << c.what;
    EXPECT_EQ(RowText(after, 24), RowText(before, 24)) << c.what;
    EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), c.done), 0) << c.what;
  }
}

}  // namespace
