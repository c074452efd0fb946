// DrawEllipse: closed symmetric outlines, radii from the aspect, arcs and clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"

namespace {

using platform::kHeight;
using platform::kWidth;
using Pixel = std::pair<int, int>;

constexpr double kPi = 3.14159265358979323846;

// Gives each test its own machine in graphics mode. Failures are gathered as text instead of being
// asserted at once, so a test can demand either none or a certain one.
class EllipseTest : public ::testing::Test {
 protected:
  EllipseTest() {
    m.SetScreenMode(platform::ScreenMode::Graphics);
    m.SetFailureHandler([this](platform::Failure failure) {
      const std::string d(platform::FailureText(failure));
      failures.push_back(d);
    });
  }
  // Colour 0 counts as unlit, so the tests must draw in other colours. Being static, it also reads
  // a second machine, which the clipping test needs.
  static std::set<Pixel> Lit(const platform::Machine& machine) {
    std::set<Pixel> lit;
    const auto& page = machine.graphicsPage(machine.drawnPage());
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (page[y * kWidth + x] != 0) lit.insert({x, y});
      }
    }
    return lit;
  }
  std::set<Pixel> Lit() const { return Lit(m); }
  // Clears the pixels only; a test that provokes several failures empties that list itself.
  void Clear() { m.graphicsPage(m.drawnPage()).fill(0); }

  platform::NullHost host;
  // Built from host, so host has to be declared first.
  platform::Machine m{host};
  std::vector<std::string> failures;
};

int Neighbours(const std::set<Pixel>& lit, Pixel p) {
  int n = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      // The middle pixel is skipped, so the count runs from 0 to 8.
      if ((dx || dy) && lit.count({p.first + dx, p.second + dy})) ++n;
    }
  }
  return n;
}

// Whether the pixels form one piece through their eight neighbours.
bool Connected(const std::set<Pixel>& lit) {
  // An empty set counts as connected, so a caller must check separately that something was drawn.
  if (lit.empty()) return true;
  std::set<Pixel> seen{*lit.begin()};
  std::vector<Pixel> todo{*lit.begin()};
  while (!todo.empty()) {
    Pixel p = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        Pixel q{p.first + dx, p.second + dy};
        // A pixel is queued only when insert finds it new, which keeps the flood fill from going
        // round a closed outline for ever.
        if (lit.count(q) && seen.insert(q).second) todo.push_back(q);
      }
    }
  }
  return seen.size() == lit.size();
}

struct Extent {
  // The limits start inside out and far off the page, so the first pixel replaces them; an empty
  // set keeps them and fails a comparison with real edges.
  int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
};
Extent ExtentOf(const std::set<Pixel>& lit) {
  Extent e;
  for (Pixel p : lit) {
    e.left = std::min(e.left, p.first);
    e.right = std::max(e.right, p.first);
    e.top = std::min(e.top, p.second);
    e.bottom = std::max(e.bottom, p.second);
  }
  return e;
}

TEST_F(EllipseTest, WholeOutlinesAreClosedSymmetricAndSizedByTheAspect) {
  struct Case {
    double radius;
    std::optional<double> aspect;
    // Expected radii after rounding. An aspect below 1 shrinks the height (20 at 0.5 gives 20 by
    // 10), one above 1 the width (60 at 9.0 gives 6.67, so 7 by 60). Without an aspect the heights
    // fit five sixths of the radius: 95 gives 79.2, so 79.
    int rx, ry;
  } cases[] = {
      {1, std::nullopt, 1, 1},    {2, std::nullopt, 2, 2},    {15, std::nullopt, 15, 12},
      {20, std::nullopt, 20, 17}, {40, 1.0, 40, 40},          {20, 0.5, 20, 10},
      {20, 2.0, 10, 20},          {60, 9.0, 7, 60},           {70, 0.1, 70, 7},
      {33.4, 0.78, 33, 26},       {95, std::nullopt, 95, 79},
  };
  const int cx = 160, cy = 100;
  for (const Case& c : cases) {
    Clear();
    m.DrawEllipse(cx, cy, c.radius, 14, std::nullopt, std::nullopt, c.aspect);
    std::set<Pixel> lit = Lit();
    // An aspect of -1 in the label stands for none given.
    std::string label = std::to_string(c.radius) + "/" + std::to_string(c.aspect.value_or(-1));
    Extent e = ExtentOf(lit);
    EXPECT_EQ(e.left, cx - c.rx) << label;
    EXPECT_EQ(e.right, cx + c.rx) << label;
    EXPECT_EQ(e.top, cy - c.ry) << label;
    EXPECT_EQ(e.bottom, cy + c.ry) << label;
    for (Pixel p : lit) {
      int dx = p.first - cx, dy = p.second - cy;
      ASSERT_TRUE(lit.count({cx - dx, cy + dy}) && lit.count({cx + dx, cy - dy}))
          << label << " at " << dx << "," << dy;
      // Closed: every pixel of the outline continues on both sides.
      ASSERT_GE(Neighbours(lit, p), 2) << label << " at " << dx << "," << dy;
      // Near the true ellipse.
      double f = std::hypot(dx / static_cast<double>(c.rx), dy / static_cast<double>(c.ry));
      // One pixel along the shorter radius changes f by 1 / that radius, so a 20 by 10 outline may
      // stray by 0.1 + 0.01.
      EXPECT_NEAR(f, 1.0, 1.0 / std::min(c.rx, c.ry) + 0.01) << label;
    }
    EXPECT_TRUE(Connected(lit)) << label;
    // An unlit centre tells an outline from a filled shape.
    EXPECT_FALSE(lit.count({cx, cy})) << label;
  }
}

TEST_F(EllipseTest, AspectIsUsedToTheNearest256th) {
  // 0.5018 is 128.46 / 256, so the vertical radius is 300 * 0.5 = 150, not 150.54.
  m.DrawEllipse(160, 190, 300, 3, std::nullopt, std::nullopt, 0.5018);
  // 190 - 150 = 40; the unrounded 150.54 would round to 151 and reach row 39. Only the top is
  // compared, since the left edge would be at 160 - 300 = -140, off the page.
  EXPECT_EQ(ExtentOf(Lit()).top, 40);
  Clear();
  // 0.5022 is 128.56 / 256: rounds up to 129/256, so 300 * 129/256 = 151.2.
  m.DrawEllipse(160, 190, 300, 3, std::nullopt, std::nullopt, 0.5022);
  EXPECT_EQ(ExtentOf(Lit()).top, 39);
}

TEST_F(EllipseTest, FlatAndPointShapes) {
  // Aspect 0 leaves no height, so the outline falls together into a row of 41 pixels, 20 on either
  // side of the centre.
  m.DrawEllipse(100, 100, 20, 5, std::nullopt, std::nullopt, 0.0);
  std::set<Pixel> line;
  for (int x = 80; x <= 120; ++x) line.insert({x, 100});
  EXPECT_EQ(Lit(), line);

  Clear();
  m.DrawEllipse(50, 60, 0, 5);
  EXPECT_EQ(Lit(), (std::set<Pixel>{{50, 60}}));
  Clear();
  // A radius of 0.4 rounds to 0, and the point is drawn even though the angles ask for only part
  // of a turn.
  m.DrawEllipse(50, 60, 0.4, 5, 1.0, 2.0);
  EXPECT_EQ(Lit(), (std::set<Pixel>{{50, 60}}));
}

TEST_F(EllipseTest, ArcsRunCounterClockwiseFromStartToEnd) {
  // r must stay a const int with a constant value: the last lambda reads it without a capture, and
  // a capture would stop it converting to the function pointer in Case.
  const int cx = 160, cy = 100, r = 30;  // aspect 1 below: a circle of radius 30
  struct Case {
    double start, end;
    bool (*allowed)(int dx, int dy);  // dy grows downward on the screen
    std::vector<Pixel> needed;        // offsets that must be drawn
  } cases[] = {
      // Upper-right quadrant only.
      {0, kPi / 2, [](int dx, int dy) { return dx >= 0 && dy <= 0; }, {{r, 0}, {0, -r}}},
      // Left half, through the top.
      {kPi / 2, 3 * kPi / 2, [](int dx, int) { return dx <= 0; }, {{0, -r}, {-r, 0}, {0, r}}},
      // Lower-left quadrant.
      {kPi, 3 * kPi / 2, [](int dx, int dy) { return dx <= 0 && dy >= 0; }, {{-r, 0}, {0, r}}},
      // 300 to 60 degrees crosses angle 0: the right-hand part, above and below.
      {300 * 0.0175, 60 * 0.0175, [](int dx, int) { return dx > r / 2 - 1; }, {{r, 0}}},
  };
  for (const Case& c : cases) {
    Clear();
    m.DrawEllipse(cx, cy, r, 9, c.start, c.end, 1.0);
    std::set<Pixel> lit = Lit();
    ASSERT_FALSE(lit.empty());
    bool above = false, below = false;
    for (Pixel p : lit) {
      int dx = p.first - cx, dy = p.second - cy;
      EXPECT_TRUE(c.allowed(dx, dy)) << c.start << ".." << c.end << " at " << dx << "," << dy;
      // Five rows of slack keep pixels near the centre line from counting as either side.
      above |= dy < -5;
      below |= dy > 5;
    }
    for (Pixel n : c.needed) {
      EXPECT_TRUE(lit.count({cx + n.first, cy + n.second}))
          << c.start << ".." << c.end << " misses " << n.first << "," << n.second;
    }
    EXPECT_TRUE(Connected(lit)) << c.start << ".." << c.end;
    // Only the case that crosses angle 0 starts beyond its end; it has to reach both sides of the
    // centre line, not just touch it at (r, 0).
    if (c.start > c.end) {
      EXPECT_TRUE(above && below);
    }
  }
}

TEST_F(EllipseTest, ArcPiecesAddUpToTheWholeOutline) {
  m.DrawEllipse(100, 100, 25, 2, std::nullopt, std::nullopt, 0.6);
  std::set<Pixel> whole = Lit();
  Clear();
  double cuts[] = {0, 1.1, 2.5, 4.0, 5.9, 2 * kPi};
  // Six cuts make five arcs. The page is not cleared between them, so a gap at a joint or a stray
  // pixel would make the sum differ from the whole.
  for (int i = 0; i + 1 < 6; ++i) m.DrawEllipse(100, 100, 25, 2, cuts[i], cuts[i + 1], 0.6);
  EXPECT_EQ(Lit(), whole);
  // The arc the arc tool draws by default (0 to 359 degrees) looks closed.
  Clear();
  // 359 * 0.0175 is 6.2825, about 0.0007 short of a full turn; at radius 25 that gap is under a
  // fiftieth of a pixel.
  m.DrawEllipse(100, 100, 25, 2, 0.0, 359 * 0.0175, 0.78);
  std::set<Pixel> nearlyWhole = Lit();
  Clear();
  m.DrawEllipse(100, 100, 25, 2, std::nullopt, std::nullopt, 0.78);
  EXPECT_EQ(nearlyWhole, Lit());
}

TEST_F(EllipseTest, AnglesBeyondAFullTurnFail) {
  struct Case {
    // A full turn is about 6.2832, so 6.3 is just too far, as start or as end; negative angles and
    // NaN are refused as well.
    double start, end;
  } cases[] = {{0, 6.3}, {6.3, 1}, {-0.1, 1}, {0, -1}, {std::nan(""), 1}};
  for (const Case& c : cases) {
    failures.clear();
    m.DrawEllipse(100, 100, 20, 4, c.start, c.end);
    EXPECT_EQ(failures, std::vector<std::string>{"Illegal function call"}) << c.start;
  }
  // The page was not cleared in the loop, so this one check shows that none of the refused calls
  // drew.
  EXPECT_TRUE(Lit().empty());
  failures.clear();
  m.DrawEllipse(100, 100, 20, 4, 0.0, 2 * kPi);
  EXPECT_TRUE(failures.empty());
}

TEST_F(EllipseTest, OutlinesAreClippedToTheView) {
  platform::NullHost otherHost;
  platform::Machine reference(otherHost);
  reference.SetScreenMode(platform::ScreenMode::Graphics);
  reference.DrawEllipse(100, 70, 30, 6);  // the same circle in screen coordinates

  m.SetViewport(100, 50, 150, 90);
  // The centre is relative to the view: (0, 20) plus its corner (100, 50) is (100, 70), the
  // reference's centre.
  m.DrawEllipse(0, 20, 30, 6);
  std::set<Pixel> want;
  for (Pixel p : Lit(reference)) {
    // The view's right and bottom edges belong to it, hence <= on both.
    if (p.first >= 100 && p.first <= 150 && p.second >= 50 && p.second <= 90) want.insert(p);
  }
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(Lit(), want);
}

TEST_F(EllipseTest, HugeAndFarShapesFinish) {
  m.DrawEllipse(160, 100, 1e9, 3);
  m.DrawEllipse(-1e9, 1e9, 50, 3);
  m.DrawEllipse(160, 100, std::nan(""), 3, std::nullopt, std::nullopt, 1e30);
  m.DrawEllipse(160, 100, 20, 3, std::nullopt, std::nullopt, -0.5);  // as 0.5
  EXPECT_TRUE(failures.empty());
  // 100 - 20 * 0.5 = 90 comes from the last call; the three before it may leave nothing higher up.
  EXPECT_EQ(ExtentOf(Lit()).top, 90);
}

}  // namespace
