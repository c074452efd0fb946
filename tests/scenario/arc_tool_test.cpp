// A: the arc, circle and ellipse tool, driven by keys through the main loop and
// checked on the Canvas, outside it and on its readout row.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/number_text.h"
#include "support/tool_scenario.h"

namespace {

using namespace testing_support;

// The seven values as typed; an empty text takes the field's default.
struct Typed {
  std::string x, y, colour, radius, start, end, aspect;
};

// The values the tool holds.
struct Arc {
  float x, y, colour, radius, start, end, aspect;
};

std::string TypeArc(const Typed& t) {
  std::string keys = "a";
  for (const std::string* v : {&t.x, &t.y, &t.colour, &t.radius, &t.start, &t.end, &t.aspect}) {
    keys += *v + "{Enter}";
  }
  return keys;
}

// The Canvas with the arc drawn in the Canvas view by the display itself, angles
// turned to radians by the tool's factor.
Picture ArcOn(const Arc& a, int cursorAfter = 15) {
  return Drawn(
      [&](platform::Machine& m) {
        m.SetViewport(120, 10, 198, 160);
        m.DrawEllipse(a.x, a.y, a.radius, a.colour, a.start * 0.0175f, a.end * 0.0175f, a.aspect);
      },
      cursorAfter);
}

std::string Shown(float v) {
  return platform::NumberText(v);
}

std::string ReadoutsOf(const Arc& a) {
  return RowWith({{1, "X=" + Shown(a.x)},
                  {7, "Y=" + Shown(a.y)},
                  {13, "C=" + Shown(a.colour)},
                  {17, "R=" + Shown(a.radius)},
                  {23, "S=" + Shown(a.start)},
                  {29, "E=" + Shown(a.end)},
                  {34, "A=" + Shown(a.aspect)}});
}

// The pixels of one colour on a Canvas, as (column, row).
std::vector<std::pair<int, int>> PixelsOf(const Picture& p, int colour) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) {
      if (p[y * kCanvasW + x] == colour) out.emplace_back(x, y);
    }
  }
  return out;
}

// Whether white reaches the edge of the Canvas from (x, y) through side-by-side
// neighbours: a closed outline keeps it in.
bool LeaksToTheEdge(const Picture& p, int x, int y) {
  std::vector<bool> seen(p.size());
  std::deque<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    auto [cx, cy] = todo.front();
    todo.pop_front();
    if (cx < 0 || cy < 0 || cx >= kCanvasW || cy >= kCanvasH) return true;
    const size_t i = static_cast<size_t>(cy * kCanvasW + cx);
    if (seen[i] || p[i] != 15) continue;
    seen[i] = true;
    todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
  }
  return false;
}

// Enter on the start, end and eccentricity fields draws 0 to 359 degrees at aspect
// .78: a closed ellipse whose height is .78 of its width.
TEST(ArcTool, EnterOnTheLastFieldsDrawsAClosedEllipse) {
  TempDir dir;
  auto run =
      RunIn(dir.path(), TypeArc({"40", "75", "4", "30", "", "", ""}) + "{shot asked}{Enter}");
  ASSERT_TRUE(run.scriptUsedUp);
  const Picture canvas = CanvasOf(run.machine->graphicsPage(0));
  EXPECT_EQ(Differences(canvas, ArcOn({40, 75, 4, 30, 0, 359, 0.78f})), 0);

  const auto drawn = PixelsOf(canvas, 4);
  ASSERT_FALSE(drawn.empty());
  auto [left, right] = std::minmax_element(drawn.begin(), drawn.end());
  EXPECT_EQ(left->first, 10);
  EXPECT_EQ(right->first, 70);
  auto [top, bottom] = std::minmax_element(drawn.begin(), drawn.end(),
                                           [](auto a, auto b) { return a.second < b.second; });
  // 30 x .78 (to the nearest 256th) is 23.4.
  EXPECT_EQ(top->second, 75 - 23);
  EXPECT_EQ(bottom->second, 75 + 23);
  EXPECT_FALSE(LeaksToTheEdge(canvas, 40, 75));
  EXPECT_TRUE(Row24Blank(run.machine->graphicsPage(0)));
  EXPECT_EQ(RowText(ShotPage(dir.path() / "asked.png"), 24),
            ReadoutsOf({40, 75, 4, 30, 0, 359, 0.78f}));
}

// The defaults are the brush's place and colour, radius 15.
TEST(ArcTool, DefaultsComeFromTheBrush) {
  TempDir dir;
  auto run = RunIn(dir.path(), "+++" + TypeArc({}) + "{Enter}");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(
      Differences(CanvasOf(run.machine->graphicsPage(0)), ArcOn({40, 75, 3, 15, 0, 359, .78f})), 0);
  EXPECT_EQ(run.state->settings.cursorColor, 3);
}

// From 300 to 60 degrees the arc runs through angle 0, on the right of the centre.
TEST(ArcTool, AnArcAcrossAngleZero) {
  TempDir dir;
  auto run = RunIn(dir.path(), TypeArc({"40", "75", "1", "30", "300", "60", "1"}) + "{Enter}");
  ASSERT_TRUE(run.scriptUsedUp);
  const Picture canvas = CanvasOf(run.machine->graphicsPage(0));
  EXPECT_EQ(Differences(canvas, ArcOn({40, 75, 1, 30, 300, 60, 1})), 0);
  const auto drawn = PixelsOf(canvas, 1);
  ASSERT_GT(drawn.size(), 30u);
  // cos 60 degrees: the arc ends half the radius right of the centre.
  for (auto [x, y] : drawn) EXPECT_GE(x, 54) << x << "," << y;
  EXPECT_EQ(canvas[75 * kCanvasW + 70], 1);
}

// A circle around X 0 shows its right half; nothing lands left of the Canvas, nor
// anywhere else outside it, while it is previewed or afterwards.
TEST(ArcTool, ShapesAreClippedToTheCanvas) {
  struct Case {
    const char* what;
    Typed typed;
    Arc drawn;
  };
  const Case cases[] = {
      {"circle at X 0", {"0", "75", "4", "20", "", "", "1"}, {0, 75, 4, 20, 0, 359, 1}},
      {"largest circle in the corner",
       {"999", "999", "9", "999", "", "", "1"},
       {78, 150, 9, 149, 0, 359, 1}},
      {"tall ellipse at the top", {"30", "0", "2", "149", "", "", "9"}, {30, 0, 2, 149, 0, 359, 9}},
      {"flat ellipse, aspect clamped",
       {"40", "150", "5", "149", "", "", "0"},
       {40, 150, 5, 149, 0, 359, 0.1f}},
  };
  TempDir base;
  auto before = RunIn(base.path(), "");
  for (const Case& c : cases) {
    TempDir dir;
    auto run = RunIn(dir.path(), TypeArc(c.typed) + "{shot preview}{Enter}");
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    const auto& page = run.machine->graphicsPage(0);
    EXPECT_EQ(Differences(CanvasOf(page), ArcOn(c.drawn)), 0) << c.what;
    ExpectFrameAndStripIntact(page);
    ExpectOutsideCanvasAsIn(page, before.machine->graphicsPage(0), c.what);
    // The preview's readouts are on row 24; the rest must be untouched.
    auto preview = ShotPage(dir.path() / "preview.png");
    std::fill(preview.begin() + 184 * 320, preview.begin() + 192 * 320, 0);
    ExpectOutsideCanvasAsIn(preview, before.machine->graphicsPage(0), c.what);
  }
  TempDir dir;
  auto edge = RunIn(dir.path(), TypeArc({"0", "75", "4", "20", "", "", "1"}) + "{Enter}");
  const Picture canvas = CanvasOf(edge.machine->graphicsPage(0));
  EXPECT_EQ(canvas[75 * kCanvasW + 20], 4);
  EXPECT_EQ(canvas[55 * kCanvasW + 0], 4);
  EXPECT_EQ(canvas[95 * kCanvasW + 0], 4);
}

struct WrapCase {
  const char* what;
  Typed typed;
  std::string keys;  // in the adjust loop, before its Enter
  Arc held;
};

// Left and Right choose among the seven readouts, wrapping; Up and Down change the
// chosen value and wrap at the ends of its range. The readouts show the values,
// without digits left over from longer ones, and the shape follows them.
TEST(ArcTool, ReadoutsStepAndWrap) {
  const Typed t{"40", "75", "4", "30", "10", "200", "1"};
  const WrapCase cases[] = {
      {"Up on X", t, "{Up}", {41, 75, 4, 30, 10, 200, 1}},
      {"Up on X 78 gives 0",
       {"78", "75", "4", "30", "10", "200", "1"},
       "{Up}",
       {0, 75, 4, 30, 10, 200, 1}},
      {"Down on X 0 gives 78",
       {"0", "75", "4", "30", "10", "200", "1"},
       "{Down}",
       {78, 75, 4, 30, 10, 200, 1}},
      {"Down on Y 0 gives 150",
       {"40", "0", "4", "30", "10", "200", "1"},
       "{Right}{Down}",
       {40, 150, 4, 30, 10, 200, 1}},
      {"Up on Y 150 gives 0",
       {"40", "150", "4", "30", "10", "200", "1"},
       "{Right}{Up}",
       {40, 0, 4, 30, 10, 200, 1}},
      {"Up on C 15 gives 0",
       {"40", "75", "15", "30", "10", "200", "1"},
       "{Right}{Right}{Up}",
       {40, 75, 0, 30, 10, 200, 1}},
      {"Down on R 1 gives 149",
       {"40", "75", "4", "1", "10", "200", "1"},
       "{Right}{Right}{Right}{Down}",
       {40, 75, 4, 149, 10, 200, 1}},
      {"Up on R 149 gives 1",
       {"40", "75", "4", "149", "10", "200", "1"},
       "{Left}{Left}{Left}{Left}{Up}",
       {40, 75, 4, 1, 10, 200, 1}},
      {"Down on S 0 gives 359",
       {"40", "75", "4", "30", "0", "200", "1"},
       "{Left}{Left}{Left}{Down}",
       {40, 75, 4, 30, 359, 200, 1}},
      {"Up on E 359 gives 0",
       {"40", "75", "4", "30", "10", "", "1"},
       "{Left}{Left}{Up}",
       {40, 75, 4, 30, 10, 0, 1}},
      {"Up on A 9 gives 0",
       {"40", "75", "4", "30", "10", "200", "9"},
       "{Left}{Up}",
       {40, 75, 4, 30, 10, 200, 0}},
      {"Down on A 0 gives 9",
       {"40", "75", "4", "30", "10", "200", "9"},
       "{Left}{Up}{Down}",
       {40, 75, 4, 30, 10, 200, 9}},
      {"Up on A 1.99 gives 2",
       {"40", "75", "4", "30", "10", "200", "1.99"},
       "{Left}{Up}",
       {40, 75, 4, 30, 10, 200, 2}},
      // A typed value of three decimals reaches the last column; a shorter one
      // stepped from it leaves no digit there.
      {"Up on A 1.234 gives 1.24",
       {"40", "75", "4", "30", "10", "200", "1.234"},
       "{Left}{Up}",
       {40, 75, 4, 30, 10, 200, 1.24f}},
      {"Down on A 1.234 gives 1.22",
       {"40", "75", "4", "30", "10", "200", "1.234"},
       "{Left}{Down}",
       {40, 75, 4, 30, 10, 200, 1.22f}},
      {"seven times Right comes back to X",
       t,
       "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Up}",
       {41, 75, 4, 30, 10, 200, 1}},
      {"Esc and other keys change nothing",
       t,
       "{Esc}a{F1}{Home}{PgDn}5{Backspace}",
       {40, 75, 4, 30, 10, 200, 1}},
  };
  for (const WrapCase& c : cases) {
    TempDir dir;
    auto run = RunIn(dir.path(), TypeArc(c.typed) + c.keys + "{shot adjusted}{Enter}");
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    EXPECT_EQ(RowText(ShotPage(dir.path() / "adjusted.png"), 24), ReadoutsOf(c.held)) << c.what;
    const auto& page = run.machine->graphicsPage(0);
    EXPECT_EQ(Differences(CanvasOf(page), ArcOn(c.held)), 0) << c.what;
    EXPECT_TRUE(Row24Blank(page)) << c.what;
  }
}

// Down from .78 does not always take a hundredth off; Up always adds one.
TEST(ArcTool, EccentricitySteps) {
  struct Case {
    const char* what;
    std::string aspect, key;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"Down from .78", "", "{Down}", {".76", ".75", ".74", ".73", ".72", ".71", ".69"}},
      {"Down from .1",
       ".1",
       "{Down}",
       {".09", ".08", ".07", ".06", ".04", ".02", "0", "9", "8.98"}},
      {"Up from 8.97", "8.97", "{Up}", {"8.98", "8.99", "9", "0", ".01", ".02"}},
  };
  for (const Case& c : cases) {
    std::string keys = TypeArc({"40", "75", "4", "30", "", "", c.aspect}) + "{Left}";
    for (size_t i = 0; i < c.shown.size(); ++i) {
      keys += c.key + "{shot step" + std::to_string(i) + "}";
    }
    TempDir dir;
    auto run = RunIn(dir.path(), keys + "{Enter}");
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      const auto page = ShotPage(dir.path() / ("step" + std::to_string(i) + ".png"));
      EXPECT_EQ(RowText(page, 24).substr(33), RowWith({{1, "A=" + c.shown[i]}}).substr(0, 7))
          << c.what << " step " << i;
    }
  }
}

// A typed eccentricity of three decimals reaches the last column; the row is still
// blank after Enter.
TEST(ArcTool, LongestReadoutIsErasedToo) {
  TempDir dir;
  auto run =
      RunIn(dir.path(), TypeArc({"40", "75", "4", "30", "", "", "1.234"}) + "{shot asked}{Enter}");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(RowText(ShotPage(dir.path() / "asked.png"), 24).substr(33), "A=1.234");
  EXPECT_TRUE(Row24Blank(run.machine->graphicsPage(0)));
}

// U after A brings back the Canvas as it was before the command key.
TEST(ArcTool, UndoTakesTheShapeBack) {
  Painter painter;
  painter.NextColour(5).Move(0, 1, 8);
  TempDir dir;
  auto run = RunIn(dir.path(), painter.keys() + TypeArc({"44", "80", "2", "12", "", "", ""}) +
                                   "{Up}{Right}{Up}{Enter}u");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), painter.Shown()), 0);
}

}  // namespace
