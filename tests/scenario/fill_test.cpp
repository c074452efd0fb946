// F (fill manager and pattern editor) and R (region fill), driven by key scripts
// through the main loop and checked on the pages and the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/dialog_scenario.h"
#include "support/picture_scenario.h"

namespace {

using namespace testing_support;

// PatternCells as [column 1..8][row 1..15], the way the state holds them.
using Cells = std::array<std::array<int16_t, 16>, 9>;

struct Cell {
  int row, column, colour;
};

// The keys of one pattern editor run that paints `cells` in order and finishes,
// keeping track of both cursors the way the editor does: every run starts on cell
// (1, 1) with colour 0 selected at swatch (0, 0).
std::string EditorKeys(int rows, std::initializer_list<Cell> cells) {
  std::string keys;
  int r = 1, c = 1, i = 0, j = 0;
  for (const Cell& cell : cells) {
    if (cell.colour != 4 * i + j) {
      keys += "{Space}";
      for (; i != cell.colour / 4; i = (i + 1) % 4) keys += "{Right}";
      for (; j != cell.colour % 4; j = (j + 1) % 4) keys += "{Down}";
      keys += "{Space}";
    }
    for (; r != cell.row; r = r % rows + 1) keys += "{Down}";
    for (; c != cell.column; c = c % 8 + 1) keys += "{Right}";
    keys += "{Enter}";
  }
  return keys + "F";
}

// "New Fill Pattern" with `rows` rows, painting `cells`.
std::string NewPattern(int rows, std::initializer_list<Cell> cells) {
  return "f3{Enter}" + std::to_string(rows) + "{Enter}" + EditorKeys(rows, cells);
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

platform::GraphicsPage PageOf(const std::vector<uint8_t>& shot) {
  platform::GraphicsPage page{};
  std::copy_n(shot.begin(), std::min(shot.size(), page.size()), page.begin());
  return page;
}

int PageAt(const platform::GraphicsPage& page, int x, int y) {
  return page[y * platform::kWidth + x];
}

// How many pixels of a cell's colour square on a page are not `colour`.
int OffSquare(const platform::GraphicsPage& page, int row, int column, int colour) {
  int off = 0;
  for (int y = 10 * row - 8; y <= 10 * row - 2; ++y) {
    for (int x = 10 * column - 8; x <= 10 * column - 2; ++x) off += PageAt(page, x, y) != colour;
  }
  return off;
}

bool InCanvas(int x, int y) {
  return x >= 120 && x <= 198 && y >= 10 && y <= 160;
}

// How many pixels of page 0 outside the Canvas differ, the clock row left out: what
// no fill may touch.
int ChangedOutsideCanvas(const platform::GraphicsPage& a, const platform::GraphicsPage& b) {
  int changed = 0;
  for (int y = 0; y < 192; ++y) {
    for (int x = 0; x < platform::kWidth; ++x) {
      if (!InCanvas(x, y)) changed += PageAt(a, x, y) != PageAt(b, x, y);
    }
  }
  return changed;
}

void ExpectGapBlack(const platform::GraphicsPage& page) {
  for (int y = 9; y <= 161; ++y) {
    ASSERT_EQ(PageAt(page, 119, y), 0) << "left gap at y " << y;
    ASSERT_EQ(PageAt(page, 199, y), 0) << "right gap at y " << y;
  }
  for (int x = 119; x <= 199; ++x) {
    ASSERT_EQ(PageAt(page, x, 9), 0) << "top gap at x " << x;
    ASSERT_EQ(PageAt(page, x, 161), 0) << "bottom gap at x " << x;
  }
}

// ---- the pattern and its tile ------------------------------------------------------

TEST(FillPattern, OneRowPatternPacksIntoFourBytesAndFillsByScreenColumn) {
  TempDir dir;
  const int colours[8] = {1, 2, 4, 8, 15, 0, 0, 0};
  auto run = RunIn(dir.path(),
                   NewPattern(1, {{1, 1, 1}, {1, 2, 2}, {1, 3, 4}, {1, 4, 8}, {1, 5, 15}}) + "r");
  ASSERT_TRUE(run.scriptUsedUp);
  const core::State& s = *run.state;
  EXPECT_EQ(s.document.fillTile, Bytes({136, 72, 40, 24}));
  EXPECT_EQ(s.settings.fillUsesTile, true);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(s.document.PatternCells[c][1], colours[c - 1]) << c;

  const platform::GraphicsPage& page = run.machine->graphicsPage(0);
  for (int y = 10; y <= 160; ++y) {
    for (int x = 120; x <= 198; ++x) {
      if (x == 160 && y == 85) continue;  // the cursor, white in its blink
      ASSERT_EQ(PageAt(page, x, y), colours[x % 8]) << x << "," << y;
    }
  }
  ExpectGapBlack(page);
  ExpectFrameAndStripIntact(page);
  // The pattern's picture is kept on the PatternPage, each square in its colour.
  const platform::GraphicsPage& patternPage = run.machine->graphicsPage(7);
  for (int c = 1; c <= 8; ++c) {
    EXPECT_EQ(OffSquare(patternPage, 1, c, colours[c - 1]), 0) << c;
  }
}

TEST(FillPattern, FewerRowsShowAndUseOnlyTheTopRowsAndKeepTheRest) {
  TempDir dir;
  const std::string fifteen = NewPattern(15, {{1, 1, 9}, {4, 8, 10}, {5, 1, 12}, {15, 2, 14}});
  auto run = RunIn(dir.path(), fifteen + "f3{Enter}4{Enter}{shot four}F");
  ASSERT_TRUE(run.scriptUsedUp);
  const core::State& s = *run.state;
  // Row 1: colour 9 in column 1 (bits 0 and 3); row 4: colour 10 in column 8 (bits 1, 3).
  EXPECT_EQ(s.document.fillTile, Bytes({0x80, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1}));
  EXPECT_EQ(s.document.PatternCells[1][5], 12);
  EXPECT_EQ(s.document.PatternCells[2][15], 14);
  EXPECT_EQ(OffSquare(run.machine->graphicsPage(7), 5, 1, 12), 0);
  EXPECT_EQ(OffSquare(run.machine->graphicsPage(7), 15, 2, 14), 0);

  auto four = PageOf(ReadShot(dir.path() / "four.png"));
  EXPECT_EQ(OffSquare(four, 1, 1, 9), 0);
  EXPECT_EQ(OffSquare(four, 4, 8, 10), 0);
  for (int x = 0; x <= 80; ++x) EXPECT_EQ(PageAt(four, x, 40), 15) << x;
  for (int y = 41; y <= 150; ++y) {
    for (int x = 0; x <= 81; ++x) ASSERT_EQ(PageAt(four, x, y), 0) << x << "," << y;
  }

  // A later run with all the rows shows them again, and R paints them by screen row.
  TempDir again;
  auto more = RunIn(again.path(), fifteen + "f3{Enter}4{Enter}Ff3{Enter}15{Enter}{shot all}Fr");
  ASSERT_TRUE(more.scriptUsedUp);
  ASSERT_EQ(more.state->document.fillTile.size(), 60u);
  auto all = PageOf(ReadShot(again.path() / "all.png"));
  EXPECT_EQ(OffSquare(all, 5, 1, 12), 0);
  EXPECT_EQ(OffSquare(all, 15, 2, 14), 0);
  const Cells& cells = more.state->document.PatternCells;
  const platform::GraphicsPage& page = more.machine->graphicsPage(0);
  for (int y = 10; y <= 160; ++y) {
    for (int x = 120; x <= 198; ++x) {
      if (x == 160 && y == 85) continue;
      ASSERT_EQ(PageAt(page, x, y), cells[x % 8 + 1][y % 15 + 1]) << x << "," << y;
    }
  }
}

TEST(FillPattern, BangClearsAllFifteenRows) {
  TempDir blank, dir;
  auto start = RunIn(blank.path(), "");
  auto run = RunIn(dir.path(), NewPattern(15, {{1, 1, 9}, {15, 8, 3}, {9, 4, 6}}) +
                                   "f3{Enter}4{Enter}{Space}{Down}{Space}{Enter}!F"
                                   "f3{Enter}15{Enter}F");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->document.PatternCells, Cells{});
  EXPECT_EQ(run.state->document.fillTile, std::string(60, '\0'));
  // The PatternPage holds the empty grid start-up drew.
  for (int y = 0; y <= 150; ++y) {
    for (int x = 0; x <= 81; ++x) {
      ASSERT_EQ(PageAt(run.machine->graphicsPage(7), x, y),
                PageAt(start.machine->graphicsPage(7), x, y))
          << x << "," << y;
    }
  }
}

// Zap takes the cells and their picture back together: a pattern painted after it
// holds only its own cell, however full the pattern before it was.
TEST(FillPattern, AfterZapOnlyTheNewlyPaintedCellHasAColour) {
  TempDir blank, dir;
  auto start = RunIn(blank.path(), "");
  auto run = RunIn(dir.path(), NewPattern(15, {{1, 2, 9}, {15, 8, 3}, {8, 4, 6}, {1, 1, 12}}) +
                                   "zy" + NewPattern(8, {{1, 1, 5}}));
  ASSERT_TRUE(run.scriptUsedUp);
  Cells want{};
  want[1][1] = 5;
  EXPECT_EQ(run.state->document.PatternCells, want);
  // Colour 5 is bits 0 and 2: column 1 set in bytes 0 and 2 of row 1, nothing else.
  std::string tile(32, '\0');
  tile[0] = tile[2] = static_cast<char>(0x80);
  EXPECT_EQ(run.state->document.fillTile, tile);
  EXPECT_TRUE(run.state->settings.fillUsesTile);
  // The picture agrees: the empty grid start-up drew, with the one square painted.
  const platform::GraphicsPage& page = run.machine->graphicsPage(7);
  EXPECT_EQ(OffSquare(page, 1, 1, 5), 0);
  for (int y = 0; y <= 150; ++y) {
    for (int x = 0; x <= 81; ++x) {
      if (x >= 2 && x <= 8 && y >= 2 && y <= 8) continue;
      ASSERT_EQ(PageAt(page, x, y), PageAt(start.machine->graphicsPage(7), x, y)) << x << "," << y;
    }
  }
}

// Where the editor's keys leave the cell cursor and the selected colour, on a grid
// of three rows: each case paints one cell.
TEST(PatternEditor, CursorsMoveAndWrap) {
  struct Case {
    const char* what;
    const char* keys;
    std::vector<Cell> want;
  };
  const Case cases[] = {
      {"Up from row 1 goes to the last row", "{Space}{Down}{Space}{Up}{Enter}", {{3, 1, 1}}},
      {"Down from the last row goes to row 1",
       "{Space}{Down}{Space}{Down}{Down}{Down}{Enter}",
       {{1, 1, 1}}},
      {"Left from column 1 goes to column 8", "{Space}{Down}{Space}{Left}{Enter}", {{1, 8, 1}}},
      {"Right from column 8 goes to column 1",
       "{Space}{Down}{Space}{Left}{Right}{Enter}",
       {{1, 1, 1}}},
      {"Home goes up and left", "{Space}{Down}{Space}{Home}{Enter}", {{3, 8, 1}}},
      {"PgUp goes up and right", "{Space}{Down}{Space}{PgUp}{Enter}", {{3, 2, 1}}},
      {"End goes down and left", "{Space}{Down}{Space}{End}{Enter}", {{2, 8, 1}}},
      {"PgDn goes down and right", "{Space}{Down}{Space}{PgDn}{Enter}", {{2, 2, 1}}},
      {"Left from the first swatch column wraps to the last",
       "{Space}{Left}{Space}{Enter}",
       {{1, 1, 12}}},
      {"Up from the first swatch row wraps to the last", "{Space}{Up}{Space}{Enter}", {{1, 1, 3}}},
      {"Home in the colour grid", "{Space}{Home}{Space}{Enter}", {{1, 1, 15}}},
      {"PgDn in the colour grid", "{Space}{PgDn}{Space}{Enter}", {{1, 1, 5}}},
      {"Right past the last swatch column wraps",
       "{Space}{Right}{Right}{Right}{Right}{Right}{Space}{Enter}",
       {{1, 1, 4}}},
      {"Enter and ! do nothing in the colour grid",
       "{Space}{Down}{Space}{Enter}{Right}{Space}!{Enter}{Space}{Enter}",
       {{1, 1, 1}, {1, 2, 1}}},
      {"other keys do nothing", "{Space}{Down}{Space}x{Ins}{F1}{Tab}7{Enter}", {{1, 1, 1}}},
      {"a cell can be painted again",
       "{Space}{Down}{Space}{Enter}{Space}{Down}{Space}{Enter}",
       {{1, 1, 2}}},
  };
  for (const Case& c : cases) {
    for (const char* finish : {"F", "f"}) {
      TempDir dir;
      auto run = RunIn(dir.path(), std::string("f3{Enter}3{Enter}") + c.keys + finish);
      ASSERT_TRUE(run.scriptUsedUp) << c.what;
      // Finished: back on the working screen.
      EXPECT_EQ(run.machine->shownPage(), 0) << c.what;
      EXPECT_EQ(run.machine->drawnPage(), 0) << c.what;
      Cells want{};
      for (const Cell& cell : c.want)
        want[cell.column][cell.row] = static_cast<int16_t>(cell.colour);
      EXPECT_EQ(run.state->document.PatternCells, want) << c.what;
      for (const Cell& cell : c.want) {
        EXPECT_EQ(OffSquare(run.machine->graphicsPage(7), cell.row, cell.column, cell.colour), 0)
            << c.what;
      }
    }
  }
}

TEST(PatternEditor, ScreenShowsHelpGridsAndCursors) {
  TempDir dir;
  auto run = RunIn(dir.path(),
                   "f3{Enter}2{Enter}{shot editor}{Space}{Home}{Space}{Enter}"
                   "{wait 0.05}{shot cross}{Right}{shot moved}F");
  ASSERT_TRUE(run.scriptUsedUp);
  auto editor = PageOf(ReadShot(dir.path() / "editor.png"));
  const std::pair<int, const char*> help[] = {
      {1, "Fill Pattern definishun"}, {3, "Space bar to toggle"},  {4, "betwixt color grid"},
      {5, "and pattern grid."},       {7, "Cursor keyz move you"}, {8, "around gridz."},
      {10, "Enter key to place a"},   {11, "color on tha grid."},  {13, "hit 'F' when finished."},
  };
  for (const auto& [row, text] : help) {
    const int length = static_cast<int>(std::string(text).size());
    EXPECT_EQ(RowText(editor, row).substr(17, length), text) << row;
    EXPECT_EQ(ColoursOfCells(editor, row, 18, 17 + length), (std::set<int>{0, 15})) << row;
  }
  // The colour grid: column i holds the colours 4i to 4i + 3 from the top.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(PageAt(editor, 200 + 10 * i, 150 + 10 * j), 4 * i + j);
      EXPECT_EQ(PageAt(editor, 208 + 10 * i, 158 + 10 * j), 4 * i + j);
    }
  }
  // The selection box, red around swatch (0, 0) while the pattern grid is active.
  for (int t = 0; t <= 10; ++t) {
    EXPECT_EQ(PageAt(editor, 199 + t, 149), 12) << t;
    EXPECT_EQ(PageAt(editor, 199 + t, 159), 12) << t;
    EXPECT_EQ(PageAt(editor, 199, 149 + t), 12) << t;
    EXPECT_EQ(PageAt(editor, 209, 149 + t), 12) << t;
  }
  // Two rows of the grid, nothing below them.
  for (int x = 0; x <= 80; ++x) EXPECT_EQ(PageAt(editor, x, 20), 15) << x;
  EXPECT_EQ(PageAt(editor, 40, 30), 0);

  // The cursor cross on the white cell ends every flash black: the centre and its four
  // diagonal neighbours.
  auto cross = PageOf(ReadShot(dir.path() / "cross.png"));
  for (auto [x, y] : {std::pair{5, 5}, {4, 4}, {6, 6}, {4, 6}, {6, 4}}) {
    EXPECT_EQ(PageAt(cross, x, y), 0) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{5, 4}, {4, 5}, {2, 2}, {8, 8}}) {
    EXPECT_EQ(PageAt(cross, x, y), 15) << x << "," << y;
  }
  // Back in the pattern grid the selection box is red around the chosen swatch, and
  // gone from the first one.
  EXPECT_EQ(PageAt(cross, 229, 179), 12);
  EXPECT_EQ(PageAt(cross, 239, 189), 12);
  EXPECT_EQ(PageAt(cross, 199, 149), 0);
  // Moving on wipes the cross off the cell it leaves.
  auto moved = PageOf(ReadShot(dir.path() / "moved.png"));
  EXPECT_EQ(OffSquare(moved, 1, 1, 15), 0);
  EXPECT_EQ(OffSquare(run.machine->graphicsPage(7), 1, 1, 15), 0);
}

// ---- the fill manager's menu and questions -----------------------------------------

TEST(FillManager, MenuAndPrompts) {
  TempDir dir;
  auto run = RunIn(dir.path(),
                   "f{shot menu}{Enter}{shot fill}{Enter}f2{Enter}{shot border}{Enter}"
                   "f3{Enter}{shot rows}{Enter}F");
  ASSERT_TRUE(run.scriptUsedUp);
  auto menu = PageOf(ReadShot(dir.path() / "menu.png"));
  EXPECT_EQ(RowText(menu, 2).substr(2, 12), "Fill Manager");
  EXPECT_EQ(RowText(menu, 4).substr(2, 14), "New Fill Color");
  EXPECT_EQ(RowText(menu, 5).substr(2, 16), "New Border Color");
  EXPECT_EQ(RowText(menu, 6).substr(2, 16), "New Fill Pattern");
  // 22 columns wide and three items high: the outer frame's right edge at x 176 and
  // its bottom at y 54, the box's black background down to y 56, the Canvas beyond.
  EXPECT_EQ(PageAt(menu, 174, 30), 15);
  EXPECT_EQ(PageAt(menu, 175, 30), 0);
  EXPECT_EQ(PageAt(menu, 176, 30), 15);
  EXPECT_EQ(PageAt(menu, 177, 30), 15);
  EXPECT_EQ(PageAt(menu, 178, 30), 15);
  EXPECT_EQ(PageAt(menu, 150, 54), 15);
  EXPECT_EQ(PageAt(menu, 150, 56), 0);
  EXPECT_EQ(PageAt(menu, 150, 57), 15);
  ExpectRow24Shots(dir.path(), {
                                   {"fill", "New Fill Color:(0-15[15])> "},
                                   {"border", "New Boarder Color:(0-15[0])> "},
                                   {"rows", "Number uv Rowz:(1-15[8])> "},
                               });
  // The colour questions show the chart; the row count does not.
  auto fill = ReadShot(dir.path() / "fill.png");
  auto rows = ReadShot(dir.path() / "rows.png");
  EXPECT_EQ(At(fill, 24, 8 * 4 + 16), 4);
  EXPECT_EQ(At(fill, 64, 8 * 4 + 16), 12);
  EXPECT_EQ(At(rows, 64, 8 * 4 + 16), 0);
}

TEST(FillManager, StoresWhatIsTyped) {
  struct Want {
    float fillColor = 15, borderColor = 0;
    bool fillUsesTile = false;
    size_t tileBytes = 0;
  };
  struct Case {
    const char* what;
    std::string keys;
    Want want;
  };
  const std::string pattern = NewPattern(8, {{2, 3, 5}});
  const Case cases[] = {
      {"New Fill Color", "f{Enter}9{Enter}", {.fillColor = 9}},
      {"New Fill Color is held to 15", "f{Enter}99{Enter}", {.fillColor = 15}},
      {"Enter keeps the fill colour", "f{Enter}9{Enter}f{Enter}{Enter}", {.fillColor = 9}},
      {"New Border Color", "f{Down}{Enter}3{Enter}", {.borderColor = 3}},
      {"New Border Color takes two digits only", "f2{Enter}123{Enter}", {.borderColor = 12}},
      {"a pattern of the default 8 rows", pattern, {.fillUsesTile = true, .tileBytes = 32}},
      {"New Border Color keeps the pattern",
       pattern + "f2{Enter}5{Enter}",
       {.borderColor = 5, .fillUsesTile = true, .tileBytes = 32}},
      {"New Fill Color ends the pattern", pattern + "f{Enter}{Enter}", {.tileBytes = 32}},
      {"no rows is held to 1", "f3{Enter}0{Enter}F", {.fillUsesTile = true, .tileBytes = 4}},
      {"too many rows is held to 15",
       "f3{Enter}99{Enter}F",
       {.fillUsesTile = true, .tileBytes = 60}},
      {"a negative row count is held to 1",
       "f3{Enter}-5{Enter}F",
       {.fillUsesTile = true, .tileBytes = 4}},
      {"Esc after moving the highlight",
       pattern + "f{Down}{Esc}f3{Esc}",
       {.fillUsesTile = true, .tileBytes = 32}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto run = RunIn(dir.path(), c.keys);
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    const core::State& s = *run.state;
    EXPECT_EQ(s.settings.fillColor, c.want.fillColor) << c.what;
    EXPECT_EQ(s.settings.borderColor, c.want.borderColor) << c.what;
    EXPECT_EQ(s.settings.fillUsesTile, c.want.fillUsesTile) << c.what;
    EXPECT_EQ(s.document.fillTile.size(), c.want.tileBytes) << c.what;
    EXPECT_EQ(run.machine->shownPage(), 0) << c.what;
    // The chart and the question are gone again.
    const platform::GraphicsPage& page = run.machine->graphicsPage(0);
    for (int y = 10; y <= 150; ++y) {
      for (int x = 0; x <= 80; ++x) ASSERT_EQ(PageAt(page, x, y), 0) << c.what;
    }
  }
}

TEST(FillManager, EscChangesNothing) {
  const std::string setUp =
      NewPattern(2, {{1, 1, 7}, {2, 8, 9}}) + "f2{Enter}6{Enter}{shot before}";
  TempDir plain, escaped;
  auto without = RunIn(plain.path(), setUp);
  auto with = RunIn(escaped.path(), setUp + "f{Esc}f{Down}{Down}{Esc}f3{Up}{Esc}{shot after}");
  ASSERT_TRUE(without.scriptUsedUp);
  ASSERT_TRUE(with.scriptUsedUp);
  const core::State& a = *without.state;
  const core::State& b = *with.state;
  EXPECT_EQ(b.settings.fillColor, a.settings.fillColor);
  EXPECT_EQ(b.settings.borderColor, 6);
  EXPECT_EQ(b.settings.fillUsesTile, a.settings.fillUsesTile);
  EXPECT_EQ(b.document.fillTile, a.document.fillTile);
  EXPECT_EQ(b.document.PatternCells, a.document.PatternCells);
  EXPECT_EQ(with.machine->graphicsPage(7), without.machine->graphicsPage(7));
  auto before = PageOf(ReadShot(escaped.path() / "before.png"));
  auto after = PageOf(ReadShot(escaped.path() / "after.png"));
  EXPECT_EQ(ChangedOutsideCanvas(after, before), 0);
  EXPECT_EQ(Differences(CanvasOf(after), CanvasOf(before)), 0);
}

// ---- region fill -----------------------------------------------------------------------

// A square outline of colour 4 from Canvas (40, 75) to (50, 85), the cursor taken
// inside it to (45, 80) without painting; the main loop paints it there in colour 4.
Painter ClosedSquare() {
  Painter p;
  p.NextColour(4).Move(1, 0, 10).Move(0, 1, 10).Move(-1, 0, 10).Move(0, -1, 10).NonDrawTo(45, 80);
  return p;
}

bool InSquare(int x, int y) {
  return x > 40 && x < 50 && y > 75 && y < 85;
}

TEST(RegionFill, FillsTheRegionUnderTheCursor) {
  struct Case {
    const char* what;
    Painter painter;
    std::string keys;
    // The expected Canvas pixel at (x, y), from what was there before the fill.
    std::function<int(int x, int y, int before)> want;
  };
  // The one-row pattern 1, 2, 4, 8, 15, 0, 0, 0 by screen column.
  auto tile = [](int x) {
    const int colours[8] = {1, 2, 4, 8, 15, 0, 0, 0};
    return colours[(x + 120) % 8];
  };
  const std::string onePattern =
      NewPattern(1, {{1, 1, 1}, {1, 2, 2}, {1, 3, 4}, {1, 4, 8}, {1, 5, 15}});
  const Case cases[] = {
      // The cursor's own colour is the border, so the start pixel turns 7 first.
      {"border 0 and cursor colour 0: the open Canvas", Painter(), "f{Enter}4{Enter}",
       [](int, int, int) { return 4; }},
      {"a pattern over the open Canvas", Painter(), onePattern,
       [&](int x, int, int) { return tile(x); }},
      {"the frame's colour as border", Painter(), "f2{Enter}12{Enter}f{Enter}3{Enter}",
       [](int, int, int) { return 3; }},
      {"the cursor's colour differs from the border", Painter().NextColour(2), "f{Enter}5{Enter}",
       [](int, int, int) { return 5; }},
      {"a white border on the white Canvas keeps the fill to the start pixel", Painter(),
       "f2{Enter}15{Enter}f{Enter}6{Enter}", [](int, int, int before) { return before; }},
      {"inside a closed shape", ClosedSquare(), "f2{Enter}4{Enter}f{Enter}2{Enter}",
       [](int x, int y, int before) { return InSquare(x, y) ? 2 : before; }},
      {"a pattern inside a closed shape", ClosedSquare(), onePattern + "f2{Enter}4{Enter}",
       [&](int x, int y, int before) { return InSquare(x, y) ? tile(x) : before; }},
      {"a closed shape of another colour than the border", ClosedSquare(),
       "f2{Enter}9{Enter}f{Enter}2{Enter}", [](int, int, int) { return 2; }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto run = RunIn(dir.path(), c.painter.keys() + c.keys + "{shot before}r");
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    const platform::GraphicsPage& page = run.machine->graphicsPage(0);
    const Picture before = c.painter.picture();
    const Picture after = CanvasOf(page);
    int wrong = 0;
    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < kCanvasW; ++x) {
        if (x == c.painter.x() && y == c.painter.y()) continue;  // the cursor
        wrong += after[y * kCanvasW + x] != c.want(x, y, before[y * kCanvasW + x]);
      }
    }
    EXPECT_EQ(wrong, 0) << c.what;
    // Nothing outside the Canvas changed, and the gap is black again.
    auto shot = PageOf(ReadShot(dir.path() / "before.png"));
    EXPECT_EQ(ChangedOutsideCanvas(page, shot), 0) << c.what;
    ExpectGapBlack(page);
    ExpectFrameAndStripIntact(page);
  }
}

TEST(RegionFill, UndoTakesItBack) {
  TempDir dir;
  Painter p = ClosedSquare();
  auto run = RunIn(dir.path(), p.keys() + "f{Enter}2{Enter}f2{Enter}4{Enter}ru");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), p.Shown()), 0);
}

}  // namespace
