// Picture-to-text ("Zoom into text" of the text manager) driven through the keys:
// the two phases with their limits and outlines, the rows a band fills, and the
// cell each pair of pixels becomes.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "platform/machine.h"
#include "support/text_scenario.h"

namespace {

using platform::GraphicsPage;
using namespace testing_support;

// The script runs out while a phase waits for its key.
TEST(ZoomIntoText, PhasesShowTheirTexts) {
  TempDir dir;
  auto top = RunIn(dir.path(), TextItem(8));
  ASSERT_TRUE(top.scriptUsedUp) << top.endMessage;
  const GraphicsPage& first = top.machine->graphicsPage(0);
  EXPECT_EQ(top.machine->shownPage(), 0);
  EXPECT_EQ(RowText(first, 22).substr(0, 31), "Pozishun yer cursor on tha top ");
  EXPECT_EQ(RowText(first, 23).substr(0, 30), "uv yer what you Want fer yer  ");
  EXPECT_EQ(RowText(first, 24).substr(0, 31), "converzion.  Then press Enter  ");
  ExpectClockRow(first, "Press Esc to ferget it.      ");

  auto height = RunIn(dir.path(), TextItem(8) + "{Enter}");
  ASSERT_TRUE(height.scriptUsedUp) << height.endMessage;
  const GraphicsPage& second = height.machine->graphicsPage(0);
  EXPECT_EQ(RowText(second, 22).substr(0, 35), "Now Select how tall yer converzion ");
  EXPECT_EQ(RowText(second, 23).substr(0, 32), "will be with Up and Down cursor ");
  EXPECT_EQ(RowText(second, 24).substr(0, 32), "keyz and press enter.           ");
  EXPECT_EQ(ColoursOfCells(second, 24, 1, 21), (std::set<int>{0, 15}));
  ExpectClockRow(second, "Press Esc to ferget it       ");
}

TEST(ZoomIntoText, EscInEitherPhaseChangesNothing) {
  const std::string cases[] = {
      TextItem(8) + "{Down}{Down}{Esc}",
      TextItem(8) + "{Down}{Enter}{Up}{Esc}",
  };
  for (const std::string& keys : cases) {
    SCOPED_TRACE(keys);
    TempDir dir;
    Painter p = PaintedHook();
    auto run = RunIn(dir.path(), p.keys() + keys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
    EXPECT_TRUE(FilledRows(run.state->document.TextLayer).empty());
    const GraphicsPage& page = run.machine->graphicsPage(0);
    EXPECT_EQ(Differences(CanvasOf(page), p.Shown()), 0);
    ExpectFrameAndStripIntact(page);
    for (int row = 22; row <= 24; ++row) EXPECT_EQ(RowText(page, row), std::string(40, ' '));
    EXPECT_EQ(RowText(page, 20).substr(0, 11), std::string(11, ' '));
  }
}

// The band covers Canvas rows top..top + height in pairs; each pair fills the
// layer row its upper pixel rounds to, half to even.
TEST(ZoomIntoText, TheBandFillsItsRows) {
  const auto rows = [](int first, int last) {
    std::set<int> r;
    for (int i = first; i <= last; ++i) r.insert(i);
    return r;
  };
  struct Case {
    const char* name;
    std::string keys;
    std::set<int> filled;
  };
  const Case cases[] = {
      {"top 0: the first height is 30", ZoomKeys(0), rows(1, 16)},
      {"top 130: the first height is the limit 20", ZoomKeys(65), rows(66, 76)},
      {"Down never passes the limit", ZoomKeys(65, Repeat("{Down}", 4)), rows(66, 76)},
      {"height 10 from top 0: rows 1..6", ZoomKeys(0, Repeat("{Up}", 10)), rows(1, 6)},
      {"the height stops at 10", ZoomKeys(0, Repeat("{Up}", 20)), rows(1, 6)},
      {"Down adds 2", ZoomKeys(0, Repeat("{Down}", 2)), rows(1, 18)},
      {"Up at the top stays at 0", TextItem(8) + "{Up}{PgUp}{Home}{Enter}{Enter}", rows(1, 16)},
      {"PgDn and End move down", TextItem(8) + "{PgDn}{End}{Enter}{Enter}", rows(3, 20)},
      {"PgUp and Home move up", TextItem(8) + Repeat("{Down}", 5) + "{PgUp}{Home}{Enter}{Enter}",
       rows(4, 22)},
      {"top 139: every other row, up to 76", ZoomKeys(70), {70, 72, 74, 76}},
      {"the top stops at 139", ZoomKeys(80), {70, 72, 74, 76}},
      {"top 139, height 9", ZoomKeys(70, Repeat("{Up}", 3)), {70, 72, 74}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto run = RunIn(dir.path(), c.keys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
    EXPECT_EQ(FilledRows(run.state->document.TextLayer), c.filled);
    const GraphicsPage& page = run.machine->graphicsPage(0);
    EXPECT_EQ(Differences(CanvasOf(page), Painter().Shown()), 0) << "the Canvas is left as it was";
    for (int row = 22; row <= 24; ++row) EXPECT_EQ(RowText(page, row), std::string(40, ' '));
    EXPECT_EQ(RowText(page, 20).substr(0, 13), std::string(13, ' '));
  }
}

// Pixel pairs painted with the cursor, in columns 30..33 of Canvas rows 0 and 1:
// 12 over 9, 4 over 12, 9 over 9 and 3 over 3.
TEST(ZoomIntoText, PixelPairsBecomeBlockCharacters) {
  Painter p;
  p.Move(0, -1, 75).Move(-1, 0, 10);
  p.NextColour(12).Move(0, 1, 1).NextColour(13);               // 12 over 9 at column 30
  p.Move(1, 0, 1).NextColour(3).Move(0, -1, 1).NextColour(8);  // 4 over 12 at 31
  p.Move(1, 0, 1).NextColour(5).Move(0, 1, 1);                 // 9 over 9 at 32
  p.Move(1, 0, 1).NextColour(10).Move(0, -1, 1);               // 3 over 3 at 33
  const Picture& painted = p.picture();
  ASSERT_EQ(painted[30], 12);
  ASSERT_EQ(painted[kCanvasW + 30], 9);
  ASSERT_EQ(painted[31], 4);
  ASSERT_EQ(painted[kCanvasW + 31], 12);
  ASSERT_EQ(painted[33], 3);
  ASSERT_EQ(painted[kCanvasW + 33], 3);

  TempDir dir;
  auto run = RunIn(dir.path(), p.keys() + ZoomTopRows());
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
  const core::TextLayer& layer = run.state->document.TextLayer;
  struct Want {
    int col;
    core::TextCell cell;
  };
  const Want wants[] = {
      {31, {'1', '2', '1', 223}},  // 12 over 9: upper half, the lower less 8 behind
      {32, {'1', '2', '4', 220}},  // 4 over 12: lower half in the larger colour
      {33, {'0', '9', '0', 219}},  // 9 over 9: full block
      {34, {'0', '8', '3', ' '}},  // 3 over 3: a blank on that background
      {35, {'1', '5', '0', 220}},  // black over white
      {41, {'0', '8', '0', ' '}},  // black over black
      {1, {'1', '5', '0', 219}},   // white over white
  };
  for (const Want& w : wants) EXPECT_EQ(layer.at(w.col, 1), w.cell) << "column " << w.col;
  EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), p.Shown()), 0);
}

// From the odd top 139 the pairs start at odd rows: 141/142 and 143/144 both
// round to layer row 72, and the later pair is what stays.
TEST(ZoomIntoText, AnOddTopWritesSomeRowsTwice) {
  Painter p;
  p.Move(0, 1, 69).Move(1, 0, 5);  // black down column 40 to row 144, then along it
  TempDir dir;
  auto run = RunIn(dir.path(), p.keys() + ZoomKeys(70));
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
  const core::TextLayer& layer = run.state->document.TextLayer;
  EXPECT_EQ(FilledRows(layer), (std::set<int>{70, 72, 74, 76}));
  EXPECT_EQ(layer.at(43, 72), (core::TextCell{'1', '5', '0', 223})) << "pixels 143 over 144";
  EXPECT_EQ(layer.at(43, 70), (core::TextCell{'1', '5', '0', 219}));
  EXPECT_EQ(layer.at(43, 74), (core::TextCell{'1', '5', '0', 219}));
  EXPECT_EQ(layer.at(41, 72), (core::TextCell{'0', '8', '0', ' '}));
}

// While a phase waits, its outline stands on the band in one random colour 1..15;
// each run's seed comes from its start time.
TEST(ZoomIntoText, OutlinesShowTheBandInRandomColours) {
  std::set<int> colours;
  for (int minute = 0; minute < 12; ++minute) {
    SCOPED_TRACE(minute);
    TempDir dir;
    frontend::headless::RunOptions options = Options(dir.path());
    options.startSeconds = 9 * 3600 + minute * 61;
    auto top =
        frontend::headless::RunScript(kPastTitle + TextItem(8) + "{Down}{Down}{Down}", options);
    ASSERT_TRUE(top.scriptUsedUp) << top.endMessage;
    const int line = Pixel(top, 0, 120, 16);
    for (int x = 120; x <= 198; ++x) ASSERT_EQ(Pixel(top, 0, x, 16), line) << x;
    EXPECT_GE(line, 1);
    EXPECT_LE(line, 15);
    colours.insert(line);
    EXPECT_EQ(Pixel(top, 0, 120, 15), 15);
    EXPECT_EQ(Pixel(top, 0, 120, 17), 15);

    auto box =
        frontend::headless::RunScript(kPastTitle + TextItem(8) + "{Down}{Enter}{Up}", options);
    ASSERT_TRUE(box.scriptUsedUp) << box.endMessage;
    // Top 2, height 30: (120, 12)-(198, 42).
    const int c = Pixel(box, 0, 120, 12);
    EXPECT_GE(c, 1);
    EXPECT_LE(c, 15);
    for (int x = 120; x <= 198; ++x) {
      ASSERT_EQ(Pixel(box, 0, x, 12), c);
      ASSERT_EQ(Pixel(box, 0, x, 42), c);
    }
    for (int y = 12; y <= 42; ++y) {
      ASSERT_EQ(Pixel(box, 0, 120, y), c);
      ASSERT_EQ(Pixel(box, 0, 198, y), c);
    }
    EXPECT_EQ(Pixel(box, 0, 160, 30), 15) << "inside the outline the Canvas shows";
  }
  EXPECT_GT(colours.size(), 3u) << "the colour changes from run to run";
}

}  // namespace
