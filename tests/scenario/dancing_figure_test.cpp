// D and the screen saver, through the main loop: where each step of the dancing
// figure lands, what the screen saver leaves of page 0, and the figure's picture
// file the screen saver needs even when the figure is off.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/dancing_fool.h"
#include "platform/block_image.h"
#include "support/picture_scenario.h"

namespace {

using namespace testing_support;

// The figure's area beside the Canvas, above the status labels of rows 17 to 21.
constexpr int kAreaLeft = 220, kAreaRight = 319, kAreaTop = 10, kAreaAboveLabels = 127;

// Where a step drew: frame 1..6 at (x, y).
using Step = std::tuple<int, int, int>;

// Frame k of the table drawn alone on a black page at (x, y).
platform::GraphicsPage FrameAt(const core::State& s, int k, int x, int y) {
  platform::NullHost host;
  platform::Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  m.PutBlock(x, y, s.session.FoolFrames, core::FoolFrameOffset(k), platform::PutMode::Replace);
  return m.graphicsPage(0);
}

// The steps (frame and place in 228..232 by 19..21) whose whole frame the page shows.
std::vector<Step> StepsShown(const core::State& s, const std::vector<uint8_t>& page) {
  std::vector<Step> shown;
  for (int k = 1; k <= 6; ++k) {
    const auto size =
        platform::block_image::ReadSize(s.session.FoolFrames, core::FoolFrameOffset(k));
    if (!size) continue;
    for (int x = 228; x <= 232; ++x) {
      for (int y = 19; y <= 21; ++y) {
        const platform::GraphicsPage alone = FrameAt(s, k, x, y);
        bool same = true;
        for (int fy = y; same && fy < y + size->height; ++fy) {
          for (int fx = x; same && fx < x + size->width; ++fx) {
            same = page[fy * 320 + fx] == alone[fy * 320 + fx];
          }
        }
        if (same) shown.emplace_back(k, x, y);
      }
    }
  }
  return shown;
}

TEST(DancingFigure, EachStepShowsOneOfTheSixPosesJustRightOfTheCanvas) {
  TempDir dir;
  std::string keys = "d";
  for (int i = 0; i < 8; ++i) keys += "{wait 0.35}{shot step" + std::to_string(i) + "}";
  auto run = RunIn(dir.path(), keys);
  ASSERT_TRUE(run.scriptUsedUp);
  const core::State& s = *run.state;
  ASSERT_TRUE(s.settings.foolOn);
  // The six poses were cut from the figure's picture, each a whole block image.
  for (int k = 1; k <= 6; ++k) {
    const auto& r = core::kFoolFrameRects[k - 1];
    const auto size =
        platform::block_image::ReadSize(s.session.FoolFrames, core::FoolFrameOffset(k));
    ASSERT_TRUE(size) << k;
    EXPECT_EQ(size->width, r.x2 - r.x1 + 1) << k;
    EXPECT_EQ(size->height, r.y2 - r.y1 + 1) << k;
  }

  std::set<Step> seen;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "step" + std::to_string(i);
    const std::vector<uint8_t> shot = ReadShot(dir.path() / (name + ".png"));
    ASSERT_EQ(shot.size(), static_cast<size_t>(320 * 200)) << name;
    const std::vector<Step> steps = StepsShown(s, shot);
    ASSERT_FALSE(steps.empty()) << name << ": no pose at any of the figure's places";
    seen.insert(steps.begin(), steps.end());
    // Nothing is ever drawn left of x 228, and nothing lit lies outside what some
    // frame at some place reaches (x 228..292, y 19..101).
    for (int y = kAreaTop; y <= kAreaAboveLabels; ++y) {
      for (int x = kAreaLeft; x <= kAreaRight; ++x) {
        if (shot[y * 320 + x] == 0) continue;
        ASSERT_TRUE(x >= 228 && x <= 292 && y >= 19 && y <= 101)
            << name << ": lit pixel at " << x << "," << y;
      }
    }
  }
  // The figure jitters and changes pose.
  EXPECT_GE(seen.size(), 3u);
}

// Page 0 as it was before but for the figure's area: the screen saver erased the
// figure there and switched it off. (The status labels inside the area are the
// main loop's to redraw at its next key.)
TEST(ScreenSaver, WithTheFigureOnItErasesItAndLeavesTheRestOfPageZero) {
  TempDir dir;
  const std::string paint = "+++{Right}{Right}{Down}++{Left}d";
  auto before = RunIn(dir.path(), paint + "{wait 1}");
  // 301 clock changes start it; "q" ends it and must not ask to quit.
  auto run = RunIn(dir.path(), paint + "{wait 303}q");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->settings.foolOn, false);
  EXPECT_EQ(run.state->session.quitRequested, false);
  EXPECT_EQ(run.machine->shownPage(), 0);
  EXPECT_EQ(run.machine->drawnPage(), 0);
  EXPECT_TRUE(AllBlack(run.machine->graphicsPage(5)));

  const auto& page = run.machine->graphicsPage(0);
  const auto& was = before.machine->graphicsPage(0);
  int lit = 0, changed = 0;
  for (int y = 0; y < 192; ++y) {  // all but the clock row
    for (int x = 0; x < 320; ++x) {
      const bool area = x >= kAreaLeft && y >= kAreaTop && y <= 160;
      if (area) {
        if (y <= kAreaAboveLabels) lit += page[y * 320 + x] != 0;
      } else {
        changed += page[y * 320 + x] != was[y * 320 + x];
      }
    }
  }
  EXPECT_EQ(lit, 0);
  EXPECT_EQ(changed, 0);
}

TEST(ScreenSaver, WithTheFigureOffItStillNeedsTheFiguresPicture) {
  TempDir dir;
  for (const char* name : {"ZUVEN.PIC", "KOLIX.PIC"}) {
    std::filesystem::copy_file(std::filesystem::path(ZUV_PICTURE_DIR) / name, dir.path() / name);
  }
  frontend::headless::RunOptions options = Options(dir.path());
  options.pictureFolders.clear();
  auto run = frontend::headless::RunScript(std::string(kPastTitle) + "{wait 303}", options);
  EXPECT_FALSE(run.scriptUsedUp);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.screenText,
            "Error: Unable to locate tha file DFP.PIC\n"
            "Tha Kolix ZUVENator iz unable to run without that file\n");
}

}  // namespace
