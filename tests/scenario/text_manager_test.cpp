// The text manager (key T) driven through the keys: big text and sizeable text on
// the Canvas, saving and loading the text layer, the text map's flicker, copying
// and moving blocks of cells, and what all of it leaves in the next .ANS file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "support/dialog_scenario.h"
#include "support/text_scenario.h"
#include "text/stroke_font.h"

namespace {

namespace fs = std::filesystem;
using platform::GraphicsPage;
using namespace testing_support;

void Put(Picture& p, int x, int y, uint8_t colour) {
  if (x >= 0 && x < kCanvasW && y >= 0 && y < kCanvasH) p[y * kCanvasW + x] = colour;
}

// The untouched Canvas at the end of a run: white, the cursor at (40, 75) too,
// since it is in the white phase of its blink.
Picture WhiteCanvas() {
  Picture p;
  p.fill(15);
  return p;
}

// ---- Big Text ---------------------------------------------------------------------

// The text is printed in the 8 x 8 font from text column `column` + 15 of text
// row `row` + 2, each character's cell in the colour on black; nothing else of
// the Canvas changes and the prompt rows are cleared.
TEST(BigText, PrintsWithinTheColumnAndRowLimits) {
  struct Case {
    const char* name;
    std::string fields;  // column, row and colour as typed
    std::string text;
    int textRow, textCol;
    std::string shown;
    int colour;
  };
  const Case cases[] = {
      {"column 1 keeps 10 characters", "1{Enter}1{Enter}9{Enter}", "ABCDEFGHIJKLMN", 3, 16,
       "ABCDEFGHIJ", 9},
      {"column 10 keeps one", "10{Enter}18{Enter}9{Enter}", "XYZ", 20, 25, "X", 9},
      {"column 11 keeps none", "11{Enter}5{Enter}9{Enter}", "XYZ", 7, 26, "", 9},
      {"column 12 prints nothing", "12{Enter}5{Enter}9{Enter}", "XYZ", 7, 27, "", 9},
      {"too large values are clamped", "99{Enter}99{Enter}99{Enter}", "XYZ", 20, 27, "", 15},
      {"0 gives the lowest column and row", "0{Enter}0{Enter}3{Enter}", "Hi", 3, 16, "Hi", 3},
      {"Enter takes 1, 1 and colour 12", "{Enter}{Enter}{Enter}", "Hello", 3, 16, "Hello", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto run = RunIn(dir.path(), TextItem(1) + c.fields + c.text + "{Enter}");
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    const GraphicsPage& page = run.machine->graphicsPage(0);
    const int n = static_cast<int>(c.shown.size());
    if (n > 0) {
      EXPECT_EQ(RowText(page, c.textRow).substr(c.textCol - 1, n), c.shown);
      EXPECT_EQ(ColoursOfCells(page, c.textRow, c.textCol, c.textCol + n - 1),
                (std::set<int>{0, c.colour}));
    }
    // Everything outside the printed cells is the white Canvas as it was.
    const Picture canvas = CanvasOf(page);
    int changed = 0;
    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < kCanvasW; ++x) {
        const int cellRow = (y + 10) / 8 + 1, cellCol = (x + 120) / 8 + 1;
        const bool printed =
            cellRow == c.textRow && cellCol >= c.textCol && cellCol < c.textCol + n;
        if (!printed) changed += canvas[y * kCanvasW + x] != 15;
      }
    }
    EXPECT_EQ(changed, 0);
    ExpectFrameAndStripIntact(page);
    for (int row = 22; row <= 24; ++row) EXPECT_EQ(RowText(page, row), std::string(40, ' '));
  }
}

// ---- Sizeable -----------------------------------------------------------------------

// "L" is "D4R3BE2BU2": a stroke down 4 units and one right 3 units from its
// top-left corner, ending 5 units to the right.
void DrawL(Picture& p, int gx, int gy, int k, uint8_t colour) {
  for (int y = gy; y <= gy + 4 * k; ++y) Put(p, gx, y, colour);
  for (int x = gx; x <= gx + 3 * k; ++x) Put(p, x, gy + 4 * k, colour);
}

struct Glyph {
  int x, y, k;  // top-left corner on the Canvas, pixels a unit
};

// The drawing left after Enter is compared pixel for pixel with the glyphs it
// must consist of: every key redraws from the Canvas as it was, so only the last
// drawing stays. The pen starts on the pixel above the origin and moves one unit
// down under the scale and angle the previous turtle string left in force.
TEST(Sizeable, DrawsTheStrokeFontUnderScaleAndAngle) {
  const std::string sizeable = TextItem(2);
  struct Case {
    const char* name;
    std::string before;  // keys of earlier commands
    std::string text;
    std::string loop;
    std::vector<Glyph> glyphs;
  };
  const Case cases[] = {
      {"a moved origin at scale 1", "", "L", "{Right}{Down}{Enter}", {{41, 76, 1}}},
      {"Home, End, PgUp and PgDn move diagonally",
       "",
       "L",
       "{PgDn}{PgDn}{End}{Home}{PgUp}{PgUp}{Enter}",
       {{42, 75, 1}}},
      {"+ three times is scale 3, and the down move too", "", "L", "+++{Enter}", {{40, 77, 3}}},
      {"+ a fourth time stays at scale 3", "", "L", "++++{Enter}", {{40, 77, 3}}},
      {"- at scale 1 stays at 1", "", "L", "-{Right}{Down}{Enter}", {{41, 76, 1}}},
      {"+ twice and - once is scale 2", "", "L", "++-{Enter}", {{40, 76, 2}}},
      {"eight blanks bring the angle back to 0",
       "",
       "L",
       Repeat(" ", 8) + "{Right}{Down}{Enter}",
       {{41, 76, 1}}},
      {"the origin stops at 0, 0",
       "",
       "L",
       Repeat("{Left}", 45) + Repeat("{Up}", 80) + "{Enter}",
       {{0, 0, 1}}},
      {"the origin stops at x 100",
       "",
       "L",
       Repeat("{Right}", 70) + Repeat("{Left}", 22) + "{Enter}",
       {{78, 75, 1}}},
      {"the origin stops at y 160",
       "",
       "L",
       Repeat("{Down}", 90) + Repeat("{Up}", 12) + "{Enter}",
       {{40, 148, 1}}},
      {"characters outside 32..122 are skipped without a gap",
       "",
       "L{{|}~\u00e9L",
       "{Right}{Down}{Enter}",
       {{41, 76, 1}, {46, 76, 1}}},
      {"a blank moves the pen 5 units",
       "",
       "L L",
       "{Right}{Down}{Enter}",
       {{41, 76, 1}, {51, 76, 1}}},
      {"the scale of an earlier run moves the pen down first",
       sizeable + " {Enter}" + Typed(4) + "++{Enter}",
       "L",
       "{Enter}",
       {{40, 77, 1}}},
      {"the angle of an earlier run turns the down move",
       sizeable + " {Enter}" + Typed(4) + "  {Enter}",
       "L",
       "{Enter}",
       {{41, 74, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto run = RunIn(dir.path(), c.before + sizeable + c.text + "{Enter}" + Typed(4) + c.loop);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    Picture want = WhiteCanvas();
    for (const Glyph& g : c.glyphs) DrawL(want, g.x, g.y, g.k, 4);
    Put(want, 40, 75, 15);
    const GraphicsPage& page = run.machine->graphicsPage(0);
    EXPECT_EQ(Differences(CanvasOf(page), want), 0);
    ExpectFrameAndStripIntact(page);
  }
}

TEST(Sizeable, EveryCodeHasItsStringFromStartUp) {
  TempDir dir;
  auto run = RunIn(dir.path(), "");
  ASSERT_TRUE(run.scriptUsedUp);
  for (int code = text::kStrokeFontFirst; code <= text::kStrokeFontLast; ++code) {
    EXPECT_EQ(run.state->session.StrokeFont[code],
              text::kStrokeFontStrings[code - text::kStrokeFontFirst])
        << code;
  }
  EXPECT_EQ(run.state->session.StrokeFont['A'], "D4U4R3D4U2NL3BE2");
  EXPECT_EQ(run.state->session.StrokeFont['q'], "BD2D2R2U2L2R2D4U4BEBR");
}

// "y" ends four units right of where it began and one unit lower, so the "y"
// after it is the first moved by those units: one, two or three pixels lower at
// the three scale steps.
TEST(Sizeable, TheGlyphAfterAYStandsOneUnitLower) {
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    TempDir dir;
    auto run =
        RunIn(dir.path(), TextItem(2) + "yy{Enter}" + Typed(4) + Repeat("+", step - 1) + "{Enter}");
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
    const Picture canvas = CanvasOf(run.machine->graphicsPage(0));
    // The glyph is two units wide: whatever lies 4 units or more right of the
    // origin belongs to the second one.
    const int second = 40 + 4 * step;
    std::set<std::pair<int, int>> firstGlyph, secondGlyph;
    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < kCanvasW; ++x) {
        if (canvas[y * kCanvasW + x] != 4) continue;
        (x < second ? firstGlyph : secondGlyph).insert({x, y});
      }
    }
    ASSERT_FALSE(firstGlyph.empty());
    std::set<std::pair<int, int>> moved;
    for (const auto& [x, y] : firstGlyph) moved.insert({x + 4 * step, y + step});
    EXPECT_EQ(secondGlyph, moved);
  }
}

// The text is asked on page 1, the colour on page 0 with the chart; before the
// first key the origin pixel shows the text colour.
TEST(Sizeable, AsksTheTextThenTheColour) {
  TempDir dir;
  auto text = RunIn(dir.path(), TextItem(2) + "Ab");
  ASSERT_TRUE(text.scriptUsedUp);
  EXPECT_EQ(text.machine->shownPage(), 1);
  EXPECT_EQ(RowText(text.machine->graphicsPage(1), 1).substr(0, 14), "Enter yer text");
  EXPECT_EQ(RowText(text.machine->graphicsPage(1), 2).substr(0, 4), "? Ab");

  auto colour = RunIn(dir.path(), TextItem(2) + "Ab{Enter}");
  ASSERT_TRUE(colour.scriptUsedUp);
  const GraphicsPage& page = colour.machine->graphicsPage(0);
  EXPECT_EQ(colour.machine->shownPage(), 0);
  EXPECT_EQ(RowText(page, 24).substr(0, 20), "Text Color(0-15[0])>");
  EXPECT_EQ(Pixel(colour, 0, 24, 16 + 8 * 4), 4) << "the colour chart is up";

  auto origin = RunIn(dir.path(), TextItem(2) + "Ab{Enter}" + Typed(6));
  ASSERT_TRUE(origin.scriptUsedUp);
  EXPECT_EQ(Pixel(origin, 0, 160, 85), 6);
  EXPECT_EQ(Pixel(origin, 0, 24, 16 + 8 * 4), 0) << "the colour chart is gone";
}

// ---- Tiny -----------------------------------------------------------------------------

// From the T menu: the block dialog offers the cell under the cursor (40, 75) as
// the block's corner, the editor's F8 lays the block into the layer there, and
// the working screen comes back as it was.
TEST(Tiny, TheBlockGoesUnderTheCursorAndTheScreenComesBack) {
  TempDir dir;
  auto run = RunIn(dir.path(), TextItem(3) + Typed(2) + Typed(5) + "{Enter}{Enter}Hi{F8}y");
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
  EXPECT_EQ(run.machine->mode(), platform::ScreenMode::Graphics);
  EXPECT_EQ(run.machine->shownPage(), 0);
  const GraphicsPage& page = run.machine->graphicsPage(0);
  EXPECT_EQ(Differences(CanvasOf(page), WhiteCanvas()), 0);
  ExpectFrameAndStripIntact(page);
  EXPECT_EQ(RowText(page, 1).substr(0, 20), "       Tha Kolix ZUV");

  const core::TextLayer& layer = run.state->document.TextLayer;
  EXPECT_EQ(layer.at(41, 38), Cell(7, 0, 'H'));
  EXPECT_EQ(layer.at(42, 38), Cell(7, 0, 'i'));
  for (int c = 43; c <= 45; ++c) EXPECT_EQ(layer.at(c, 38), Cell(15, 0, ' ')) << c;
  for (int c = 41; c <= 45; ++c) EXPECT_EQ(layer.at(c, 39), Cell(15, 0, ' ')) << c;
  EXPECT_EQ(FilledRows(layer), (std::set<int>{38, 39}));
  for (int r : {38, 39}) {
    EXPECT_TRUE(layer.IsEmpty(40, r));
    EXPECT_TRUE(layer.IsEmpty(46, r));
  }
}

// ---- Save Text, Load Text -----------------------------------------------------------

// A saved layer is 23,400 bytes of rows 1..75 in file order; loading it into
// another run puts those rows back and leaves row 76 alone.
TEST(TextFiles, SaveThenLoadRoundTrips) {
  TempDir dir;
  Painter p = PaintedHook();
  auto saved =
      RunIn(dir.path(), p.keys() + ZoomTopRows() + ZoomKeys(70) + TextItem(4) + "MINE{Enter}");
  ASSERT_TRUE(saved.scriptUsedUp) << saved.endMessage;
  const core::TextLayer& layer = saved.state->document.TextLayer;
  ASSERT_EQ(FilledRows(layer), (std::set<int>{1, 2, 3, 4, 5, 6, 70, 72, 74, 76}));
  const std::string file = ReadByteString(dir.path() / "MINE.ZTX");
  ASSERT_EQ(file.size(), 7 + core::kZtxBytes);
  EXPECT_EQ(static_cast<uint8_t>(file[0]), 0xFD);
  EXPECT_EQ(static_cast<uint8_t>(file[5]) | static_cast<uint8_t>(file[6]) << 8, 23400);
  const auto rows = layer.ZtxBytes();
  EXPECT_EQ(file.substr(7), std::string(rows.begin(), rows.end()));

  // Row 76 here holds white cells; the loaded rows 1..75 are the saved ones.
  auto loaded = RunIn(dir.path(), ZoomKeys(70) + TextItem(5) + "mine{Enter}");
  ASSERT_TRUE(loaded.scriptUsedUp) << loaded.endMessage;
  const core::TextLayer& back = loaded.state->document.TextLayer;
  EXPECT_TRUE(std::equal(rows.begin(), rows.end(), back.ZtxBytes().begin()));
  for (int c = 1; c <= core::kLayerCols; ++c) {
    ASSERT_EQ(back.at(c, 76), Cell(15, 0, 219)) << "column " << c;
  }
  EXPECT_EQ(loaded.state->session.errorContext, core::context::kOrdinary);
  EXPECT_EQ(loaded.machine->shownPage(), 0);
}

// The layer lives beside the picture: loading a picture replaces the Canvas and
// leaves every cell as it was.
TEST(TextFiles, LoadingAPictureKeepsTheLayer) {
  TempDir dir;
  auto saved = RunIn(dir.path(), PaintedHook().keys() + ZoomTopRows() + "p1{Enter}HOOK{Enter}");
  ASSERT_TRUE(saved.scriptUsedUp) << saved.endMessage;
  ASSERT_TRUE(fs::exists(dir.path() / "HOOK.ZUV"));

  auto loaded = RunIn(dir.path(), ZoomKeys(70) + "p2{Enter}hook{Enter}");
  ASSERT_TRUE(loaded.scriptUsedUp) << loaded.endMessage;
  const Picture canvas = CanvasOf(loaded.machine->graphicsPage(0));
  for (int x = 40; x <= 46; ++x) EXPECT_EQ(canvas[x], 0) << "the hook is loaded, column " << x;
  EXPECT_EQ(FilledRows(loaded.state->document.TextLayer), (std::set<int>{70, 72, 74, 76}));
  auto reference = RunIn(dir.path(), ZoomKeys(70));
  ASSERT_TRUE(reference.scriptUsedUp);
  EXPECT_EQ(CellDifferences(loaded.state->document.TextLayer, reference.state->document.TextLayer),
            0);
}

TEST(TextFiles, SavingShowsTheNameAndForcesTheExtension) {
  TempDir dir;
  auto during = RunIn(dir.path(), TextItem(4) + "art.ans{Enter}");
  ASSERT_TRUE(during.scriptUsedUp);
  EXPECT_EQ(RowText(during.machine->graphicsPage(0), 24).substr(0, 15), "Saving art.ZTX ");
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"art.ZTX"}));

  auto after = RunIn(dir.path(), TextItem(4) + "art{Enter}{wait 1.5}");
  ASSERT_TRUE(after.scriptUsedUp);
  EXPECT_EQ(RowText(after.machine->graphicsPage(0), 24), std::string(40, ' '));
  EXPECT_EQ(ReadByteString(dir.path() / "art.ZTX"),
            std::string("\xFD\0\0\0\0\x68\x5B", 7) + std::string(core::kZtxBytes, '\0'));

  // A name too long for the row is shown cut, and the screen does not scroll.
  const std::string longName(60, 'N');
  auto cut = RunIn(dir.path(), TextItem(4) + longName + "{Enter}");
  ASSERT_TRUE(cut.scriptUsedUp);
  const GraphicsPage& page = cut.machine->graphicsPage(0);
  EXPECT_EQ(RowText(page, 24).substr(0, 39), ("Saving " + longName).substr(0, 39));
  EXPECT_EQ(RowText(page, 1).substr(0, 20), "       Tha Kolix ZUV");
  ExpectFrameAndStripIntact(page);
}

TEST(TextFiles, CancelWritesAndReadsNothing) {
  TempDir dir;
  auto save = RunIn(dir.path(), TextItem(4) + "cancel{Enter}" + TextItem(4) + "{Enter}");
  ASSERT_TRUE(save.scriptUsedUp);
  EXPECT_TRUE(FileNames(dir.path()).empty());
  EXPECT_EQ(save.machine->shownPage(), 0);

  WriteBytes(dir.path() / "CANCEL.ZTX",
             std::string("\xFD\0\0\0\0\x68\x5B", 7) + std::string(core::kZtxBytes, 'x'));
  auto load = RunIn(dir.path(), ZoomTopRows() + TextItem(5) + "Cancel{Enter}");
  ASSERT_TRUE(load.scriptUsedUp);
  EXPECT_EQ(FilledRows(load.state->document.TextLayer), (std::set<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Differences(CanvasOf(load.machine->graphicsPage(0)), WhiteCanvas()), 0);
}

// A file that is missing, truncated, too long or no memory image at all shows the
// notice, waits for a key, and leaves the layer as it was; the program goes on.
TEST(TextFiles, BadFilesLeaveTheLayerAlone) {
  const std::string header = std::string("\xFD\0\0\0\0", 5);
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    std::string bytes;
  };
  const Case cases[] = {
      {"missing", nullptr, ""},
      {"truncated", "BAD.ZTX", header + "\x68\x5B" + std::string(100, 'x')},
      {"too long", "BAD.ZTX", header + "\x69\x5B" + std::string(core::kZtxBytes + 1, 'x')},
      {"no memory image", "BAD.ZTX", "random bytes that are no memory image at all"},
      {"empty", "BAD.ZTX", ""},
  };
  TempDir base;
  auto reference = RunIn(base.path(), PaintedHook().keys() + ZoomTopRows());
  ASSERT_TRUE(reference.scriptUsedUp);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.file) WriteBytes(dir.path() / c.file, c.bytes);
    auto notice =
        RunIn(dir.path(), PaintedHook().keys() + ZoomTopRows() + TextItem(5) + "bad{Enter}");
    ASSERT_TRUE(notice.scriptUsedUp) << notice.endMessage << notice.screenText;
    const GraphicsPage& shown = notice.machine->graphicsPage(0);
    EXPECT_EQ(RowText(shown, 24).substr(0, 22), "File Not Found:bad.ZTX");
    EXPECT_EQ(RowText(shown, 23).substr(0, 23), "Press A key to continue");

    auto run = RunIn(dir.path(), PaintedHook().keys() + ZoomTopRows() + TextItem(5) +
                                     "bad{Enter}x" + TextItem(6) + "x");
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_EQ(CellDifferences(run.state->document.TextLayer, reference.state->document.TextLayer),
              0);
    EXPECT_EQ(run.state->session.errorContext, core::context::kOrdinary);
    const GraphicsPage& page = run.machine->graphicsPage(0);
    EXPECT_EQ(RowText(page, 23), std::string(40, ' '));
    EXPECT_EQ(RowText(page, 24), std::string(40, ' '));
  }
}

// The notice of a long missing name is cut to its row: the screen never scrolls,
// so the title, the frame and the Canvas stay where they are.
TEST(TextFiles, ALongMissingNameDoesNotScrollTheScreen) {
  TempDir dir;
  const std::string name(90, 'N');
  Painter p = PaintedHook();
  auto notice = RunIn(dir.path(), p.keys() + TextItem(5) + name + "{Enter}");
  ASSERT_TRUE(notice.scriptUsedUp) << notice.endMessage;
  EXPECT_EQ(RowText(notice.machine->graphicsPage(0), 24).substr(0, 39),
            ("File Not Found:" + name).substr(0, 39));

  auto run = RunIn(dir.path(), p.keys() + TextItem(5) + name + "{Enter}x");
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
  const GraphicsPage& page = run.machine->graphicsPage(0);
  EXPECT_EQ(RowText(page, 1).substr(0, 20), "       Tha Kolix ZUV");
  ExpectFrameAndStripIntact(page);
  EXPECT_EQ(Differences(CanvasOf(page), p.Shown()), 0);
  for (int row = 23; row <= 24; ++row) EXPECT_EQ(RowText(page, row), std::string(40, ' '));
}

// ---- Text Mapping -------------------------------------------------------------------

// The map's prompt on row 23, as it looks in white on black.
std::vector<uint8_t> MapPromptPixels() {
  platform::NullHost host;
  platform::Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  m.SetTextColor(15, 0);
  m.PrintAt(23, 1, "Here'z yer Text Map.", false);
  const GraphicsPage& page = m.graphicsPage(0);
  return std::vector<uint8_t>(page.begin() + 176 * 320, page.begin() + 184 * 320);
}

// Runs the keys and keeps the Canvas of every frame presented while the map's
// prompt is up.
frontend::headless::Run RunRecordingMap(const fs::path& dir, const std::string& keys,
                                        std::vector<Picture>& frames) {
  const std::vector<uint8_t> prompt = MapPromptPixels();
  frontend::headless::RunOptions options = Options(dir);
  options.onPresent = [&](const platform::Machine& m) {
    const GraphicsPage& page = m.graphicsPage(m.shownPage());
    if (!std::equal(prompt.begin(), prompt.begin() + 160, page.begin() + 176 * 320)) return;
    for (int y = 1; y < 8; ++y) {
      if (!std::equal(prompt.begin() + y * 320, prompt.begin() + y * 320 + 160,
                      page.begin() + (176 + y) * 320)) {
        return;
      }
    }
    frames.push_back(CanvasOf(page));
  };
  return frontend::headless::RunScript(kPastTitle + keys, options);
}

TEST(TextMap, AnEmptyLayerShowsTheCanvasUnchanged) {
  TempDir dir;
  Painter p = PaintedHook();
  std::vector<Picture> frames;
  auto run = RunRecordingMap(dir.path(), p.keys() + TextItem(6) + "{wait 2}x", frames);
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
  ASSERT_GT(frames.size(), 20u);
  for (const Picture& f : frames) ASSERT_EQ(Differences(f, p.picture()), 0);
  const GraphicsPage& page = run.machine->graphicsPage(0);
  EXPECT_EQ(Differences(CanvasOf(page), p.Shown()), 0);
  EXPECT_EQ(RowText(page, 23), std::string(40, ' '));
  EXPECT_EQ(RowText(page, 24), std::string(40, ' '));
  EXPECT_EQ(run.machine->shownPage(), 0);
}

// Filled cells flicker white (image A), then black (image B), then the Canvas as
// it was when T was pressed shows five times as long. The marks are drawn with
// "d" under the scale left in force by the last turtle string.
TEST(TextMap, FilledCellsFlickerBetweenWhiteAndBlack) {
  struct Case {
    const char* name;
    std::string before;
    int lastMarkedRow;  // Canvas row
  };
  const Case cases[] = {
      {"default scale: each mark covers its cell's two pixels", "", 11},
      {"scale 12 from sizeable text: marks 3 pixels long",
       TextItem(2) + " {Enter}" + Typed(4) + "++{Enter}", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Painter p = PaintedHook();
    std::vector<Picture> frames;
    auto run = RunRecordingMap(
        dir.path(), p.keys() + c.before + ZoomTopRows() + TextItem(6) + "{wait 3}x", frames);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
    Picture white = p.picture(), black = p.picture();
    for (int y = 0; y <= c.lastMarkedRow; ++y) {
      for (int x = 0; x < 78; ++x) {
        Put(white, x, y, 15);
        Put(black, x, y, 0);
      }
    }
    int whites = 0, blacks = 0, plains = 0;
    for (const Picture& f : frames) {
      if (Differences(f, white) == 0) {
        ++whites;
      } else if (Differences(f, black) == 0) {
        ++blacks;
      } else {
        ASSERT_EQ(Differences(f, p.picture()), 0) << "only the three images are shown";
        ++plains;
      }
    }
    EXPECT_GT(whites, 0);
    EXPECT_GT(blacks, 0);
    EXPECT_GT(plains, 2 * (whites + blacks)) << "the Canvas shows longest";
    EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), p.Shown()), 0);
  }
}

// ---- Text Mooving -------------------------------------------------------------------

struct Block {
  int left, top, right, bottom;
};

// What a copy or move of the upright block `b` to (dl, dt) makes of `before`.
std::unique_ptr<core::TextLayer> Moved(const core::TextLayer& before, Block b, int dl, int dt,
                                       bool move) {
  auto after = std::make_unique<core::TextLayer>(before);
  if (move) {
    for (int r = b.top; r <= b.bottom; ++r) {
      for (int c = b.left; c <= b.right; ++c) after->MakeEmpty(c, r);
    }
  }
  for (int r = b.top; r <= b.bottom; ++r) {
    for (int c = b.left; c <= b.right; ++c) {
      after->at(dl + c - b.left, dt + r - b.top) = before.at(c, r);
    }
  }
  return after;
}

// Rows 1..6 of the layer hold the cells of the painted hook; a block of them is
// copied or moved by the six numbers typed: the block's, then the destination's,
// unless the case types others ("_" for Enter alone).
TEST(TextMooving, CopiesAndMovesBlocks) {
  struct Case {
    const char* name;
    bool move;
    Block block;  // the upright block the fields give
    int destLeft, destTop;
    const char* typed = nullptr;
  };
  const Case cases[] = {
      {"copy onto itself", false, {1, 1, 78, 6}, 1, 1},
      {"move onto itself", true, {1, 1, 78, 6}, 1, 1},
      {"move one row down empties the old top row", true, {1, 1, 78, 6}, 1, 2},
      {"copy one row down", false, {1, 1, 78, 6}, 1, 2},
      {"upside down is upright", false, {20, 1, 60, 6}, 5, 30, "60 6 20 1 5 30"},
      {"move overlapping to the right", true, {1, 1, 70, 6}, 4, 1},
      {"move overlapping upwards", true, {40, 3, 50, 6}, 38, 1},
      {"values are clamped", false, {1, 1, 78, 16}, 1, 61, "0 1 99 99 0 99"},
      {"Enter: the lowest bottom", false, {1, 5, 78, 20}, 1, 40, "1 20 78 _ 1 40"},
      {"the defaults come from the cursor", false, {46, 1, 78, 3}, 46, 10, "_ _ _ 3 _ 10"},
  };
  TempDir base;
  const std::string prepare = PaintedHook().keys() + ZoomTopRows();
  auto reference = RunIn(base.path(), prepare);
  ASSERT_TRUE(reference.scriptUsedUp);
  const core::TextLayer& before = reference.state->document.TextLayer;
  ASSERT_EQ(FilledRows(before), (std::set<int>{1, 2, 3, 4, 5, 6}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const Block& b = c.block;
    std::string fields;
    if (c.typed) {
      std::istringstream words(c.typed);
      for (std::string w; words >> w;) fields += (w == "_" ? "" : w) + "{Enter}";
    } else {
      for (int v : {b.left, b.top, b.right, b.bottom, c.destLeft, c.destTop}) fields += Typed(v);
    }
    auto run =
        RunIn(dir.path(), prepare + TextItem(7) + (c.move ? "2{Enter}" : "{Enter}") + fields);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
    const core::TextLayer& after = run.state->document.TextLayer;
    auto want = Moved(before, c.block, c.destLeft, c.destTop, c.move);
    EXPECT_EQ(CellDifferences(after, *want), 0);
    if (c.move && c.destTop == 2) {
      for (int col = 1; col <= 78; ++col) ASSERT_TRUE(after.IsEmpty(col, 1)) << col;
    }
    // Nothing is redrawn.
    EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)),
                          CanvasOf(reference.machine->graphicsPage(0))),
              0);
  }
}

TEST(TextMooving, EscInTheMenuMovesNothing) {
  TempDir dir;
  auto run = RunIn(dir.path(), PaintedHook().keys() + ZoomTopRows() + TextItem(7) + "{Down}{Esc}");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(FilledRows(run.state->document.TextLayer), (std::set<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(RowText(run.machine->graphicsPage(0), 24), std::string(40, ' '));
}

// ---- the whole manager --------------------------------------------------------------

// Cells converted from the picture and moved elsewhere are written by the next
// conversion in place of the pixels under them.
TEST(TextManager, ConvertedAndMovedCellsReachTheAnsiFile) {
  TempDir dir;
  auto run = RunIn(dir.path(), PaintedHook().keys() + ZoomTopRows() + TextItem(7) + "2{Enter}" +
                                   Typed(1) + Typed(1) + Typed(78) + Typed(6) + Typed(1) +
                                   Typed(60) + "p4{Enter}OUT{Enter}{Enter}{Enter}");
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
  const std::string file = ReadByteString(dir.path() / "OUT.ANS");
  std::vector<std::string> lines;
  for (size_t pos = 0, end; (end = file.find("\r\n", pos)) != std::string::npos; pos = end + 2) {
    lines.push_back(file.substr(pos, end - pos));
  }
  ASSERT_GE(lines.size(), 76u);
  // Line 60 holds row 1 of the hook: a blank over column 40 and lower half blocks
  // to its right, where the Canvas itself is white.
  EXPECT_NE(lines[59].find("\xDC\xDC\xDC\xDC\xDC\xDC"), std::string::npos) << lines[59];
  EXPECT_EQ(lines[58].find('\xDC'), std::string::npos) << lines[58];
}

TEST(TextManager, MenuShowsItsItemsAndEscDoesNothing) {
  TempDir dir;
  auto open = RunIn(dir.path(), "t");
  ASSERT_TRUE(open.scriptUsedUp);
  const GraphicsPage& page = open.machine->graphicsPage(0);
  const std::vector<std::string> lines = {"Text Manager", "Big Text",     "Sizeable",
                                          "Tiny",         "Save Text",    "Load Text",
                                          "Text Mapping", "Text Mooving", "Zoom into text"};
  EXPECT_EQ(RowText(page, 2).substr(2, 12), lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(RowText(page, static_cast<int>(i) + 3).substr(2, lines[i].size()), lines[i]);
  }
  EXPECT_EQ(Pixel(open, 0, 144, 4), 15) << "18 columns wide";

  auto esc = RunIn(dir.path(), "T{Down}{Down}{Esc}");
  ASSERT_TRUE(esc.scriptUsedUp);
  EXPECT_EQ(Differences(CanvasOf(esc.machine->graphicsPage(0)), Painter().Shown()), 0);
  EXPECT_TRUE(FileNames(dir.path()).empty());
}

// The items that work on other pages leave the pattern page, the figure's frames
// and the frame around the Canvas as they were.
TEST(TextManager, ItemsLeaveTheOtherPagesAlone) {
  TempDir dir;
  // The dancing figure is on, so the waits step it too.
  auto plain = RunIn(dir.path(), "d");
  ASSERT_TRUE(plain.scriptUsedUp);
  auto busy =
      RunIn(dir.path(), "d" + TextItem(1) + "{Enter}{Enter}{Enter}Hi{Enter}" + TextItem(2) +
                            "Hi{Enter}{Enter}+ {Enter}" + TextItem(4) + "T{Enter}" + TextItem(5) +
                            "t{Enter}" + TextItem(6) + "x" + TextItem(7) + "{Enter}" +
                            Repeat("{Enter}", 6) + ZoomKeys(3) + TextItem(6) + "{wait 1}x");
  ASSERT_TRUE(busy.scriptUsedUp) << busy.endMessage;
  EXPECT_EQ(busy.state->settings.foolOn, true);
  EXPECT_TRUE(busy.machine->graphicsPage(7) == plain.machine->graphicsPage(7));
  EXPECT_TRUE(busy.state->session.FoolFrames == plain.state->session.FoolFrames);
  ExpectFrameAndStripIntact(busy.machine->graphicsPage(0));
  EXPECT_EQ(busy.machine->shownPage(), 0);
}

}  // namespace
