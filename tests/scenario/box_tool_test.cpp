// B: the box, line and block tool, driven by keys through the main loop and checked
// on the Canvas and on its readout row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/tool_scenario.h"

namespace {

using namespace testing_support;

enum class Shape { Line, Box, Block };

// In Canvas coordinates, as typed.
struct Corners {
  int x1, y1, x2, y2, colour;
};

std::string Field(int value) {
  return std::to_string(value) + "{Enter}";
}

// B, the menu item, the four sides and the colour: the adjust loop comes next.
std::string TypeShape(Shape shape, const Corners& c) {
  std::string keys = "b";
  for (int i = 0; i < static_cast<int>(shape); ++i) keys += "{Down}";
  keys += "{Enter}";
  return keys + Field(c.x1) + Field(c.y1) + Field(c.x2) + Field(c.y2) + Field(c.colour);
}

// What the shape leaves on the white Canvas. Boxes and blocks are worked out here;
// a line is whatever the display's own line from corner to corner is.
Picture ShapeOn(Shape shape, const Corners& c, int cursorAfter = 15) {
  if (shape == Shape::Line) {
    return Drawn(
        [&](platform::Machine& m) {
          m.DrawLine(c.x1 + 120, c.y1 + 10, c.x2 + 120, c.y2 + 10, c.colour);
        },
        cursorAfter);
  }
  Picture p = Drawn([](platform::Machine&) {}, -1);
  const int l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2);
  const int t = std::min(c.y1, c.y2), b = std::max(c.y1, c.y2);
  for (int y = t; y <= b; ++y) {
    for (int x = l; x <= r; ++x) {
      const bool edge = x == l || x == r || y == t || y == b;
      if (shape == Shape::Block || edge) p[y * kCanvasW + x] = static_cast<uint8_t>(c.colour);
    }
  }
  if (cursorAfter >= 0) p[75 * kCanvasW + 40] = static_cast<uint8_t>(cursorAfter);
  return p;
}

struct TypedCase {
  const char* what;
  Shape shape;
  Corners typed;
  Corners drawn;  // the same shape with its corners in order
};

// Enter straight after the colour leaves exactly the typed shape, whichever order
// its corners came in, and clears the readout row.
TEST(BoxTool, DrawsTheTypedShape) {
  const TypedCase cases[] = {
      {"line", Shape::Line, {10, 20, 60, 100, 4}, {10, 20, 60, 100, 4}},
      {"line typed end first", Shape::Line, {60, 100, 10, 20, 4}, {10, 20, 60, 100, 4}},
      {"steep line up to the right", Shape::Line, {5, 140, 30, 3, 9}, {5, 140, 30, 3, 9}},
      {"box", Shape::Box, {5, 6, 70, 140, 9}, {5, 6, 70, 140, 9}},
      {"box typed right to left", Shape::Box, {70, 6, 5, 140, 9}, {5, 6, 70, 140, 9}},
      {"box typed bottom to top", Shape::Box, {5, 140, 70, 6, 9}, {5, 6, 70, 140, 9}},
      {"box over the whole Canvas", Shape::Box, {78, 150, 0, 0, 1}, {0, 0, 78, 150, 1}},
      {"block", Shape::Block, {20, 30, 50, 60, 2}, {20, 30, 50, 60, 2}},
      {"block typed reversed", Shape::Block, {50, 60, 20, 30, 2}, {20, 30, 50, 60, 2}},
      {"one-pixel block", Shape::Block, {0, 150, 0, 150, 13}, {0, 150, 0, 150, 13}},
      {"sides beyond the Canvas are clamped",
       Shape::Box,
       {999, 999, 70, 140, 9},
       {70, 140, 78, 150, 9}},
  };
  TempDir base;
  auto before = RunIn(base.path(), "");
  for (const TypedCase& c : cases) {
    TempDir dir;
    auto run = RunIn(dir.path(), TypeShape(c.shape, c.typed) + "{Enter}");
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    const auto& page = run.machine->graphicsPage(0);
    EXPECT_EQ(Differences(CanvasOf(page), ShapeOn(c.shape, c.drawn)), 0) << c.what;
    EXPECT_TRUE(Row24Blank(page)) << c.what;
    ExpectFrameAndStripIntact(page);
    ExpectOutsideCanvasAsIn(page, before.machine->graphicsPage(0), c.what);
    // The tool reads the brush and leaves it alone.
    EXPECT_EQ(run.state->settings.cursorX, 40) << c.what;
    EXPECT_EQ(run.state->settings.cursorY, 75) << c.what;
    EXPECT_EQ(run.state->settings.cursorColor, 0) << c.what;
  }
}

struct AdjustCase {
  const char* what;
  Corners typed;
  std::string keys;  // in the adjust loop, before its Enter
  Corners drawn;
};

// Left and Right choose the readout, Up and Down change it and wrap at the ends of
// the Canvas and of the colours; every other key redraws the same box.
TEST(BoxTool, AdjustsTheShapeWithTheCursorKeys) {
  const Corners base{10, 20, 60, 100, 4};
  const AdjustCase cases[] = {
      {"Up on X1", base, "{Up}", {11, 20, 60, 100, 4}},
      {"Left on X1 selects C", base, "{Left}{Up}", {10, 20, 60, 100, 5}},
      {"Right on C selects X1", base, "{Left}{Right}{Up}", {11, 20, 60, 100, 4}},
      {"five times Right comes back to X1",
       base,
       "{Right}{Right}{Right}{Right}{Right}{Down}",
       {9, 20, 60, 100, 4}},
      {"Down on Y1", base, "{Right}{Down}{Down}", {10, 18, 60, 100, 4}},
      {"Up on X2", base, "{Right}{Right}{Up}", {10, 20, 61, 100, 4}},
      {"Down on Y2", base, "{Left}{Left}{Down}", {10, 20, 60, 99, 4}},
      {"Esc and other keys change nothing", base, "{Esc}x{F1}{Home}{PgDn}{Del}b5{Backspace}", base},
      {"Up on Left Side 78 gives 0", {78, 20, 60, 100, 4}, "{Up}", {0, 20, 60, 100, 4}},
      {"Down on Left Side 0 gives 78", {0, 20, 60, 100, 4}, "{Down}", {78, 20, 60, 100, 4}},
      {"Up on Upper Side 150 gives 0", {10, 150, 60, 100, 4}, "{Right}{Up}", {10, 0, 60, 100, 4}},
      {"Down on Lower Side 0 gives 150",
       {10, 20, 60, 0, 4},
       "{Left}{Left}{Down}",
       {10, 20, 60, 150, 4}},
      {"Down on colour 0 gives 15", {10, 20, 60, 100, 0}, "{Left}{Down}", {10, 20, 60, 100, 15}},
      {"Up on colour 15 gives 0", {10, 20, 60, 100, 15}, "{Left}{Up}", {10, 20, 60, 100, 0}},
  };
  for (const AdjustCase& c : cases) {
    TempDir dir;
    auto run = RunIn(dir.path(), TypeShape(Shape::Box, c.typed) + c.keys + "{Enter}");
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    const auto& page = run.machine->graphicsPage(0);
    EXPECT_EQ(Differences(CanvasOf(page), ShapeOn(Shape::Box, c.drawn)), 0) << c.what;
    EXPECT_TRUE(Row24Blank(page)) << c.what;
  }
}

// Each key first puts back the picture the tool found, so the previews before the
// last leave no trace on a painted Canvas, and U takes the whole command back.
TEST(BoxTool, PreviewsLeaveOnlyTheLastShapeAndUndoTakesItBack) {
  Painter painter;
  painter.NextColour(2).Move(1, 0, 6).Move(0, 1, 5).NextColour(3).Move(-1, 0, 12);
  const Corners typed{30, 70, 50, 90, 12};
  const std::string b = TypeShape(Shape::Block, typed) + "{Up}{Up}{Right}{Down}{Left}{Left}{Up}";
  TempDir dir;
  auto drawn = RunIn(dir.path(), painter.keys() + b + "{Enter}");
  ASSERT_TRUE(drawn.scriptUsedUp);
  Picture want = painter.Shown();
  for (int y = 69; y <= 90; ++y) {
    for (int x = 32; x <= 50; ++x) want[y * kCanvasW + x] = 13;
  }
  // The brush is white at its new place once the main loop polls again.
  want[painter.y() * kCanvasW + painter.x()] = 15;
  EXPECT_EQ(Differences(CanvasOf(drawn.machine->graphicsPage(0)), want), 0);

  TempDir again;
  auto undone = RunIn(again.path(), painter.keys() + b + "{Enter}u");
  ASSERT_TRUE(undone.scriptUsedUp);
  EXPECT_EQ(Differences(CanvasOf(undone.machine->graphicsPage(0)), painter.Shown()), 0);
}

TEST(BoxTool, EscInTheMenuReturnsAtOnce) {
  TempDir dir;
  // "+" reaches the main loop: the tool asked nothing and waits for nothing.
  auto run = RunIn(dir.path(), "b{Down}{Esc}+");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->settings.cursorColor, 1);
  const auto& page = run.machine->graphicsPage(0);
  EXPECT_TRUE(Row24Blank(page));
  Picture want = Drawn([](platform::Machine&) {});
  EXPECT_EQ(Differences(CanvasOf(page), want), 0);
}

// The readouts show the corners in Canvas coordinates, all grey at first and the
// chosen one white after a key. A value that loses digits leaves none behind.
TEST(BoxTool, ReadoutRowShowsTheValues) {
  TempDir dir;
  auto run = RunIn(dir.path(), TypeShape(Shape::Line, {10, 150, 60, 100, 4}) +
                                   "{shot first}{Right}{shot chosen}{Up}{shot wrapped}{Enter}");
  ASSERT_TRUE(run.scriptUsedUp);
  const auto first = ShotPage(dir.path() / "first.png");
  const auto chosen = ShotPage(dir.path() / "chosen.png");
  const auto wrapped = ShotPage(dir.path() / "wrapped.png");
  const std::string typed =
      RowWith({{1, "X1=10"}, {8, "Y1=150"}, {15, "X2=60"}, {22, "Y2=100"}, {29, "C=4"}});
  EXPECT_EQ(RowText(first, 24), typed);
  EXPECT_EQ(RowText(chosen, 24), typed);
  EXPECT_EQ(RowText(wrapped, 24),
            RowWith({{1, "X1=10"}, {8, "Y1=0"}, {15, "X2=60"}, {22, "Y2=100"}, {29, "C=4"}}));

  const std::pair<int, int> cells[] = {{1, 5}, {8, 13}, {15, 19}, {22, 27}, {29, 31}};
  for (size_t i = 0; i < 5; ++i) {
    const auto [from, to] = cells[i];
    EXPECT_EQ(ColoursOfCells(first, 24, from, to), (std::set<int>{0, 7})) << i;
    const std::set<int> want = i == 1 ? std::set<int>{0, 15} : std::set<int>{0, 7};
    EXPECT_EQ(ColoursOfCells(chosen, 24, from, to), want) << i;
  }
}

// While the tool waits, the brush blinks white and its own colour over the preview.
TEST(BoxTool, TheBrushBlinksWhileTheToolWaits) {
  TempDir dir;
  std::vector<std::pair<int64_t, int>> frames;
  frontend::headless::RunOptions options = Options(dir.path());
  options.onPresent = [&](const platform::Machine& m) {
    frames.emplace_back(m.clock().micros(), m.graphicsPage(0)[85 * 320 + 160]);
  };
  auto run = frontend::headless::RunScript(
      kPastTitle + TypeShape(Shape::Box, {10, 20, 60, 100, 4}) + "{wait 1}", options);
  ASSERT_TRUE(run.scriptUsedUp);
  const int64_t end = run.machine->clock().micros();
  std::map<int, int> seen;
  for (auto [t, colour] : frames) {
    if (t >= end - 800'000) ++seen[colour];
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[15], 0);
}

// A brush larger than a pixel blinks as a whole, and only the brush: over a block
// of colour 4 the corners of the 3 x 2 brush at Canvas (40, 75), screen (160, 85)
// to (162, 86), show white and black, the pixels beside it only 4.
TEST(BoxTool, ALargerBrushBlinksWholeOverThePreview) {
  TempDir dir;
  const std::pair<int, int> watched[] = {{160, 85}, {162, 86}, {163, 86}, {162, 87}};
  std::vector<std::pair<int64_t, std::vector<int>>> frames;
  frontend::headless::RunOptions options = Options(dir.path());
  options.onPresent = [&](const platform::Machine& m) {
    std::vector<int> colours;
    for (auto [x, y] : watched) colours.push_back(m.graphicsPage(0)[y * 320 + x]);
    frames.emplace_back(m.clock().micros(), colours);
  };
  auto run = frontend::headless::RunScript(
      std::string(kPastTitle) + "c{Down}{Enter}2{Enter}c{Down}{Down}{Enter}3{Enter}" +
          TypeShape(Shape::Block, {30, 65, 50, 85, 4}) + "{wait 1}",
      options);
  ASSERT_TRUE(run.scriptUsedUp);
  ASSERT_EQ(run.state->settings.cursorWidth, 3);
  ASSERT_EQ(run.state->settings.cursorHeight, 2);
  const int64_t end = run.machine->clock().micros();
  std::vector<std::set<int>> seen(std::size(watched));
  for (const auto& [t, colours] : frames) {
    if (t < end - 800'000) continue;
    for (size_t i = 0; i < colours.size(); ++i) seen[i].insert(colours[i]);
  }
  EXPECT_EQ(seen[0], (std::set<int>{0, 15}));
  EXPECT_EQ(seen[1], (std::set<int>{0, 15}));
  EXPECT_EQ(seen[2], (std::set<int>{4}));
  EXPECT_EQ(seen[3], (std::set<int>{4}));
}

}  // namespace
