// S (start over), Z (zap the settings) and V (view them), through the main loop; and,
// called directly, the parts of the state no key of this program reaches yet: the
// fill tile, the pattern cells, the tag colours and the text layer.
#include "app/housekeeping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ansi/ansi_writer.h"
#include "app/startup.h"
#include "core/text_layer.h"
#include "support/picture_scenario.h"
#include "support/widget_fixture.h"

namespace {

using namespace testing_support;

// Colour 9, a 6 wide by 7 high brush, both jumps 5, the brush moved to (12, 34)
// where it paints a block, and the dancing figure on; stipple 5, colour 3 as "A"
// and colour 4 kept from the random generator.
const std::string kSettings =
    "c{Enter}9{Enter}c{Down}{Enter}7{Enter}c{Down}{Down}{Enter}6{Enter}"
    "j{Down}{Down}{Enter}5{Enter}l{Up}{Enter}12{Enter}34{Enter}d"
    "e1{Enter}5{Enter}e5{Enter}3{Enter}65{Enter}e6{Enter}4{Enter}";

// Every shared scalar and per-colour table the housekeeping commands read or set.
void ExpectSameSettings(const core::State& a, const core::State& b, const std::string& what) {
  EXPECT_EQ(a.settings.cursorX, b.settings.cursorX) << what;
  EXPECT_EQ(a.settings.cursorY, b.settings.cursorY) << what;
  EXPECT_EQ(a.settings.cursorColor, b.settings.cursorColor) << what;
  EXPECT_EQ(a.settings.jumpX, b.settings.jumpX) << what;
  EXPECT_EQ(a.settings.jumpY, b.settings.jumpY) << what;
  EXPECT_EQ(a.settings.cursorWidth, b.settings.cursorWidth) << what;
  EXPECT_EQ(a.settings.cursorHeight, b.settings.cursorHeight) << what;
  EXPECT_EQ(a.settings.borderColor, b.settings.borderColor) << what;
  EXPECT_EQ(a.settings.fillColor, b.settings.fillColor) << what;
  EXPECT_EQ(a.settings.fillUsesTile, b.settings.fillUsesTile) << what;
  EXPECT_EQ(a.document.fillTile, b.document.fillTile) << what;
  EXPECT_EQ(a.settings.foolOn, b.settings.foolOn) << what;
  EXPECT_EQ(a.document.tagTextColor, b.document.tagTextColor) << what;
  EXPECT_EQ(a.document.tagBackColor, b.document.tagBackColor) << what;
  EXPECT_EQ(a.document.builtInTagOn, b.document.builtInTagOn) << what;
  EXPECT_EQ(a.document.autoTagState, b.document.autoTagState) << what;
  EXPECT_EQ(a.document.StippleFlags, b.document.StippleFlags) << what;
  EXPECT_EQ(a.document.ColorSymbolMap, b.document.ColorSymbolMap) << what;
  EXPECT_EQ(a.document.RandColorOff, b.document.RandColorOff) << what;
  EXPECT_EQ(a.document.PatternCells, b.document.PatternCells) << what;
  EXPECT_EQ(a.document.TextLayer.cells, b.document.TextLayer.cells) << what;
}

// ---- S ----------------------------------------------------------------------------

struct StartOverCase {
  const char* answer;
  bool wipes;
};

TEST(StartOver, OnlyYesWipesTheCanvasAndEveryAnswerErasesTheQuestion) {
  const std::string paint = "++{Right}{Right}{Down}";
  TempDir dir;
  auto before = RunIn(dir.path(), paint);
  auto asking = RunIn(dir.path(), paint + "s");
  EXPECT_EQ(RowText(asking.machine->graphicsPage(0), 24), FullRow("Start Over?(Y/N)"));

  const StartOverCase cases[] = {{"y", true},  {"Y", true},        {"n", false},
                                 {"x", false}, {"{Enter}", false}, {"{Esc}", false}};
  for (const StartOverCase& c : cases) {
    auto run = RunIn(dir.path(), paint + "s" + c.answer);
    ASSERT_TRUE(run.scriptUsedUp) << c.answer;
    const auto& page = run.machine->graphicsPage(0);
    ExpectSameSettings(*run.state, *before.state, c.answer);
    EXPECT_EQ(RowText(page, 24), FullRow("")) << c.answer;
    ExpectFrameAndStripIntact(page);
    if (c.wipes) {
      // The brush shows white at the final poll, so the whole Canvas is white.
      Picture white;
      white.fill(15);
      EXPECT_EQ(Differences(CanvasOf(page), white), 0) << c.answer;
      EXPECT_EQ(RowText(page, 1), FullRow("       Tha Kolix ZUVENator v2.10")) << c.answer;
      EXPECT_EQ(RowText(page, 25).substr(0, 29), "Press H fer Help             ") << c.answer;
      EXPECT_EQ(RowText(page, 17).substr(27, 12), "Curser Color") << c.answer;
    } else {
      EXPECT_EQ(AboveClockRow(page), AboveClockRow(before.machine->graphicsPage(0))) << c.answer;
    }
  }
}

TEST(StartOver, UndoRightAfterBringsThePictureBack) {
  const std::string paint = "++{Right}{Right}{Down}+{Left}";
  TempDir dir;
  auto before = RunIn(dir.path(), paint);
  auto undone = RunIn(dir.path(), paint + "syu");
  EXPECT_EQ(Differences(CanvasOf(undone.machine->graphicsPage(0)),
                        CanvasOf(before.machine->graphicsPage(0))),
            0);
}

// ---- Z ----------------------------------------------------------------------------

TEST(Zap, YesResetsTheListedSettingsAndKeepsThePicture) {
  TempDir dir;
  auto asking = RunIn(dir.path(), "+" + kSettings + "z");
  EXPECT_EQ(RowText(asking.machine->graphicsPage(0), 22), FullRow("Zap all Vareyabulz?(Y/N)"));
  auto zapped = RunIn(dir.path(), "+" + kSettings + "zy");
  ASSERT_TRUE(zapped.scriptUsedUp);
  const core::State& s = *zapped.state;

  EXPECT_EQ(s.settings.cursorX, 50);  // not the start-up 40
  EXPECT_EQ(s.settings.cursorY, 75);
  EXPECT_EQ(s.settings.jumpX, 1);
  EXPECT_EQ(s.settings.jumpY, 1);
  EXPECT_EQ(s.settings.cursorWidth, 1);
  EXPECT_EQ(s.settings.cursorHeight, 1);
  EXPECT_EQ(s.settings.foolOn, false);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(s.document.StippleFlags[c], 0) << c;
    EXPECT_EQ(s.document.ColorSymbolMap[c], 1) << c;
    EXPECT_EQ(s.document.RandColorOff[c], 0) << c;
  }
  EXPECT_EQ(s.settings.cursorColor, asking.state->settings.cursorColor);
  EXPECT_EQ(s.settings.cursorColor, 9);
  EXPECT_EQ(s.document.builtInTagOn, true);
  EXPECT_EQ(s.document.autoTagState, core::AutoTagState::On);

  // The picture and UndoImage are those from before Z, but for the brush now
  // painting (white at the final poll) at its new place.
  EXPECT_EQ(s.session.UndoImage, asking.state->session.UndoImage);
  Picture want = CanvasOf(asking.machine->graphicsPage(0));
  want[75 * kCanvasW + 50] = 15;
  EXPECT_EQ(Differences(CanvasOf(zapped.machine->graphicsPage(0)), want), 0);

  const auto& page = zapped.machine->graphicsPage(0);
  EXPECT_EQ(RowText(page, 22), FullRow(""));
  EXPECT_EQ(zapped.machine->shownPage(), 0);
  EXPECT_EQ(zapped.machine->drawnPage(), 0);
  ExpectFrameAndStripIntact(page);
}

TEST(Zap, AnyOtherAnswerChangesNothingAndLeavesTheQuestion) {
  TempDir dir;
  auto before = RunIn(dir.path(), kSettings);
  for (const char* answer : {"n", "N", "x", "{Enter}", "{Esc}", "{Up}"}) {
    auto run = RunIn(dir.path(), kSettings + "z" + answer);
    ASSERT_TRUE(run.scriptUsedUp) << answer;
    ExpectSameSettings(*run.state, *before.state, answer);
    EXPECT_EQ(RowText(run.machine->graphicsPage(0), 22), FullRow("Zap all Vareyabulz?(Y/N)"))
        << answer;
  }
}

// ---- V ----------------------------------------------------------------------------

TEST(ViewVariables, PrintsEverySettingAsANumber) {
  TempDir dir;
  auto run = RunIn(dir.path(), kSettings + "v");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.machine->shownPage(), 1);
  const auto& page = run.machine->graphicsPage(1);
  const std::string want[] = {
      "Cursor Coordinates:  12 , 34 ",
      "Text Coordinates:  12 , 18 ",
      "Cursor Color:  9 ",
      "Jump Settingz:  5 , 5 ",
      "Cursor Diemenshunz:  7  by  6 ",
      "Fill Color:  15 ",
      "Boarder Color:  0 ",
      "Dancing Fool: On",
      "Tag Colors: 100 ,  100 ",
      "",
      "Press a key",
  };
  for (int row = 1; row <= 25; ++row) {
    std::string line = row <= 11 ? want[row - 1] : "";
    EXPECT_EQ(RowText(page, row), FullRow(line)) << "row " << row;
  }
  // In the main loop's text colour, and with no sample without a tile.
  EXPECT_EQ(ColoursOfCells(page, 1, 1, 40), (std::set<int>{0, 12}));
  EXPECT_EQ(ColoursOfCells(page, 1, 38, 40), (std::set<int>{0}));
}

TEST(ViewVariables, NoTickerRunsAndAKeyGoesBackToPageZero) {
  TempDir dir;
  auto waiting = RunIn(dir.path(), "++{Right}v{wait 3}");
  EXPECT_EQ(RowText(waiting.machine->graphicsPage(1), 25), FullRow(""));

  auto before = RunIn(dir.path(), "++{Right}");
  auto after = RunIn(dir.path(), "++{Right}v+");
  ASSERT_TRUE(after.scriptUsedUp);
  EXPECT_EQ(after.machine->shownPage(), 0);
  EXPECT_EQ(after.machine->drawnPage(), 0);
  EXPECT_TRUE(AllBlack(after.machine->graphicsPage(1)));
  EXPECT_EQ(AboveClockRow(after.machine->graphicsPage(0)),
            AboveClockRow(before.machine->graphicsPage(0)));
  // The key was V's own: it did not go on to the main loop.
  EXPECT_EQ(after.state->settings.cursorColor, 2);
}

// ---- through the fill manager ---------------------------------------------------

// A pattern of one row made in the pattern editor: colour 4 in its first cell, the
// other seven black, so region fill paints every eighth screen column red.
const std::string kRedColumnPattern = "f3{Enter}1{Enter}{Space}{Right}{Space}{Enter}F";

TEST(ViewVariables, APatternFromTheEditorShowsAsItsSampleAtTheTopRight) {
  TempDir dir;
  auto run = RunIn(dir.path(), kRedColumnPattern + "v");
  ASSERT_TRUE(run.scriptUsedUp);
  ASSERT_TRUE(run.state->settings.fillUsesTile);
  EXPECT_EQ(run.machine->shownPage(), 1);
  const auto& page = run.machine->graphicsPage(1);
  EXPECT_EQ(RowText(page, 6).substr(0, 37), FullRow("Fill Color: Uzer Defined").substr(0, 37));
  for (int y = 0; y <= 40; ++y) {
    for (int x = 300; x <= 319; ++x) {
      const bool frame = y == 0 || y == 40 || x == 300 || x == 319;
      const int want = frame ? 15 : (x % 8 == 0 ? 4 : 0);
      ASSERT_EQ(page[y * 320 + x], want) << x << "," << y;
    }
  }
}

// Z between a pattern and R: the fill is the plain white it was at start, from the
// brush's new place at (50, 75).
TEST(Zap, RegionFillUsesWhiteAgainFromTheNewCursorPlace) {
  TempDir dir;
  // The Canvas filled red first, so the white of the next fill shows.
  auto run = RunIn(dir.path(), "f{Enter}4{Enter}r" + kRedColumnPattern + "zyr");
  ASSERT_TRUE(run.scriptUsedUp);
  const core::State& s = *run.state;
  EXPECT_EQ(s.settings.cursorX, 50);
  EXPECT_EQ(s.settings.cursorY, 75);
  EXPECT_EQ(s.settings.cursorWidth, 1);
  EXPECT_EQ(s.settings.cursorHeight, 1);
  EXPECT_EQ(s.settings.fillUsesTile, false);
  EXPECT_EQ(s.settings.fillColor, 15);
  // All white but for the black the brush left at its start-up place (40, 75),
  // which bounds the fill.
  Picture want;
  want.fill(15);
  want[75 * kCanvasW + 40] = 0;
  EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), want), 0);
}

// ---- Q and the credits --------------------------------------------------------------

TEST(Credits, TwentyTwoLinesInOneColourOnBlackAndTheProgramEnds) {
  TempDir dir;
  auto run = RunIn(dir.path(), "qy");
  EXPECT_FALSE(run.scriptUsedUp);
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.machine->mode(), platform::ScreenMode::Text);
  const platform::TextPage& page = run.machine->textPage(run.machine->shownPage());
  auto blankRow = [&](int row) {
    for (int col = 1; col <= platform::kTextCols; ++col) {
      if (page[(row - 1) * platform::kTextCols + col - 1].ch != ' ') return false;
    }
    return true;
  };
  // The product line, an empty line, the thanks; the last line is row 22.
  EXPECT_FALSE(blankRow(1));
  EXPECT_TRUE(blankRow(2));
  EXPECT_FALSE(blankRow(3));
  EXPECT_FALSE(blankRow(22));
  for (int row = 23; row <= 25; ++row) EXPECT_TRUE(blankRow(row)) << row;
  // Every letter in the one colour of 1..15 drawn for the screen, on black.
  std::set<int> attrs;
  for (const platform::TextCellAttr& cell : page) {
    if (cell.ch != ' ') attrs.insert(cell.attr);
  }
  ASSERT_EQ(attrs.size(), 1u);
  EXPECT_GE(*attrs.begin(), 1);
  EXPECT_LE(*attrs.begin(), 15);
}

// ---- called directly --------------------------------------------------------------

// The graphics screen as start-up leaves it, working in a folder of its own, with
// a keyboard that types `keys` and then stops the command at its next wait.
struct Direct {
  explicit Direct(const std::string& keys)
      : host(Keys(keys)),
        machine(std::make_unique<platform::Machine>(host)),
        state(std::make_unique<core::State>()),
        m(*machine),
        s(*state) {
    m.SetScreenMode(platform::ScreenMode::Graphics);
    m.SetDirectory(dir.path());
    app::SetStartValues(m, s);
    m.SetScreenPages(0, 0);
  }
  // True when the command was still waiting for a key when the keys ran out.
  bool Run(void (*command)(platform::Machine&, core::State&)) {
    try {
      command(m, s);
    } catch (const platform::ProgramEnd& end) {
      return end.scriptUsedUp;
    }
    return false;
  }
  int At(int page, int x, int y) const { return m.graphicsPage(page)[y * platform::kWidth + x]; }

  TempDir dir;
  KeyHost host;
  std::unique_ptr<platform::Machine> machine;
  std::unique_ptr<core::State> state;
  platform::Machine& m;
  core::State& s;
};

// One fillTile row of four bytes per row of eight cell colours.
std::string TileOf(const std::vector<std::array<int, 8>>& rows) {
  std::string tile;
  for (const auto& row : rows) {
    for (int bit = 0; bit < 4; ++bit) {
      uint8_t byte = 0;
      for (int c = 0; c < 8; ++c) {
        if (row[c] >> bit & 1) byte |= 0x80 >> c;
      }
      tile += static_cast<char>(byte);
    }
  }
  return tile;
}

// Everything Zap resets set away from its start value, and what it keeps too.
void SetEverything(core::State& s, platform::Machine& m) {
  s.settings.cursorX = 3;
  s.settings.cursorY = 4;
  s.settings.jumpX = s.settings.jumpY = 7;
  s.settings.cursorWidth = s.settings.cursorHeight = 5;
  s.settings.borderColor = 4;
  s.settings.fillColor = 2;
  s.settings.fillUsesTile = true;
  s.document.fillTile = TileOf({{1, 2, 3, 4, 5, 6, 7, 8}});
  s.document.tagTextColor = 14;
  s.document.tagBackColor = 1;
  s.document.StippleFlags[5] = 1;
  s.document.ColorSymbolMap[3] = 65;
  s.document.RandColorOff[4] = 1;
  s.document.PatternCells[2][3] = 5;
  s.document.PatternCells[8][15] = 9;
  s.settings.cursorColor = 9;
  s.document.builtInTagOn = false;
  s.document.autoTagState = core::AutoTagState::Off;
  s.session.textColLimit = 10;
  s.session.textRowLimit = 4;
  // A picture, and a pattern painted over the PatternPage's grid.
  m.SetScreenPages(7, 0);
  m.FillBox(20, 20, 50, 60, 6);
  m.SetScreenPages(0, 0);
  m.FillBox(120, 10, 198, 160, 15);
  m.FillBox(130, 20, 170, 90, 3);
  m.GetBlock(120, 10, 198, 160, s.session.UndoImage);
  m.FillBox(140, 30, 150, 40, 1);
}

TEST(ZapDirect, ResetsTheFillStateThePatternPageAndTheTextLayer) {
  Direct d("y");
  SetEverything(d.s, d.m);
  d.s.document.TextLayer.at(5, 10) = core::EncodeCell(14, 1, 'A');
  d.s.document.TextLayer.at(78, 76) = core::EncodeCell(31, 7, 'z');
  const auto undo = d.s.session.UndoImage;
  const auto canvas = CanvasOf(d.m.graphicsPage(0));
  ASSERT_FALSE(d.Run(app::Zap));

  const core::State& s = d.s;
  EXPECT_EQ(s.settings.borderColor, 0);
  EXPECT_EQ(s.settings.fillColor, 15);
  EXPECT_EQ(s.settings.fillUsesTile, false);
  EXPECT_EQ(s.document.fillTile, "");
  EXPECT_EQ(s.document.tagTextColor, 100);
  EXPECT_EQ(s.document.tagBackColor, 100);
  EXPECT_EQ(s.document.PatternCells, decltype(s.document.PatternCells){});
  for (const auto& row : s.document.TextLayer.cells) {
    for (const core::TextCell& cell : row) ASSERT_EQ(cell, (core::TextCell{0, 0, 0, 0}));
  }
  // Kept: the brush colour, the tag switches, the editor's block limits, the
  // picture and UndoImage.
  EXPECT_EQ(s.settings.cursorColor, 9);
  EXPECT_EQ(s.document.builtInTagOn, false);
  EXPECT_EQ(s.document.autoTagState, core::AutoTagState::Off);
  EXPECT_EQ(s.session.textColLimit, 10);
  EXPECT_EQ(s.session.textRowLimit, 4);
  EXPECT_EQ(s.session.UndoImage, undo);
  EXPECT_EQ(Differences(CanvasOf(d.m.graphicsPage(0)), canvas), 0);

  // The PatternPage is the empty grid the program starts with.
  TempDir dir;
  auto started = RunIn(dir.path(), "");
  EXPECT_EQ(d.m.graphicsPage(7), started.machine->graphicsPage(7));
  EXPECT_EQ(d.m.drawnPage(), 0);
  EXPECT_EQ(d.m.shownPage(), 0);
}

TEST(ZapDirect, TheNextConversionHasNoTextCells) {
  // The same picture with text cells over it, zapped, and never given any text.
  Direct withText("y"), without("y");
  for (Direct* d : {&withText, &without}) SetEverything(d->s, d->m);
  for (int col = 1; col <= 78; ++col) {
    withText.s.document.TextLayer.at(col, 12) = core::EncodeCell(col % 16, 1, 'A' + col % 26);
  }
  ansi::AnsiWriter(withText.m, withText.s, "TEXT.ANS", 0, 150);
  ASSERT_FALSE(withText.Run(app::Zap));
  ASSERT_FALSE(without.Run(app::Zap));
  ansi::AnsiWriter(withText.m, withText.s, "ZAPPED.ANS", 0, 150);
  ansi::AnsiWriter(without.m, without.s, "PLAIN.ANS", 0, 150);
  const std::string text = ReadByteString(withText.dir.path() / "TEXT.ANS");
  const std::string zapped = ReadByteString(withText.dir.path() / "ZAPPED.ANS");
  const std::string plain = ReadByteString(without.dir.path() / "PLAIN.ANS");
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(text, plain);  // the cells do show in a conversion before Z
  EXPECT_EQ(zapped, plain);
}

TEST(ZapDirect, NoKeepsTheWholeState) {
  Direct d("n");
  SetEverything(d.s, d.m);
  d.s.document.TextLayer.at(5, 10) = core::EncodeCell(14, 1, 'A');
  const auto before = std::make_unique<core::State>(d.s);
  const auto page7 = d.m.graphicsPage(7);
  ASSERT_FALSE(d.Run(app::Zap));
  ExpectSameSettings(d.s, *before, "n");
  EXPECT_EQ(d.m.graphicsPage(7), page7);
}

TEST(StartOverDirect, KeepsTheTextLayerAndTheFillState) {
  Direct d("y");
  SetEverything(d.s, d.m);
  d.s.document.TextLayer.at(5, 10) = core::EncodeCell(14, 1, 'A');
  const auto before = std::make_unique<core::State>(d.s);
  const auto page7 = d.m.graphicsPage(7);
  ASSERT_FALSE(d.Run(app::StartOver));
  ExpectSameSettings(d.s, *before, "y");
  EXPECT_EQ(d.m.graphicsPage(7), page7);
  Picture white;
  white.fill(15);
  EXPECT_EQ(Differences(CanvasOf(d.m.graphicsPage(0)), white), 0);
}

struct TileCase {
  const char* what;
  std::vector<std::array<int, 8>> rows;
};

TEST(ViewVariablesDirect, ShowsASampleOfTheTile) {
  const TileCase cases[] = {
      {"one row", {{1, 2, 4, 8, 9, 10, 12, 14}}},
      {"three rows with white in them",
       {{15, 0, 3, 0, 15, 5, 6, 7}, {4, 4, 4, 4, 15, 15, 0, 0}, {9, 9, 1, 1, 2, 2, 15, 3}}},
  };
  for (const TileCase& c : cases) {
    Direct d("");
    d.s.settings.fillUsesTile = true;
    d.s.document.fillTile = TileOf(c.rows);
    ASSERT_TRUE(d.Run(app::ViewVariables)) << c.what;  // waiting for its key
    EXPECT_EQ(d.m.shownPage(), 1) << c.what;
    // The sample's lower edge runs through the end of this row.
    EXPECT_EQ(RowText(d.m.graphicsPage(1), 6).substr(0, 37),
              FullRow("Fill Color: Uzer Defined").substr(0, 37))
        << c.what;
    for (int x = 300; x <= 319; ++x) {
      ASSERT_EQ(d.At(1, x, 0), 15) << c.what << " top " << x;
      ASSERT_EQ(d.At(1, x, 40), 15) << c.what << " bottom " << x;
    }
    for (int y = 0; y <= 40; ++y) {
      ASSERT_EQ(d.At(1, 300, y), 15) << c.what << " left " << y;
      ASSERT_EQ(d.At(1, 319, y), 15) << c.what << " right " << y;
    }
    const int n = static_cast<int>(c.rows.size());
    for (int y = 1; y <= 39; ++y) {
      for (int x = 301; x <= 318; ++x) {
        ASSERT_EQ(d.At(1, x, y), c.rows[y % n][x % 8]) << c.what << " at " << x << "," << y;
      }
    }
    // Nothing outside the frame.
    for (int y = 41; y < 200; ++y) {
      for (int x = 300; x < 320; ++x) ASSERT_EQ(d.At(1, x, y), 0) << c.what;
    }
  }
}

TEST(ViewVariablesDirect, PrintsNegativeAndFractionalValuesAsNumbers) {
  Direct d("");
  d.s.document.tagTextColor = -1;
  d.s.settings.cursorY = 3;
  d.s.settings.jumpX = 0.5f;
  ASSERT_TRUE(d.Run(app::ViewVariables));
  EXPECT_EQ(RowText(d.m.graphicsPage(1), 2), FullRow("Text Coordinates:  40 , 2 "));
  EXPECT_EQ(RowText(d.m.graphicsPage(1), 4), FullRow("Jump Settingz:  .5 , 1 "));
  EXPECT_EQ(RowText(d.m.graphicsPage(1), 9), FullRow("Tag Colors:-1 ,  100 "));
}

}  // namespace
