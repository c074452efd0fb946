// G: random dots, circles, squares, rectangles and triangles inside a border box,
// driven by keys. Dots are replayed from the program's own random numbers, so the
// order of the draws (colour attempts, then x and y) is checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/canvas_runs.h"
#include "support/dialog_scenario.h"

namespace {

using namespace testing_support;

// The border box as typed; an empty field takes its default.
struct Typed {
  // Strings, not numbers, so that a case can type what the prompts must cut or clamp, such as
  // "00012", "-5" or nothing. The fields stand in the order the prompts ask for them, which the
  // brace lists below rely on.
  std::string count, left, upper, right, lower;
};

// An empty field leaves a bare {Enter}, which accepts the default. Item 1 with {"500", "0", "0",
// "", ""} gives "g1{Enter}500{Enter}0{Enter}0{Enter}{Enter}{Enter}".
std::string Generate(int item, const Typed& t) {
  return "g" + std::to_string(item) + "{Enter}" + t.count + "{Enter}" + t.left + "{Enter}" +
         t.upper + "{Enter}" + t.right + "{Enter}" + t.lower + "{Enter}";
}

// "Set Rand Gen Colorz" of the E menu, once for each colour.
std::string SwitchOff(const std::vector<int>& colours) {
  // An empty list gives no keys at all, so the E menu is not opened. {3, 7} gives
  // "e6{Enter}3{Enter}e6{Enter}7{Enter}".
  std::string keys;
  for (int c : colours) keys += "e6{Enter}" + std::to_string(c) + "{Enter}";
  return keys;
}
// Colour 0 is not in the range, so AllBut(0) keeps nothing and lists all 15, while AllBut(9) lists
// 14.
std::vector<int> AllBut(int kept) {
  std::vector<int> off;
  for (int c = 1; c <= 15; ++c) {
    if (c != kept) off.push_back(c);
  }
  return off;
}

// Both edges belong to the box: {30, 40, 39, 49} holds 10 x 10 pixels, and {33, 33, 33, 33} holds
// one. The edges must be in order, or Holds is false everywhere.
struct Box {
  int left, upper, right, lower;  // Canvas coordinates, in order
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= upper && y <= lower; }
};

// The dots of a batch, drawn from the random numbers the program would draw next.
Picture ReplayDots(CanvasRun& from, int count, const Box& box, const std::vector<int>& off) {
  // Indexed by colour number, so 16 entries cover 0 to 15. Marking 0 has no effect here, since the
  // colours drawn below start at 1.
  std::array<bool, 16> isOff{};
  for (int c : off) isOff[c] = true;
  Picture p = from.canvas;
  for (int i = 0; i < count; ++i) {
    int c = 0;
    // Each refused colour costs one random number. If all 1000 attempts are refused, the last
    // colour drawn is used although it is switched off; with all 15 off, a dot therefore takes
    // 1000 numbers for its colour and two for its place.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
      c = static_cast<int>(std::floor(15 * from.Draw())) + 1;
      if (!isOff[c]) break;
    }
    // The spread is 78 by 150 from the box's corner, whatever the size of the box. From left 30, a
    // number of 0.1 gives x = 30 + 7 = 37, and 0.5 gives 69, which is outside a box ending at 39.
    const int x = box.left + static_cast<int>(std::floor(78 * from.Draw()));
    const int y = box.upper + static_cast<int>(std::floor(150 * from.Draw()));
    // A dot outside the box is dropped after its numbers are drawn, so the dots after it stay in
    // step. In a 10 x 10 box, about one dot in 117 lands.
    if (box.Holds(x, y)) CanvasAt(p, x, y) = static_cast<uint8_t>(c);
  }
  CanvasAt(p, 40, 75) = 0;  // the cursor paints itself again
  return p;
}

// The expected count and box are written out beside the typed text, not worked out from it, so a
// mistake in how the program reads a field shows up as a difference.
struct DotCase {
  const char* what;
  std::vector<int> off;
  Typed typed;
  int count;
  Box box;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in place
// of its raw bytes.
void PrintTo(const DotCase& c, std::ostream* os) {
  *os << c.what;
}

class RandomDotsTest : public testing::TestWithParam<DotCase> {};

// Two runs with the same colours switched off stand at the same place in the random sequence. One
// stops there and lends its numbers to the replay; the other goes on to draw the batch.
TEST_P(RandomDotsTest, LandWhereTheirRandomNumbersPutThem) {
  const DotCase& c = GetParam();
  TempDir a, b;
  CanvasRun before = RunToCanvas(a.path(), SwitchOff(c.off));
  CanvasRun after = RunToCanvas(b.path(), SwitchOff(c.off) + Generate(1, c.typed));
  // The replay moves the random numbers of `before` forward, so it must come ahead of the
  // comparison of the next numbers below.
  const Picture want = ReplayDots(before, c.count, c.box, c.off);
  EXPECT_EQ(Differences(after.canvas, want), 0);
  // The batch drew exactly the numbers the replay did, no more.
  EXPECT_EQ(after.Draw(), before.Draw());
  ExpectFrameAndStripIntact(after.run.machine->graphicsPage(0));
}

const std::vector<int> kNone;

// The last two parts of a case are what its typed text must come to. Empty borders become 40, 75,
// 78 and 150, and an empty count 100. Text is cut before it is read: "00012" keeps "0001", so one
// dot, and "0005" keeps "000", so border 0. Then numbers are clamped: -5 to 0, 90 to 78, 999 to
// 150. Narrow boxes get up to 9999 dots, because few land in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomDotsTest,
    testing::Values(
        DotCase{"100 dots in a 10 x 10 box",
                kNone,
                {"100", "30", "40", "39", "49"},
                100,
                {30, 40, 39, 49}},
        DotCase{"9999 dots in a 10 x 10 box",
                kNone,
                {"9999", "30", "40", "39", "49"},
                9999,
                {30, 40, 39, 49}},
        DotCase{"the whole Canvas", kNone, {"500", "0", "0", "", ""}, 500, {0, 0, 78, 150}},
        DotCase{"the default box, from the cursor",
                kNone,
                {"", "", "", "", ""},
                100,
                {40, 75, 78, 150}},
        DotCase{"a box typed right to left and bottom to top",
                kNone,
                {"3000", "50", "60", "20", "30"},
                3000,
                {20, 30, 50, 60}},
        DotCase{"a box one pixel wide",
                kNone,
                {"9999", "20", "10", "20", "140"},
                9999,
                {20, 10, 20, 140}},
        DotCase{"a box one pixel wide at the right edge",
                kNone,
                {"9999", "78", "0", "", ""},
                9999,
                {78, 0, 78, 150}},
        DotCase{"a box one pixel high at the bottom",
                kNone,
                {"9999", "0", "150", "", ""},
                9999,
                {0, 150, 78, 150}},
        DotCase{
            "a box of one pixel", kNone, {"9999", "33", "33", "33", "33"}, 9999, {33, 33, 33, 33}},
        DotCase{"How Many 0", kNone, {"0", "0", "0", "", ""}, 0, {0, 0, 78, 150}},
        DotCase{
            "How Many takes four digits", kNone, {"00012", "0", "0", "", ""}, 1, {0, 0, 78, 150}},
        DotCase{"How Many is clamped", kNone, {"-5", "0", "0", "", ""}, 0, {0, 0, 78, 150}},
        DotCase{"a border takes three digits",
                kNone,
                {"2000", "0005", "0009", "", ""},
                2000,
                {0, 0, 78, 150}},
        DotCase{
            "borders are clamped", kNone, {"2000", "90", "999", "", ""}, 2000, {78, 150, 78, 150}},
        DotCase{"all colours but 9 switched off",
                AllBut(9),
                {"3000", "0", "0", "", ""},
                3000,
                {0, 0, 78, 150}},
        DotCase{"all 15 switched off: the 1000th attempt",
                AllBut(0),
                {"40", "0", "0", "", ""},
                40,
                {0, 0, 78, 150}},
        DotCase{"colour 0 switched off changes nothing",
                {0},
                {"300", "0", "0", "", ""},
                300,
                {0, 0, 78, 150}}));

// No count is kept apart from the typed one, since this test checks where shapes may draw and in
// which colours, not the exact picture.
struct ShapeCase {
  const char* what;
  int item;
  Typed typed;
  Box box;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.what;
}

class RandomShapesTest : public testing::TestWithParam<ShapeCase> {};

// Shapes reach far beyond a small box; only what lies inside it is drawn, and with
// only colour 9 left on, all of it in 9.
TEST_P(RandomShapesTest, DrawOnlyInsideTheBoxInTheColoursLeftOn) {
  const ShapeCase& c = GetParam();
  for (bool only9 : {false, true}) {
    const std::string colours = only9 ? SwitchOff(AllBut(9)) : "";
    TempDir a, b;
    const Picture before = RunToCanvas(a.path(), colours).canvas;
    CanvasRun after = RunToCanvas(b.path(), colours + Generate(c.item, c.typed));
    int inside = 0, outside = 0, other = 0;
    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < kCanvasW; ++x) {
        // Only changed pixels are counted, so a shape drawn in the colour already there goes
        // unseen. The cursor's pixel is the same in both runs and drops out as well.
        if (CanvasAt(after.canvas, x, y) == CanvasAt(before, x, y)) continue;
        ++(c.box.Holds(x, y) ? inside : outside);
        if (only9 && CanvasAt(after.canvas, x, y) != 9) ++other;
      }
    }
    EXPECT_EQ(outside, 0) << c.what;
    // Without this a batch that drew nothing would pass the other two checks.
    EXPECT_GT(inside, 0) << c.what;
    EXPECT_EQ(other, 0) << c.what;
    ExpectFrameAndStripIntact(after.run.machine->graphicsPage(0));
  }
}

// Columns and rows get 2000 shapes and the single pixel 9999, because few shapes cross so small a
// box and at least one changed pixel is required.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomShapesTest,
    testing::Values(
        ShapeCase{"circles in a box", 2, {"300", "30", "40", "50", "60"}, {30, 40, 50, 60}},
        ShapeCase{"squares in a box", 3, {"300", "30", "40", "50", "60"}, {30, 40, 50, 60}},
        ShapeCase{"rectangles in a box", 4, {"300", "30", "40", "50", "60"}, {30, 40, 50, 60}},
        ShapeCase{"triangles in a box", 5, {"300", "30", "40", "50", "60"}, {30, 40, 50, 60}},
        ShapeCase{"circles over the whole Canvas", 2, {"300", "0", "0", "", ""}, {0, 0, 78, 150}},
        ShapeCase{"triangles over the whole Canvas", 5, {"300", "0", "0", "", ""}, {0, 0, 78, 150}},
        ShapeCase{"circles in a column", 2, {"2000", "10", "5", "10", "140"}, {10, 5, 10, 140}},
        ShapeCase{"triangles in a column", 5, {"2000", "78", "5", "78", "140"}, {78, 5, 78, 140}},
        ShapeCase{"rectangles in a row", 4, {"2000", "3", "150", "70", "150"}, {3, 150, 70, 150}},
        ShapeCase{"squares in a row", 3, {"2000", "3", "0", "70", "0"}, {3, 0, 70, 0}},
        ShapeCase{"circles in one pixel", 2, {"9999", "30", "60", "30", "60"}, {30, 60, 30, 60}}));

// The second run swaps left with right and upper with lower, so both must come to {10, 20, 60,
// 100}. The two runs draw the same random numbers, so the pictures must match in every pixel.
TEST(RandomGenerator, EdgesInEitherOrderGiveTheSameBox) {
  for (int item = 1; item <= 5; ++item) {
    TempDir a, b;
    const Picture typedInOrder =
        RunToCanvas(a.path(), Generate(item, {"200", "10", "20", "60", "100"})).canvas;
    const Picture typedReversed =
        RunToCanvas(b.path(), Generate(item, {"200", "60", "100", "10", "20"})).canvas;
    EXPECT_EQ(Differences(typedInOrder, typedReversed), 0) << "item " << item;
  }
}

// "Set Colorz" and Esc ask nothing and draw nothing: the next key goes to the main
// loop, and no random number has been drawn.
TEST(RandomGenerator, SetColorzAndEscDrawNothing) {
  TempDir a;
  CanvasRun before = RunToCanvas(a.path(), "");
  // Taken once and kept, because another Draw on `before` would give the number after it. Each run
  // below must have this one still to come.
  const float next = before.Draw();
  // The closing "+" shows who gets the next key: in the main loop it steps the cursor's colour
  // from 0 to 1, whereas a prompt would swallow it. {Up} from the first item must wrap round to
  // "Set Colorz", the one item without questions.
  for (const char* keys : {"g6{Enter}+", "g{Up}{Enter}+", "g{Esc}+", "g{Down}{Down}{Esc}+"}) {
    TempDir b;
    CanvasRun after = RunToCanvas(b.path(), keys);
    EXPECT_EQ(after.run.state->settings.cursorColor, 1) << keys;
    Picture want = before.canvas;
    CanvasAt(want, 40, 75) = 1;
    EXPECT_EQ(Differences(after.canvas, want), 0) << keys;
    EXPECT_EQ(after.Draw(), next) << keys;
  }
}

// The first run of each item proves that the batch changed something, since otherwise the undo
// check would hold with nothing to undo. One "u" has to remove all 2000 shapes, not just the last.
TEST(RandomGenerator, UndoTakesTheWholeBatchBack) {
  TempDir a;
  const Picture before = RunToCanvas(a.path(), "").canvas;
  for (int item = 1; item <= 5; ++item) {
    TempDir b;
    const Typed all{"2000", "0", "0", "", ""};
    EXPECT_NE(Differences(RunToCanvas(b.path(), Generate(item, all)).canvas, before), 0);
    EXPECT_EQ(Differences(RunToCanvas(b.path(), Generate(item, all) + "u").canvas, before), 0)
        << "item " << item;
  }
}

TEST(RandomGenerator, MenuAndPromptsAsShown) {
  TempDir dir;
  const char* const prompts[] = {"How Many(0-9999[100])> ", "Left Boarder(0-78[40])> ",
                                 "Upper Boarder(0-150[75])> ", "Right Boarder(0-78[78])> ",
                                 "Lower Boarder(0-150[150])> "};
  // Each shot is taken while its prompt waits, and the {Enter} after it accepts the default and
  // brings up the next prompt.
  std::string keys = "g{shot menu}{Enter}";
  for (int i = 0; i < 5; ++i) keys += "{shot f" + std::to_string(i) + "}{Enter}";
  auto run = RunIn(dir.path(), keys);
  ASSERT_TRUE(run.scriptUsedUp);
  for (int i = 0; i < 5; ++i) {
    auto shot = ReadShot(dir.path() / ("f" + std::to_string(i) + ".png"));
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(Row24(shot), RowOf(prompts[i])) << prompts[i];
  }
  auto shot = ReadShot(dir.path() / "menu.png");
  ASSERT_FALSE(shot.empty());
  // RowText reads a page, not a shot, so the pixels are copied into one first.
  platform::GraphicsPage page{};
  std::copy(shot.begin(), shot.end(), page.begin());
  const std::string rows[] = {"Random Menu", "Dots",      "Circles",   "Squares",
                              "Rectangles",  "Triangles", "Set Colorz"};
  for (int i = 0; i < 7; ++i) {
    // The title is in row 2 and the six items are in rows 4 to 9, all starting two characters into
    // the row.
    EXPECT_EQ(RowText(page, i == 0 ? 2 : i + 3).substr(2, rows[i].size()), rows[i]);
  }
  // The inner frame's right edge of a box 16 columns wide, and its bottom under six items.
  EXPECT_EQ(At(shot, 8 * 16 - 2, 24), 15);
  EXPECT_EQ(At(shot, 8 * 16 - 1, 24), 0);
  // Six items of 8 pixels and 28 more put the bottom line at y = 76, with black at 77.
  EXPECT_EQ(At(shot, 20, 8 * 6 + 28), 15);
  EXPECT_EQ(At(shot, 20, 8 * 6 + 29), 0);
}

}  // namespace

namespace {

using namespace testing_support;

// Every shape kind replayed from the program's own random numbers on a machine of
// its own, over the Canvas the batch found: the colour attempts, then the points and
// sizes in the order drawn, the radius kept whole-number free, the side and width
// spread over 78 and the height over 150.
struct ShapeReplay {
  const char* what;
  int item;
  Typed typed;
  Box box;
  int count;
};

void PrintTo(const ShapeReplay& c, std::ostream* os) {
  *os << c.what;
}

// Moves the random numbers of `from` past the whole batch, as ReplayDots does. Colours are drawn
// with a single attempt, so it fits only runs with no colour switched off.
Picture ReplayShapes(CanvasRun& from, const ShapeReplay& c) {
  platform::NullHost host;
  platform::Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  for (int y = 0; y < kCanvasH; ++y) {
    // Canvas pixel (0, 0) is at (120, 10) on the screen. The copy comes before the viewport is
    // set, so that it covers the whole Canvas and not just the box.
    for (int x = 0; x < kCanvasW; ++x) m.SetPixel(x + 120, y + 10, CanvasAt(from.canvas, x, y));
  }
  // The viewport does the clipping to the box. The shapes below are given without the 120 and 10,
  // as their coordinates count from the viewport's corner.
  m.SetViewport(c.box.left + 120, c.box.upper + 10, c.box.right + 120, c.box.lower + 10);
  // Two statements fix the order, x before y. Two Draw calls among the arguments of one function
  // could run in either order.
  auto point = [&] {
    const float x = std::floor(78 * from.Draw());
    const float y = std::floor(150 * from.Draw());
    return std::pair{x, y};
  };
  for (int i = 0; i < c.count; ++i) {
    const float colour = std::floor(15 * from.Draw()) + 1;
    const auto [x, y] = point();
    switch (c.item) {
      case 2:
        // No floor here: a number of 0.1 gives a radius of 7.8, not 7.
        m.DrawEllipse(x, y, 78 * from.Draw(), colour);
        break;
      case 3: {
        // One number serves both directions, which makes it a square: 0.5 gives a side of 39.
        const float side = std::floor(78 * from.Draw());
        m.DrawBox(x, y, x + side, y + side, colour);
        break;
      }
      case 4: {
        const float w = std::floor(78 * from.Draw());
        const float h = std::floor(150 * from.Draw());
        m.DrawBox(x, y, x + w, y + h, colour);
        break;
      }
      case 5: {
        // All three points are drawn before the first line, and the last line returns to the first
        // point.
        const auto [x2, y2] = point();
        const auto [x3, y3] = point();
        m.DrawLine(x, y, x2, y2, colour);
        m.DrawLine(x2, y2, x3, y3, colour);
        m.DrawLine(x3, y3, x, y, colour);
        break;
      }
    }
  }
  m.ResetViewport();
  Picture p = CanvasOf(m.graphicsPage(0));
  CanvasAt(p, 40, 75) = 0;  // the cursor paints itself again
  return p;
}

class RandomShapeReplayTest : public testing::TestWithParam<ShapeReplay> {};

TEST_P(RandomShapeReplayTest, DrawsWhatItsRandomNumbersSay) {
  const ShapeReplay& c = GetParam();
  TempDir a, b;
  CanvasRun before = RunToCanvas(a.path(), "");
  CanvasRun after = RunToCanvas(b.path(), Generate(c.item, c.typed));
  // The replay must come before the next line, which compares the number each side would draw
  // next.
  EXPECT_EQ(Differences(after.canvas, ReplayShapes(before, c)), 0) << c.what;
  EXPECT_EQ(after.Draw(), before.Draw()) << c.what << ": no more numbers drawn than replayed";
}

// The last case types its borders in reverse, 60, 90, 20, 30, and expects the same box as the
// circles above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomShapeReplayTest,
    testing::Values(
        ShapeReplay{"circles", 2, {"60", "0", "0", "", ""}, {0, 0, 78, 150}, 60},
        ShapeReplay{"squares", 3, {"60", "0", "0", "", ""}, {0, 0, 78, 150}, 60},
        ShapeReplay{"rectangles", 4, {"60", "0", "0", "", ""}, {0, 0, 78, 150}, 60},
        ShapeReplay{"triangles", 5, {"60", "0", "0", "", ""}, {0, 0, 78, 150}, 60},
        ShapeReplay{"circles in a box", 2, {"80", "20", "30", "60", "90"}, {20, 30, 60, 90}, 80},
        ShapeReplay{
            "rectangles in a box", 4, {"80", "60", "90", "20", "30"}, {20, 30, 60, 90}, 80}));

}  // namespace
