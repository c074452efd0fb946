// The main loop: cursor moves and clamping, painting, + - *, undo, non-draw mode,
// the dancing figure, the screen saver, quit, and repeatable runs.
#include <gtest/gtest.h>

#include <map>

#include "core/layout.h"
#include "platform/block_image.h"
#include "support/picture_scenario.h"
#include "support/scenario.h"

namespace {

using testing_support::kPastTitle;
using testing_support::Pixel;
using testing_support::Repeat;
using testing_support::RunKeys;
using testing_support::TempDir;

std::string Keys(const std::string& afterTitle) {
  return kPastTitle + afterTitle;
}

// C, J and L set the brush size, the jump factor and the position.
std::string SetCursorSize(int width, int height) {
  return "c{Down}{Enter}" + std::to_string(height) + "{Enter}c{Down}{Down}{Enter}" +
         std::to_string(width) + "{Enter}";
}
std::string SetJump(int x, int y) {
  return "j{Enter}" + std::to_string(x) + "{Enter}j{Down}{Enter}" + std::to_string(y) + "{Enter}";
}
std::string SetPosition(int x, int y) {
  return "l{Down}{Down}{Down}{Down}{Enter}" + std::to_string(x) + "{Enter}" + std::to_string(y) +
         "{Enter}";
}

struct MoveCase {
  const char* name;
  int width, height, jumpX, jumpY, x, y;
  const char* key;
  float wantX, wantY;
};

class CursorMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(CursorMoveTest, MovesAndClamps) {
  const MoveCase& c = GetParam();
  TempDir dir;
  auto run = RunKeys(Keys(SetCursorSize(c.width, c.height) + SetJump(c.jumpX, c.jumpY) +
                          SetPosition(c.x, c.y) + c.key),
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->settings.cursorX, c.wantX);
  EXPECT_EQ(run.state->settings.cursorY, c.wantY);
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, CursorMoveTest,
    testing::Values(MoveCase{"RightStopsAtTheBrushWidth", 5, 1, 10, 1, 70, 75, "{Right}", 74, 75},
                    MoveCase{"RightmostForOnePixel", 1, 1, 10, 1, 70, 75, "{Right}", 78, 75},
                    MoveCase{"UpStopsAtZero", 1, 1, 1, 5, 40, 3, "{Up}", 40, 0},
                    MoveCase{"DownStopsAtTheBrushHeight", 1, 3, 1, 1, 40, 148, "{Down}", 40, 148},
                    MoveCase{"PgDnIsDownRight", 1, 1, 2, 3, 40, 75, "{PgDn}", 42, 78},
                    MoveCase{"HomeIsUpLeft", 1, 1, 2, 3, 40, 75, "{Home}", 38, 72},
                    MoveCase{"EndIsDownLeft", 1, 1, 2, 3, 40, 75, "{End}", 38, 78},
                    MoveCase{"PgUpIsUpRight", 1, 1, 2, 3, 40, 75, "{PgUp}", 42, 72},
                    MoveCase{"TallBrushIsPulledUpByTheNextKey", 1, 50, 1, 1, 40, 140, "x", 40,
                             101}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// C and L only store the brush's size and place; until the next key pulls it back
// inside, the part of the brush that hangs over the edge paints nothing: the
// frame, the gap, the area right of the frame and the prompt rows stay as they
// were, while the Canvas under the brush is painted as usual.
TEST(MainLoop, ABrushOverTheEdgePaintsOnlyTheCanvas) {
  struct Case {
    const char* name;
    int width, height, x, y;
    float clampedX, clampedY;  // where the next key puts it
  };
  const Case cases[] = {
      {"tall at the bottom", 1, 50, 40, 140, 40, 101},
      {"wide at the right", 50, 1, 78, 75, 29, 75},
      {"large in the corner", 50, 50, 78, 150, 29, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string setUp = SetCursorSize(c.width, c.height) + SetPosition(c.x, c.y);
    for (const char* more : {"", "*"}) {
      SCOPED_TRACE(*more ? "after the next key" : "before the next key");
      TempDir dir;
      auto run = RunKeys(Keys(setUp + more), dir.path());
      ASSERT_TRUE(run.scriptUsedUp);
      const platform::GraphicsPage& page = run.machine->graphicsPage(0);
      if (!*more) {
        // Stored as typed; the brush's Canvas part shows the white of its blink.
        EXPECT_EQ(run.state->settings.cursorX, c.x);
        EXPECT_EQ(run.state->settings.cursorY, c.y);
        EXPECT_EQ(Pixel(run, 0, std::min(c.x + 120 + c.width - 1, 198),
                        std::min(c.y + 10 + c.height - 1, 160)),
                  15);
      } else {
        EXPECT_EQ(run.state->settings.cursorX, c.clampedX);
        EXPECT_EQ(run.state->settings.cursorY, c.clampedY);
      }
      testing_support::ExpectFrameAndStripIntact(page);
      // Under the frame: the prompt rows, and left of the status rows' text the
      // lowest pixel rows of row 21.
      for (int y = core::kFrameBottom + 1; y < 192; ++y) {
        for (int x = 0; x < platform::kWidth; ++x) {
          if (y < 168 && x >= 216) continue;
          ASSERT_EQ(page[y * 320 + x], 0) << x << "," << y;
        }
      }
      // Right of the frame, under the title and above the status rows (y 128 on).
      for (int y = 8; y < 128; ++y) {
        for (int x = 201; x < platform::kWidth; ++x)
          ASSERT_EQ(page[y * 320 + x], 0) << x << "," << y;
      }
    }
  }
}

TEST(MainLoop, TheBrushPaintsWhereItGoes) {
  TempDir dir;
  auto run = RunKeys(Keys("++++{Right}{Right}{Down}"), dir.path());
  EXPECT_EQ(run.state->settings.cursorColor, 4);
  // The start pixel was painted black before the colour changed; the rest in 4.
  EXPECT_EQ(Pixel(run, 0, 160, 85), 4);
  EXPECT_EQ(Pixel(run, 0, 161, 85), 4);
  EXPECT_EQ(Pixel(run, 0, 162, 85), 4);
  EXPECT_EQ(Pixel(run, 0, 163, 85), 15);
  // A run ends at a poll, where the brush itself shows white.
  EXPECT_EQ(Pixel(run, 0, 162, 86), 15);
}

TEST(MainLoop, PlusAndMinusWrap) {
  TempDir dir;
  EXPECT_EQ(RunKeys(Keys("-"), dir.path()).state->settings.cursorColor, 15);
  EXPECT_EQ(RunKeys(Keys(Repeat("+", 16)), dir.path()).state->settings.cursorColor, 0);
  EXPECT_EQ(RunKeys(Keys("+++-"), dir.path()).state->settings.cursorColor, 2);
}

TEST(MainLoop, StarPicksAUniformSurroundingColour) {
  TempDir dir;
  // Paint a 3 x 3 patch of 4, change to 9, then step into the middle without
  // painting (N mode) and pick.
  std::string paint = "++++{Right}{Right}{Down}{Left}{Left}{Down}{Right}{Right}";
  auto picked = RunKeys(Keys(paint + "+++++n{Left}{Up}n*"), dir.path());
  EXPECT_EQ(picked.state->settings.cursorX, 41);
  EXPECT_EQ(picked.state->settings.cursorY, 76);
  EXPECT_EQ(picked.state->settings.cursorColor, 4);
  // A 2 x 2 brush of 9 covers its own right and lower neighbours: no change.
  auto kept = RunKeys(Keys(paint + "+++++n{Left}{Up}n" + SetCursorSize(2, 2) + "*"), dir.path());
  EXPECT_EQ(kept.state->settings.cursorColor, 9);
}

// The Canvas as UndoImage holds it, compared with page 0 everywhere but the brush's
// own pixel (which the loop repaints after every key).
void ExpectCanvasIsUndoImage(const frontend::headless::Run& run) {
  namespace bi = platform::block_image;
  const auto& undo = run.state->session.UndoImage;
  auto size = bi::ReadSize(undo, 0);
  ASSERT_TRUE(size);
  ASSERT_EQ(size->width, 79);
  ASSERT_EQ(size->height, 151);
  int brushX = static_cast<int>(run.state->settings.cursorX),
      brushY = static_cast<int>(run.state->settings.cursorY);
  for (int y = 0; y < 151; ++y) {
    for (int x = 0; x < 79; ++x) {
      if (x == brushX && y == brushY) continue;
      ASSERT_EQ(Pixel(run, 0, x + 120, y + 10), bi::PixelAt(undo, 0, *size, x, y)) << x << "," << y;
    }
  }
}

TEST(MainLoop, UndoTwicePutsBackTheSameImage) {
  TempDir dir;
  // Paint 160..162 in 2: U brings back the image from before the last move, and a
  // second U does not retake it.
  std::string paint = "++{Right}{Right}";
  auto once = RunKeys(Keys(paint + "u"), dir.path());
  auto twice = RunKeys(Keys(paint + "uu"), dir.path());
  ExpectCanvasIsUndoImage(once);
  ExpectCanvasIsUndoImage(twice);
  EXPECT_EQ(once.state->session.UndoImage, twice.state->session.UndoImage);
  EXPECT_EQ(twice.machine->graphicsPage(0), once.machine->graphicsPage(0));
  // The image U restores is the one from before the last key: 162 still white.
  namespace bi = platform::block_image;
  EXPECT_EQ(bi::PixelAt(twice.state->session.UndoImage, 0, {79, 151}, 41, 75), 2);
  EXPECT_EQ(bi::PixelAt(twice.state->session.UndoImage, 0, {79, 151}, 42, 75), 15);
}

// A key without a command still counts as one: UndoImage is taken before it, so U
// then puts back the picture as it stood at that key, the brush's last pixel
// included.
TEST(MainLoop, KeysWithoutACommandRetakeTheUndoImage) {
  namespace bi = platform::block_image;
  for (const char* key : {"k", "W", "y", "5", "{F1}", "{Del}", "{Alt-H}"}) {
    SCOPED_TRACE(key);
    TempDir dir;
    auto run = RunKeys(Keys(std::string("++{Right}{Right}") + key + "u"), dir.path());
    ASSERT_TRUE(run.scriptUsedUp);
    EXPECT_EQ(run.state->settings.cursorX, 42);
    EXPECT_EQ(bi::PixelAt(run.state->session.UndoImage, 0, {79, 151}, 42, 75), 2);
    ExpectCanvasIsUndoImage(run);
  }
}

TEST(MainLoop, UndoRightAfterStartRestoresTheBlankCanvas) {
  TempDir dir;
  auto run = RunKeys(Keys("u"), dir.path());
  ExpectCanvasIsUndoImage(run);
  namespace bi = platform::block_image;
  int white = 0;
  for (int y = 0; y < 151; ++y) {
    for (int x = 0; x < 79; ++x)
      white += bi::PixelAt(run.state->session.UndoImage, 0, {79, 151}, x, y) == 15;
  }
  EXPECT_EQ(white, 79 * 151);  // taken when the working screen was laid out
}

TEST(MainLoop, NonDrawModeLeavesThePictureUnchanged) {
  TempDir dir;
  auto before = RunKeys(Keys("+"), dir.path());
  auto after = RunKeys(Keys("+n{Right}{Right}{Down}{Down}{PgDn}{Enter}"), dir.path());
  EXPECT_EQ(after.state->settings.cursorX, 43);
  EXPECT_EQ(after.state->settings.cursorY, 78);
  // Only the brush's new place differs: the main loop paints it on return.
  const auto& a = before.machine->graphicsPage(0);
  const auto& b = after.machine->graphicsPage(0);
  for (int y = 10; y <= 160; ++y) {
    for (int x = 120; x <= 198; ++x) {
      if ((x == 163 && y == 88) || (x == 160 && y == 85)) continue;
      ASSERT_EQ(a[y * 320 + x], b[y * 320 + x]) << x << "," << y;
    }
  }
  EXPECT_EQ(Pixel(after, 0, 163, 88), 15);  // the brush, white at the final poll
  EXPECT_EQ(Pixel(after, 0, 160, 85), 1);
}

TEST(MainLoop, DancingFoolDancesAndTwoDsLeaveTheAreaBlack) {
  TempDir dir;
  auto on = RunKeys(Keys("d{wait 2}"), dir.path());
  EXPECT_EQ(on.state->settings.foolOn, true);
  int lit = 0;
  for (int y = 10; y <= 160; ++y) {
    for (int x = 220; x <= 319; ++x) lit += Pixel(on, 0, x, y) != 0;
  }
  EXPECT_GT(lit, 100);

  auto off = RunKeys(Keys("d{wait 2}d"), dir.path());
  EXPECT_EQ(off.state->settings.foolOn, false);
  // Above the status labels, which the loop redraws from text row 17 (y 128) on.
  for (int y = 10; y < 128; ++y) {
    for (int x = 220; x <= 319; ++x) ASSERT_EQ(Pixel(off, 0, x, y), 0) << x << "," << y;
  }
}

TEST(MainLoop, ScreenSaverAfterFiveIdleMinutesConsumesItsKey) {
  TempDir dir;
  std::map<int, int> shownPages;
  frontend::headless::RunOptions options = testing_support::Options(dir.path());
  options.onPresent = [&](const platform::Machine& m) { ++shownPages[m.shownPage()]; };
  auto before = RunKeys(Keys(""), dir.path());
  // 301 clock changes start it; "q" ends it and must not ask to quit.
  auto run = frontend::headless::RunScript(Keys("{wait 303}q"), options);
  EXPECT_GT(shownPages[5], 0);
  EXPECT_EQ(run.machine->shownPage(), 0);
  EXPECT_EQ(run.state->settings.foolOn, false);
  EXPECT_EQ(run.state->session.quitRequested, false);
  // No question on row 24, and the working screen came back as it was.
  for (int y = 184; y < 192; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(run, 0, x, y), 0);
  }
  for (int y = 8; y <= 162; ++y) {
    for (int x = 118; x <= 200; ++x) {
      ASSERT_EQ(Pixel(run, 0, x, y), Pixel(before, 0, x, y)) << x << "," << y;
    }
  }
}

TEST(MainLoop, QuitWithYShowsTheCreditsAndEnds) {
  TempDir dir;
  auto run = RunKeys(Keys("qy"), dir.path());
  EXPECT_FALSE(run.scriptUsedUp);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.machine->mode(), platform::ScreenMode::Text);
  EXPECT_EQ(run.screenText.rfind("Tha Kolix ZUVENator v2.10", 0), 0u) << run.screenText;
}

TEST(MainLoop, QuitWithAnotherKeyOnlyErasesTheQuestion) {
  TempDir dir;
  auto run = RunKeys(Keys("qn"), dir.path());
  EXPECT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->session.quitRequested, false);
  for (int y = 184; y < 192; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(run, 0, x, y), 0);
  }
}

TEST(MainLoop, TheCursorFlickersBlackWhiteAndItsColour) {
  TempDir dir;
  std::vector<std::pair<int64_t, int>> frames;
  frontend::headless::RunOptions options = testing_support::Options(dir.path());
  options.onPresent = [&](const platform::Machine& m) {
    frames.emplace_back(m.clock().micros(), m.graphicsPage(m.shownPage())[85 * 320 + 160]);
  };
  auto run = frontend::headless::RunScript(Keys("++++{wait 1}"), options);
  ASSERT_TRUE(run.scriptUsedUp);
  int64_t end = run.machine->clock().micros();
  std::map<int, int> seen;
  int total = 0;
  for (auto [t, colour] : frames) {
    if (t < end - 1'000'000) continue;
    ++seen[colour];
    ++total;
  }
  EXPECT_GE(total, 59);
  for (int colour : {0, 15, 4}) EXPECT_GE(seen[colour] * 5, total) << "colour " << colour;
}

TEST(MainLoop, RepeatedRunsAreByteIdentical) {
  std::string script = Keys("+++{Right}{Down}{shot one}d{wait 3}{shot two}qy");
  TempDir a, b;
  auto first = RunKeys(script, a.path());
  auto second = RunKeys(script, b.path());
  for (const char* shot : {"one.png", "two.png"}) {
    auto x = testing_support::ReadBytes(a.path() / shot);
    auto y = testing_support::ReadBytes(b.path() / shot);
    ASSERT_FALSE(x.empty());
    EXPECT_EQ(x, y) << shot;
  }
  EXPECT_EQ(first.screenText, second.screenText);
  EXPECT_EQ(first.machine->clock().micros(), second.machine->clock().micros());
}

}  // namespace

// A long wait in the screen saver skips the frames no one sees, yet leaves the
// page, the random numbers and the clock as drawing every frame would: the same
// script run once with every frame watched (drawn one by one) and once unwatched.
TEST(MainLoop, ALongScreenSaverWaitEndsAsDrawingEveryFrameWould) {
  struct Case {
    const char* name;
    std::string script;
    double start;
  };
  const Case cases[] = {
      {"in the saver", Keys("{wait 340}"), 12 * 3600.0},
      {"with the figure on, then a key", Keys("d{wait 200}{wait 140.5}x{wait 1}"), 12 * 3600.0},
      {"across midnight, shot in the saver", Keys("+{wait 335}{shot saver}{wait 3}"),
       23 * 3600.0 + 59 * 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir slowDir, fastDir;
    frontend::headless::RunOptions slowOptions = testing_support::Options(slowDir.path());
    slowOptions.startSeconds = c.start;
    slowOptions.onPresent = [](const platform::Machine&) {};
    frontend::headless::RunOptions fastOptions = testing_support::Options(fastDir.path());
    fastOptions.startSeconds = c.start;
    auto slow = frontend::headless::RunScript(c.script, slowOptions);
    auto fast = frontend::headless::RunScript(c.script, fastOptions);
    ASSERT_TRUE(slow.scriptUsedUp);
    ASSERT_TRUE(fast.scriptUsedUp);
    EXPECT_GT(slow.host->presents() - fast.host->presents(), 1000) << "no frames were skipped";
    EXPECT_EQ(fast.machine->clock().micros(), slow.machine->clock().micros());
    EXPECT_TRUE(fast.machine->random() == slow.machine->random());
    EXPECT_EQ(fast.machine->shownPage(), slow.machine->shownPage());
    for (int page = 0; page < platform::kGraphicsPages; ++page) {
      EXPECT_TRUE(fast.machine->graphicsPage(page) == slow.machine->graphicsPage(page))
          << "page " << page;
    }
    EXPECT_EQ(fast.state->settings.foolOn, slow.state->settings.foolOn);
    for (const auto& entry : std::filesystem::directory_iterator(slowDir.path())) {
      EXPECT_EQ(testing_support::ReadBytes(entry.path()),
                testing_support::ReadBytes(fastDir.path() / entry.path().filename()))
          << entry.path().filename();
    }
  }
}
