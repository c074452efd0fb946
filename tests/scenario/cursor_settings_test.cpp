// C (cursor colour and size), J (jump factor) and L (locate and move), driven by
// key scripts through the main loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/dialog_scenario.h"
#include "support/picture_scenario.h"

namespace {

using namespace testing_support;

// The cross-hair's four arms at (x, y) on a shot, each `length` pixels of colour c.
void ExpectArms(const std::vector<uint8_t>& shot, int x, int y, int length, int c) {
  // Starts one pixel away from the centre and says nothing about what lies beyond the length, so a
  // caller that needs the exact length also has to look at the next pixel.
  for (int d = 1; d <= length; ++d) {
    EXPECT_EQ(At(shot, x, y - d), c) << "up " << d;
    EXPECT_EQ(At(shot, x, y + d), c) << "down " << d;
    EXPECT_EQ(At(shot, x - d, y), c) << "left " << d;
    EXPECT_EQ(At(shot, x + d, y), c) << "right " << d;
  }
}

// Takes screen coordinates: Canvas (0, 0) is at (120, 10) and (78, 150) at (198, 160), both
// included.
bool InCanvas(int x, int y) {
  return x >= 120 && x <= 198 && y >= 10 && y <= 160;
}

// The defaults are the settings a script starts with, so a case names only what it changes and {}
// means that nothing may change.
struct Brush {
  float color = 0, width = 1, height = 1, jumpX = 1, jumpY = 1, x = 40, y = 75;
};

// The keys start in the main loop, after the title has been passed.
struct SettingCase {
  const char* what;
  std::string keys;
  Brush want;
};

TEST(CursorSettings, StoreWhatIsTyped) {
  // A digit in a menu picks the item of that number, so "l3{Enter}" does the same as two Downs and
  // Enter. Surplus digits are dropped before the range is applied: "0123" in a two-digit field is
  // 01, thus 1, while 16 fits and is then clamped to 15. A final "x" only ends the cross-hair.
  const SettingCase cases[] = {
      {"Cursor Color", "c{Enter}9{Enter}", {.color = 9}},
      {"Cursor Color is clamped", "c{Enter}16{Enter}", {.color = 15}},
      {"Cursor Hite", "c{Down}{Enter}7{Enter}", {.height = 7}},
      {"Cursor Width", "c{Down}{Down}{Enter}6{Enter}", {.width = 6}},
      {"Esc in the cursor menu", "c{Down}{Esc}", {}},
      {"Set X Jump Facter", "j{Enter}5{Enter}", {.jumpX = 5}},
      {"Set Y Jump Facter", "j{Down}{Enter}6{Enter}", {.jumpY = 6}},
      {"Set Both", "j{Down}{Down}{Enter}8{Enter}", {.jumpX = 8, .jumpY = 8}},
      {"Set Both offers 1 whatever the jumps are",
       "j{Enter}5{Enter}j{Down}{Enter}6{Enter}j{Down}{Down}{Enter}{Enter}",
       {.jumpX = 1, .jumpY = 1}},
      {"Esc in the jump menu", "j{Enter}5{Enter}j{Up}{Esc}", {.jumpX = 5}},
      {"Change X Coordinate", "l{Down}{Down}{Enter}12{Enter}", {.x = 12}},
      {"Change X Coordinate is clamped", "l3{Enter}100{Enter}", {.x = 78}},
      {"Change Y Corrdinate", "l{Down}{Down}{Down}{Enter}140{Enter}", {.y = 140}},
      {"Change Both Coodz", "l{Up}{Enter}12{Enter}34{Enter}", {.x = 12, .y = 34}},
      {"Change Both Coodz keeps the defaults", "l5{Enter}{Enter}{Enter}", {}},
      {"Locate a point does not move the cursor", "l{Down}{Enter}10{Enter}20{Enter}x", {}},
      {"Locate yer Cursor changes nothing", "l{Enter}x", {}},
      {"Esc in the locate menu", "l{Down}{Esc}", {}},
      {"Cursor Hite takes two digits", "c{Down}{Enter}123{Enter}", {.height = 12}},
      {"Cursor Color takes two digits", "c{Enter}0123{Enter}", {.color = 1}},
      {"Set Both takes two digits", "j3{Enter}456{Enter}", {.jumpX = 45, .jumpY = 45}},
      {"Set Both is clamped to 1", "j3{Enter}0{Enter}", {}},
      {"New X Coordinate takes three digits", "l3{Enter}0123{Enter}", {.x = 12}},
      {"New Y Coordinate takes three digits", "l4{Enter}1234{Enter}", {.y = 123}},
      {"the coordinates take no point", "l5{Enter}1.5{Enter}2.5{Enter}", {.x = 15, .y = 25}},
      {"Esc ends the cross-hair and does nothing else", "l{Enter}{Esc}", {}},
      {"an arrow ends the cross-hair and does not move the cursor", "l{Enter}{Up}", {}},
  };
  // Every case gets a run of its own, so no setting carries over from the case before.
  for (const SettingCase& c : cases) {
    TempDir dir;
    auto run = RunKeys(std::string(kPastTitle) + c.keys, dir.path());
    // Keys left over would mean the script never got to its end, and the settings below would say
    // little.
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    const core::State& s = *run.state;
    // All seven settings are compared each time, so a command that also changes one it should
    // leave alone fails.
    EXPECT_EQ(s.settings.cursorColor, c.want.color) << c.what;
    EXPECT_EQ(s.settings.cursorWidth, c.want.width) << c.what;
    EXPECT_EQ(s.settings.cursorHeight, c.want.height) << c.what;
    EXPECT_EQ(s.settings.jumpX, c.want.jumpX) << c.what;
    EXPECT_EQ(s.settings.jumpY, c.want.jumpY) << c.what;
    EXPECT_EQ(s.settings.cursorX, c.want.x) << c.what;
    EXPECT_EQ(s.settings.cursorY, c.want.y) << c.what;
  }
}

TEST(CursorSettings, PromptsShowRangeAndDefault) {
  TempDir dir;
  // The X jump is set to 5 first so that the "both" prompt can show it still offers 1. The "x" at
  // the end is there to end the cross-hair.
  auto run = RunKeys(std::string(kPastTitle) +
                         "j{Enter}5{Enter}j{Down}{Down}{Enter}{shot both}{Enter}"
                         "c{Down}{Enter}{shot hite}{Enter}l{Down}{Enter}{shot find}{Enter}"
                         "{shot findY}{Enter}x",
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  ExpectRow24Shots(dir.path(), {
                                   {"both", "New Jump Facter:(1-50[1])> "},
                                   {"hite", "New Cursor Hite(1-50[1])> "},
                                   {"find", "X Coordinate ta find(0-78[40])> "},
                                   {"findY", "Y Coordinate ta find(0-150[75])> "},
                               });
}

TEST(CursorSettings, CursorColorShowsTheChartWhileAsking) {
  TempDir dir;
  // The first shot is taken with the prompt still open, the second once the colour has been
  // entered.
  auto run =
      RunKeys(std::string(kPastTitle) + "c{Enter}{shot asking}4{Enter}{shot done}", dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->settings.cursorColor, 4);
  auto asking = ReadShot(dir.path() / "asking.png");
  auto done = ReadShot(dir.path() / "done.png");
  ASSERT_FALSE(asking.empty());
  ASSERT_FALSE(done.empty());
  // Colours 0 to 7 stand in the left column and 8 to 15 in the right one, so each row c holds c
  // and c + 8.
  for (int c = 0; c < 8; ++c) {
    // Swatches of 9 x 5 pixels in the upper part of text row c + 3.
    for (int y = 8 * c + 16; y <= 8 * c + 20; ++y) {
      // Columns 24 and 32 are the first and last of a left swatch, 64 and 72 those of a right one.
      EXPECT_EQ(At(asking, 24, y), c);
      EXPECT_EQ(At(asking, 32, y), c);
      EXPECT_EQ(At(asking, 64, y), c + 8);
      EXPECT_EQ(At(asking, 72, y), c + 8);
    }
    // The pixels just below and just right of the swatch are black, which fixes its size: for
    // colour 2 it fills rows 32 to 36 and row 37 is empty.
    EXPECT_EQ(At(asking, 28, 8 * c + 21), 0);
    EXPECT_EQ(At(asking, 33, 8 * c + 18), 0);
  }
  // Counts the pixels that are not black where the chart stood; none may remain after the answer.
  int lit = 0;
  for (int y = 10; y <= 150; ++y) {
    for (int x = 0; x <= 80; ++x) lit += At(done, x, y) != 0;
  }
  EXPECT_EQ(lit, 0);
}

// The brush may be made taller than the room below it; the main loop pulls it up on
// the next key.
TEST(CursorSettings, TallBrushIsStoredAsTypedAndPulledUpByTheNextKey) {
  // From row 140 a brush 50 high would reach row 189, far below the last Canvas row, 150.
  const std::string keys =
      std::string(kPastTitle) + "l{Down}{Down}{Down}{Enter}140{Enter}c{Down}{Enter}50{Enter}";
  TempDir a, b;
  auto stored = RunKeys(keys, a.path());
  EXPECT_EQ(stored.state->settings.cursorHeight, 50);
  EXPECT_EQ(stored.state->settings.cursorY, 140);
  // The same script with one more key shows that the correction comes from the main loop and not
  // from the size field.
  auto moved = RunKeys(keys + "k", b.path());
  EXPECT_EQ(moved.state->settings.cursorHeight, 50);
  // The lowest place where 50 rows still fit: 101 to 150. The height stays as typed and only the
  // position gives way.
  EXPECT_EQ(moved.state->settings.cursorY, 101);
}

// The cross-hair at the right edge of the Canvas: the up, down and left arms and the
// left halves of the circles show, nothing lands outside the Canvas, and the Canvas
// is as before once a key has ended the display.
TEST(Locate, CrossHairStaysInsideTheCanvasAndGoesAway) {
  TempDir dir;
  // The "j" must be swallowed by the display. If it opened the jump menu as well, the Enter, 7 and
  // Enter behind it would set the X jump to 7.
  auto run = RunKeys(std::string(kPastTitle) + "l{Down}{Down}{Enter}78{Enter}" +
                         "{shot before}l{Enter}{shot during}j{shot after}{Enter}7{Enter}",
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->settings.cursorX, 78);
  // The key that ended the display did nothing else: no jump menu was opened.
  EXPECT_EQ(run.state->settings.jumpX, 1);

  auto before = ReadShot(dir.path() / "before.png");
  auto during = ReadShot(dir.path() / "during.png");
  auto after = ReadShot(dir.path() / "after.png");
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(during.empty());
  ASSERT_FALSE(after.empty());

  int outside = 0, changedAfter = 0;
  for (int y = 0; y < 192; ++y) {  // all but the clock row
    for (int x = 0; x < kW; ++x) {
      // Outside the Canvas nothing may differ even while the cross-hair is up; the count below
      // covers the Canvas too, but only after the display has ended.
      if (!InCanvas(x, y)) outside += At(before, x, y) != At(during, x, y);
      changedAfter += At(before, x, y) != At(after, x, y);
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(changedAfter, 0);

  // Centre at screen (198, 85).
  const int c = At(during, 198, 85);
  ASSERT_GE(c, 1);
  ASSERT_LE(c, 14);  // this run's colour is not the Canvas white, so the arms show
  // There is no right arm to check, since it would begin at 199, beyond the last Canvas column.
  for (int d = 0; d <= 12; ++d) {
    EXPECT_EQ(At(during, 198, 85 - d), c) << "up arm " << d;
    EXPECT_EQ(At(during, 198, 85 + d), c) << "down arm " << d;
    EXPECT_EQ(At(during, 198 - d, 85), c) << "left arm " << d;
  }
  // One pixel past each tip, at 85 - 13, 85 + 13 and 198 - 13, the Canvas is white again, so the
  // arms are exactly 12 long.
  EXPECT_EQ(At(during, 198, 72), 15);
  EXPECT_EQ(At(during, 198, 98), 15);
  EXPECT_EQ(At(during, 185, 85), 15);
  EXPECT_EQ(At(during, 188, 85), c);  // radius 10
  EXPECT_EQ(At(during, 189, 85), c);  // radius 9
  EXPECT_EQ(At(during, 190, 85), c);  // the left arm runs through here anyway
  // Leaving out row 85 and the centre column removes all the arms, so the pixels counted in this
  // colour belong to the circles.
  int circle = 0;
  for (int y = 70; y <= 100; ++y) {
    for (int x = 186; x < 198; ++x) circle += At(during, x, y) == c && y != 85;
  }
  EXPECT_GT(circle, 20);
}

TEST(Locate, APointIsShownWhereTyped) {
  TempDir dir;
  // The point (30, 20) is at screen (150, 30), well inside the Canvas, so all four arms can be
  // seen in full.
  auto run = RunKeys(std::string(kPastTitle) + "l{Down}{Enter}30{Enter}20{Enter}{shot during}x",
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  auto during = ReadShot(dir.path() / "during.png");
  ASSERT_FALSE(during.empty());
  const int c = At(during, 150, 30);
  // The colour differs from pass to pass and is therefore read from the shot. White would match
  // the Canvas and make the arm checks meaningless, black would mean that nothing was drawn.
  ASSERT_GE(c, 1);
  ASSERT_LE(c, 14);
  // Arms of 12 pixels in all four directions, none longer.
  ExpectArms(during, 150, 30, 12, c);
  // These four pixels lie 13 away from the centre, one past the end of each arm.
  EXPECT_EQ(At(during, 150, 17), 15);
  EXPECT_EQ(At(during, 150, 43), 15);
  EXPECT_EQ(At(during, 137, 30), 15);
  EXPECT_EQ(At(during, 163, 30), 15);
  // Looking up a point leaves the cursor where it was, unlike the items that change a coordinate.
  EXPECT_EQ(run.state->settings.cursorX, 40);
  EXPECT_EQ(run.state->settings.cursorY, 75);
}

// The three menus, each 22 columns wide, with their titles and items.
TEST(CursorSettings, MenusAsShown) {
  TempDir dir;
  // Esc closes each menu after its shot, so the next letter is read by the main loop again and
  // opens the next one.
  auto run =
      RunKeys(std::string(kPastTitle) + "c{shot c}{Esc}j{shot j}{Esc}l{shot l}{Esc}", dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  struct Menu {
    const char* shot;
    std::vector<std::string> rows;  // title, then the items
  };
  const Menu menus[] = {
      {"c", {"Cursor Menu", "Cursor Color", "Cursor Hite", "Cursor Width"}},
      {"j", {"Set Jump Facter", "Set X Jump Facter", "Set Y Jump Facter", "Set Both"}},
      {"l",
       {"Locate/Move Menu", "Locate yer Cursor", "Locate a point", "Change X Coordinate",
        "Change Y Corrdinate", "Change Both Coodz"}},
  };
  for (const Menu& menu : menus) {
    auto shot = ReadShot(dir.path() / (std::string(menu.shot) + ".png"));
    ASSERT_FALSE(shot.empty()) << menu.shot;
    platform::GraphicsPage page{};
    std::copy(shot.begin(), shot.end(), page.begin());
    for (size_t i = 0; i < menu.rows.size(); ++i) {
      // The title is on row 2, row 3 is passed over, and the items follow from row 4.
      const int row = i == 0 ? 2 : static_cast<int>(i) + 3;
      EXPECT_EQ(RowText(page, row).substr(2, menu.rows[i].size()), menu.rows[i]) << menu.shot;
    }
    const int count = static_cast<int>(menu.rows.size()) - 1;
    // The bottom edge moves down 8 pixels for each item: three items put it at row 52, the five of
    // the locate menu at row 68.
    EXPECT_EQ(At(shot, 20, 8 * count + 28), 15) << menu.shot;
    EXPECT_EQ(At(shot, 20, 8 * count + 29), 0) << menu.shot;
    // That is 174, two pixels inside the outer frame's right edge at 176.
    const int inner = 8 * 22 - 2;
    EXPECT_EQ(At(shot, inner, 24), 15) << menu.shot;
    EXPECT_EQ(At(shot, inner + 1, 24), 0) << menu.shot;
  }
}

// Every field shows its range and offers the value it would change.
TEST(CursorSettings, EveryFieldOffersTheCurrentValue) {
  TempDir dir;
  // The order matters, as later prompts offer what earlier ones stored: 9 returns in "color9", 7
  // in "jumpX7", the new X of 30 in "bothX" and "findX", and the Y of 60 in "findY". The "jumpY"
  // prompt still offers 1 after X became 7, so the two jumps are kept apart.
  auto run = RunKeys(std::string(kPastTitle) +
                         "c{Enter}{shot color}9{Enter}c{Enter}{shot color9}{Enter}"
                         "c{Down}{Enter}5{Enter}c{Down}{Down}{Enter}{shot width}4{Enter}"
                         "j{Enter}{shot jumpX}7{Enter}j{Down}{Enter}{shot jumpY}{Enter}"
                         "j{Enter}{shot jumpX7}{Enter}"
                         "l3{Enter}{shot newX}30{Enter}l4{Enter}{shot newY}{Enter}"
                         "l5{Enter}{shot bothX}{Enter}{shot bothY}60{Enter}"
                         "l2{Enter}{shot findX}{Enter}{shot findY}{Enter}x",
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  ExpectRow24Shots(dir.path(), {
                                   {"color", "New Cursor Color(0-15[0])> "},
                                   {"color9", "New Cursor Color(0-15[9])> "},
                                   {"width", "New Cursor Width(1-50[1])> "},
                                   {"jumpX", "New X Jump Facter:(1-50[1])> "},
                                   {"jumpY", "New Y Jump Facter:(1-50[1])> "},
                                   {"jumpX7", "New X Jump Facter:(1-50[7])> "},
                                   {"newX", "New X Coordinate(0-78[40])> "},
                                   {"newY", "New Y Coordinate(0-150[75])> "},
                                   {"bothX", "New X Coordinate(0-78[30])> "},
                                   {"bothY", "New Y Coordinate(0-150[75])> "},
                                   {"findX", "X Coordinate ta find(0-78[30])> "},
                                   {"findY", "Y Coordinate ta find(0-150[60])> "},
                               });
  // The height was entered without a shot, so its value is checked here; with 4 and 5 a mix-up of
  // width and height would show.
  EXPECT_EQ(run.state->settings.cursorWidth, 4);
  EXPECT_EQ(run.state->settings.cursorHeight, 5);
}

// While the cross-hair flashes nothing else runs: its colour changes from pass to
// pass, but the clock and everything outside the Canvas stand still.
TEST(Locate, CrossHairFlashesWhileTheClockStands) {
  TempDir dir;
  std::string keys = std::string(kPastTitle) + "l{Enter}";
  // Each shot is followed by a wait, which leaves the cross-hair time to change colour before the
  // next one.
  for (int i = 0; i < 6; ++i) keys += "{shot s" + std::to_string(i) + "}{wait 1.5}";
  auto run = RunKeys(keys + "x", dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  auto first = ReadShot(dir.path() / "s0.png");
  ASSERT_FALSE(first.empty());
  // Collects the colours seen at the centre. Two different ones among the six shots are enough, so
  // a colour that happens to come up again does no harm.
  std::set<int> centre;
  for (int i = 0; i < 6; ++i) {
    auto shot = ReadShot(dir.path() / ("s" + std::to_string(i) + ".png"));
    ASSERT_FALSE(shot.empty());
    centre.insert(At(shot, 160, 85));
    int outside = 0;
    // All 200 rows are compared here, including the clock row that the before and after
    // comparisons leave out, because the clock must not move either.
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < kW; ++x) outside += !InCanvas(x, y) && At(shot, x, y) != At(first, x, y);
    }
    EXPECT_EQ(outside, 0) << "shot " << i;
  }
  EXPECT_GT(centre.size(), 1u);
}

// The cross-hair's arms are turtle moves: a scale left by sizeable text makes them
// longer, and the circles stay as they are.
TEST(Locate, CrossHairArmsFollowTheTurtleScale) {
  TempDir dir;
  // The text command comes first because it leaves the scale behind; the locate command then draws
  // with it at the cursor's own place.
  auto run = RunKeys(std::string(kPastTitle) + "t2{Enter} {Enter}4{Enter}++{Enter}" +
                         "l2{Enter}40{Enter}75{Enter}{shot during}x",
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  auto during = ReadShot(dir.path() / "during.png");
  ASSERT_FALSE(during.empty());
  const int c = At(during, 160, 85);
  ASSERT_GE(c, 1);
  ASSERT_LE(c, 14);
  // Three times the usual 12. From (160, 85) the arms reach columns 124 and 196, so they still fit
  // between the Canvas edges at 120 and 198.
  ExpectArms(during, 160, 85, 36, c);
  // One pixel past the tip, checked upwards and to the right, must not have the arm's colour.
  EXPECT_NE(At(during, 160, 85 - 37), c);
  EXPECT_NE(At(during, 160 + 37, 85), c);
}

// At every corner of the Canvas the cross-hair is cut at its edges: nothing lands on
// the frame or the gap, its centre shows, and the Canvas comes back as it was.
TEST(Locate, CrossHairAtTheCornersStaysOnTheCanvas) {
  const std::pair<int, int> corners[] = {{0, 0}, {78, 0}, {0, 150}, {78, 150}};
  for (const auto& [x, y] : corners) {
    TempDir dir;
    const std::string point = std::to_string(x) + "{Enter}" + std::to_string(y) + "{Enter}";
    // The point is typed through "Locate a point", so the cursor itself stays in the middle while
    // the cross-hair visits the corner.
    auto run = RunKeys(
        std::string(kPastTitle) + "{shot before}l2{Enter}" + point + "{shot during}x{shot after}",
        dir.path());
    ASSERT_TRUE(run.scriptUsedUp);
    auto before = ReadShot(dir.path() / "before.png");
    auto during = ReadShot(dir.path() / "during.png");
    auto after = ReadShot(dir.path() / "after.png");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(during.empty());
    ASSERT_FALSE(after.empty());
    int outside = 0, changedAfter = 0;
    // Stops above the clock row, which may change between the shots before and after the display.
    for (int sy = 0; sy < 192; ++sy) {
      for (int sx = 0; sx < kW; ++sx) {
        if (!InCanvas(sx, sy)) outside += At(before, sx, sy) != At(during, sx, sy);
        changedAfter += At(before, sx, sy) != At(after, sx, sy);
      }
    }
    EXPECT_EQ(outside, 0) << x << "," << y;
    EXPECT_EQ(changedAfter, 0) << x << "," << y;
    const int c = At(during, x + 120, y + 10);
    EXPECT_GE(c, 1) << x << "," << y;
    // Only the arm that points into the Canvas can be seen in full: from x = 0 its tip is at
    // screen column 132, from x = 78 at 186.
    const int inward = x == 0 ? 1 : -1;
    EXPECT_EQ(At(during, x + 120 + 12 * inward, y + 10), c) << x << "," << y;
  }
}

}  // namespace
