// The band dialog of the conversion: its texts, the limits of the top row and the
// height, the marks it draws over the Canvas, and its two ways out.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "platform/machine.h"
#include "support/picture_scenario.h"

namespace {

using platform::GraphicsPage;
using namespace testing_support;

const std::string kEsc = "\x1b";
const std::string kLineEnd = kEsc + "[0m\r\n";
const std::string kWhiteLine = kEsc + "[1;37m" + std::string(77, '\xDB') + kLineEnd;

// The keys to the first stage of the dialog for the output file BAND.ANS.
const std::string kToStage1 = "p4{Enter}BAND{Enter}";

// The script runs out while a stage waits for a key: the page shows that stage.
TEST(BandDialog, StagesShowTheirTexts) {
  TempDir dir;
  auto top = RunIn(dir.path(), kToStage1);
  ASSERT_TRUE(top.scriptUsedUp) << top.endMessage << top.screenText;
  const GraphicsPage& first = top.machine->graphicsPage(0);
  EXPECT_EQ(top.machine->shownPage(), 0);
  EXPECT_EQ(RowText(first, 22).substr(0, 30), "Pozishun yer cursor on tha top");
  EXPECT_EQ(RowText(first, 23).substr(0, 29), "uv yer what you Want fer yer ");
  EXPECT_EQ(RowText(first, 24).substr(0, 24), "ANSI.  Then press Enter ");
  ExpectClockRow(first, "Press Esc to ferget it.      ");

  auto height = RunIn(dir.path(), kToStage1 + "{Enter}");
  ASSERT_TRUE(height.scriptUsedUp) << height.endMessage << height.screenText;
  const GraphicsPage& second = height.machine->graphicsPage(0);
  EXPECT_EQ(RowText(second, 22).substr(0, 32), "Now Select how tall yer screen  ");
  EXPECT_EQ(RowText(second, 23).substr(0, 32), "will be with Up and Down cursor ");
  EXPECT_EQ(RowText(second, 24).substr(0, 32), "keyz and press enter.           ");
  ExpectClockRow(second, "Press Esc to ferget it       ");
  // Height 150 from top 0: 150 / 2 + 2 lines shown.
  EXPECT_EQ(RowText(second, 20).substr(0, 10), " 77 Linez ");
  EXPECT_EQ(ColoursOfCells(second, 20, 1, 9), (std::set<int>{0, 15}));
  EXPECT_TRUE(FileNames(dir.path()).empty());
}

// The line count of the second stage shows the height, and the height starts at
// its most, 150 - top: so the count right after Enter in the first stage also
// tells the top.
TEST(BandDialog, TopAndHeightStayWithinTheirLimits) {
  struct Case {
    const char* name;
    std::string topKeys;
    std::string heightKeys;
    const char* count;  // what row 20 starts with
  };
  const std::string down = "{Down}", up = "{Up}";
  const Case cases[] = {
      {"top 0, whole height", "", "", " 77 Linez"},
      {"Up at the top stays at 0", Repeat(up, 3), "", " 77 Linez"},
      {"Down 69 times: top 138", Repeat(down, 69), "", " 8 Linez"},
      {"Down from 138 gives 139", Repeat(down, 70), "", " 7.5 Linez"},
      {"Down from 139 stays at 139", Repeat(down, 75), "", " 7.5 Linez"},
      {"PgDn and End move down, PgUp and Home up",
       Repeat("{PgDn}", 30) + Repeat("{End}", 30) + Repeat("{PgUp}", 5) + Repeat("{Home}", 5), "",
       " 27 Linez"},
      {"Up from 139 keeps the top odd: 1", Repeat(down, 70) + Repeat(up, 69), "", " 76.5 Linez"},
      {"Up from 1 gives 0", Repeat(down, 70) + Repeat(up, 70), "", " 77 Linez"},
      {"Up shortens by 2", "", Repeat(up, 3), " 74 Linez"},
      {"even heights end at 10", "", Repeat(up, 80), " 7 Linez"},
      {"odd heights end at 9", Repeat(down, 70) + Repeat(up, 69), Repeat(up, 80), " 6.5 Linez"},
      {"Down never passes 150 - top", "", Repeat(up, 2) + Repeat(down, 5), " 77 Linez"},
      {"Down at 139 keeps the height 11", Repeat(down, 70), Repeat(down, 3), " 7.5 Linez"},
      {"only Up and Down change the height", "", "{PgUp}{Home}{PgDn}{End}x", " 77 Linez"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto run = RunIn(dir.path(), kToStage1 + c.topKeys + "{Enter}" + c.heightKeys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    std::string count = c.count;
    EXPECT_EQ(RowText(run.machine->graphicsPage(0), 20).substr(0, count.size()), count);
  }
}

// Enter in the second stage converts the chosen band: floor(height / 2) + 1 lines
// from the top row on, then the tag line. The Canvas here is white in both bands,
// so every picture line is the white line, and the line count gives the band.
TEST(BandDialog, EnterConvertsTheChosenBand) {
  struct Case {
    const char* name;
    std::string keys;
    int lines;
  };
  const std::string down = "{Down}", up = "{Up}";
  const Case cases[] = {
      {"top 139, height 11", Repeat(down, 70) + "{Enter}{Enter}", 6},
      {"top 1, height 9",
       Repeat(down, 70) + Repeat(up, 69) + "{Enter}" + Repeat(up, 80) + "{Enter}", 5},
      {"top 0, height 10", "{Enter}" + Repeat(up, 80) + "{Enter}", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto run = RunIn(dir.path(), kToStage1 + c.keys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    std::string file = ReadByteString(dir.path() / "BAND.ANS");
    std::string picture = Repeat(kWhiteLine, c.lines);
    ASSERT_GT(file.size(), picture.size());
    EXPECT_EQ(file.substr(0, picture.size()), picture);
    std::string tail = file.substr(picture.size());
    EXPECT_EQ(tail.find(kLineEnd), tail.size() - kLineEnd.size()) << "one tag line follows";
    // The line count is gone and the prompt area cleared.
    const GraphicsPage& page = run.machine->graphicsPage(0);
    EXPECT_EQ(RowText(page, 20).substr(0, 14), std::string(14, ' '));
    for (int row = 22; row <= 24; ++row) EXPECT_EQ(RowText(page, row), std::string(40, ' '));
  }
}

// The marks are drawn over the Canvas in a random colour 1..15 and never become
// part of it. A black outline painted exactly where the second stage's box lies
// shows the box whatever its colour: every pixel of it changes.
TEST(BandDialog, MarksFollowTheBandAndLeaveNoTrace) {
  Painter p;
  // Outline (0,76)-(78,150) in black, drawn with the cursor.
  p.Move(0, 1, 1).Move(-1, 0, 40).Move(0, 1, 74).Move(1, 0, 78).Move(0, -1, 74).Move(-1, 0, 37);
  const Picture painted = p.picture();
  auto onOutline = [](int x, int y, int bottom) {
    return y >= 76 && y <= bottom && (y == 76 || y == bottom || x == 0 || x == 78);
  };
  struct Case {
    const char* name;
    std::string keys;
    int bottom;  // of the mark; -1: only the line at row 76
  };
  const Case cases[] = {
      {"top line", Repeat("{Down}", 38), -1},
      {"whole height", Repeat("{Down}", 38) + "{Enter}", 150},
      {"4 rows shorter", Repeat("{Down}", 38) + "{Enter}{Up}{Up}", 146},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto run = RunIn(dir.path(), p.keys() + kToStage1 + c.keys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    Picture shown = CanvasOf(run.machine->graphicsPage(0));
    int colour = shown[76 * kCanvasW];
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 15);
    int wrong = 0;
    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < kCanvasW; ++x) {
        bool mark = c.bottom < 0 ? y == 76 : onOutline(x, y, c.bottom);
        int want = mark ? colour : painted[y * kCanvasW + x];
        wrong += shown[y * kCanvasW + x] != want;
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  // Leaving with Esc puts the picture back as it was.
  TempDir dir;
  auto run = RunIn(dir.path(), p.keys() + kToStage1 + Repeat("{Down}", 38) + "{Enter}{Up}{Esc}");
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
  EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), p.Shown()), 0);
}

TEST(BandDialog, EscInEitherStageWritesNothingAndClearsThePrompts) {
  struct Case {
    const char* name;
    std::string keys;
  };
  const Case cases[] = {
      {"stage 1", Repeat("{Down}", 5) + "{Esc}"},
      {"stage 2", "{Enter}{Esc}"},
      {"stage 2 after odd top", Repeat("{Down}", 70) + Repeat("{Up}", 69) + "{Enter}{Up}{Esc}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Painter p;
    p.Move(1, 0, 5).Type(kToStage1 + c.keys);
    auto run = RunIn(dir.path(), p.keys());
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_TRUE(FileNames(dir.path()).empty());
    const GraphicsPage& page = run.machine->graphicsPage(0);
    EXPECT_EQ(run.machine->shownPage(), 0);
    // (0,163)-(319,191) is cleared; the status row 21 from column 28 is written
    // again by the main loop afterwards.
    int lit = 0;
    for (int y = 163; y <= 191; ++y) {
      for (int x = 0; x < 320; ++x) lit += page[y * 320 + x] != 0 && !(y < 168 && x >= 216);
    }
    EXPECT_EQ(lit, 0);
    // No line count is left on row 20 (11 blanks cover the longest, " 76.5 Linez");
    // from column 15 on the row runs over the frame and the Canvas.
    EXPECT_EQ(RowText(page, 20).substr(0, 14), std::string(14, ' '));
    EXPECT_EQ(Differences(CanvasOf(page), p.Shown()), 0);
  }
}

}  // namespace
