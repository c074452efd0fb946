// Pixels, lines, boxes, the viewport and the timing of the graphics operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "support/graphics_fixture.h"

namespace {

using platform::kHeight;
using platform::kWidth;
using Pixel = std::pair<int, int>;

using GraphicsTest = testing_support::GraphicsFixture;

// A coordinate midway between two pixels goes to the even one: 2.5 gives 2 but 3.5 gives 4.
// GetPixel gets the same unrounded values, so it must round as SetPixel does or it would read a
// neighbouring pixel.
TEST_F(GraphicsTest, CoordinatesRoundToNearestWithTiesToEven) {
  struct Case {
    double x, y;
    int wantX, wantY;
  } cases[] = {
      {2.5, 3.5, 2, 4}, {1.5, 0.49, 2, 0}, {-0.4, 0.6, 0, 1}, {10.51, 7.5, 11, 8}, {0.5, 0.5, 0, 0},
  };
  for (const Case& c : cases) {
    Clear();
    m.SetPixel(c.x, c.y, 9);
    EXPECT_EQ(Lit(), (std::set<Pixel>{{c.wantX, c.wantY}})) << c.x << "," << c.y;
    EXPECT_EQ(m.GetPixel(c.x, c.y), 9);
  }
}

// Colours round with ties to even and are held to 0 to 15: 7.5 becomes 8, 6.5 becomes 6, 20
// becomes 15. The page is not cleared between cases, so before -3 the pixels still hold 6, and
// reading 0 proves that colour 0 was painted.
TEST_F(GraphicsTest, ColoursAreRoundedAndHeldToTheSixteen) {
  struct Case {
    double colour;
    int drawn;
  } cases[] = {{20, 15}, {15.4, 15}, {255, 15}, {7.5, 8}, {6.5, 6}, {-3, 0}, {3, 3}};
  for (const Case& c : cases) {
    m.SetPixel(1, 1, c.colour);
    m.DrawLine(0, 5, 3, 5, c.colour);
    m.DrawBox(0, 10, 3, 13, c.colour);
    m.FillBox(0, 20, 3, 23, c.colour);
    EXPECT_EQ(At(1, 1), c.drawn) << c.colour;
    EXPECT_EQ(At(2, 5), c.drawn) << c.colour;
    EXPECT_EQ(At(0, 12), c.drawn) << c.colour;
    EXPECT_EQ(At(2, 22), c.drawn) << c.colour;
  }
}

TEST_F(GraphicsTest, GetPixelIsMinusOneOffThePage) {
  // With the page full of 4, a coordinate that wrapped into the next row would read 4 instead of
  // -1: (320, 0) taken as a plain index is the pixel (0, 1).
  m.FillBox(0, 0, 319, 199, 4);
  for (Pixel p : std::vector<Pixel>{{-1, 0}, {0, -1}, {320, 0}, {0, 200}, {100000, 5}}) {
    EXPECT_EQ(m.GetPixel(p.first, p.second), -1) << p.first << "," << p.second;
  }
  EXPECT_EQ(m.GetPixel(319, 199), 4);
  EXPECT_EQ(m.GetPixel(std::numeric_limits<double>::quiet_NaN(), 0), 4);  // NaN counts as 0
}

TEST_F(GraphicsTest, LinesIncludeBothEndsAndDoNotDependOnDirection) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{10, 10, 40, 10}, {10, 10, 10, 40}, {10, 10, 40, 25}, {10, 40, 25, 10},
               {5, 5, 5, 5},     {0, 0, 319, 199}, {300, 3, 2, 190}, {7, 100, 30, 77}};
  for (const Case& c : cases) {
    Clear();
    m.DrawLine(c.x1, c.y1, c.x2, c.y2, 3);
    std::set<Pixel> forward = Lit();
    Clear();
    m.DrawLine(c.x2, c.y2, c.x1, c.y1, 3);
    // Direction matters where the ideal line passes midway between two pixels. From (10, 40) to
    // (25, 10) it crosses row 25 at x 17.5, and both directions must pick the same side.
    EXPECT_EQ(Lit(), forward) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_TRUE(forward.count({c.x1, c.y1}) && forward.count({c.x2, c.y2}));
    // One pixel for every step along the longer axis: no gaps and no doubling.
    size_t steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(forward.size(), steps);
    for (Pixel p : forward) {
      // Each pixel stays within half a pixel of the ideal line (measured along the minor axis).
      double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
      // For the single point (5, 5) neither branch runs, which avoids a division by zero. The 1e-9
      // leaves room for floating-point error where a pixel is exactly half a pixel off.
      if (std::abs(dx) >= std::abs(dy) && dx != 0) {
        double ideal = c.y1 + dy * (p.first - c.x1) / dx;
        EXPECT_LE(std::abs(p.second - ideal), 0.5 + 1e-9);
      } else if (dy != 0) {
        double ideal = c.x1 + dx * (p.second - c.y1) / dy;
        EXPECT_LE(std::abs(p.first - ideal), 0.5 + 1e-9);
      }
    }
  }
}

TEST_F(GraphicsTest, BoxesTakeTheirCornersInAnyOrder) {
  m.DrawBox(30, 20, 10, 5, 6);
  std::set<Pixel> outline = Lit();
  std::set<Pixel> want;
  for (int x = 10; x <= 30; ++x) want.insert({x, 5}), want.insert({x, 20});
  for (int y = 5; y <= 20; ++y) want.insert({10, y}), want.insert({30, y});
  EXPECT_EQ(outline, want);

  Clear();
  m.FillBox(30, 5, 10, 20, 6);
  std::set<Pixel> filled = Lit();
  EXPECT_EQ(filled.size(), 21u * 16u);
  EXPECT_TRUE(filled.count({10, 5}) && filled.count({30, 20}) && filled.count({20, 12}));
}

TEST_F(GraphicsTest, DrawingOffThePageIsClipped) {
  // Columns 0 to 4 and rows 0 to 2 of this box lie on the page, hence 5 by 3.
  m.FillBox(-50, -50, 4, 2, 7);
  EXPECT_EQ(Lit().size(), 5u * 3u);
  Clear();
  m.DrawLine(-100, 0, 400, 0, 7);
  EXPECT_EQ(Lit().size(), 320u);
  Clear();
  // Far-away coordinates must neither crash nor wrap around onto the page.
  double huge = 1e12, nan = std::numeric_limits<double>::quiet_NaN();
  m.DrawLine(-huge, 500, huge, 500, 7);
  m.DrawBox(-huge, -huge, -huge / 2, -huge / 2, 7);
  m.FillBox(huge, huge, huge, huge, 7);
  m.SetPixel(huge, 0, 7);
  EXPECT_TRUE(Lit().empty());
  m.SetPixel(nan, nan, 7);
  EXPECT_EQ(At(0, 0), 7);
}

TEST_F(GraphicsTest, ViewportMakesCoordinatesRelativeAndClipsEverything) {
  // The view covers columns 100 to 150 and rows 50 to 90, ends included, so 51 by 41 pixels.
  // Drawing coordinates inside it run from (0, 0) to (50, 40), while At and Lit keep using screen
  // positions.
  m.SetViewport(150, 90, 100, 50);  // corners in either order
  ASSERT_TRUE(failures.empty());
  m.FillBox(-1000, -1000, 1000, 1000, 2);
  std::set<Pixel> lit = Lit();
  EXPECT_EQ(lit.size(), 51u * 41u);
  EXPECT_TRUE(lit.count({100, 50}) && lit.count({150, 90}));
  EXPECT_FALSE(lit.count({99, 50}) || lit.count({151, 90}) || lit.count({100, 49}));

  Clear();
  m.SetPixel(0, 0, 5);
  EXPECT_EQ(At(100, 50), 5);
  EXPECT_EQ(m.GetPixel(0, 0), 5);
  EXPECT_EQ(m.GetPixel(-1, 0), -1);
  EXPECT_EQ(m.GetPixel(51, 0), -1);
  EXPECT_EQ(m.GetPixel(50, 40), 0);

  Clear();
  m.DrawLine(-20, 20, 100, 20, 5);
  // The left, top and right edges lie at view x -5, y -5 and x 60, all outside the view, so just
  // the bottom edge shows.
  m.DrawBox(-5, -5, 60, 30, 5);
  for (Pixel p : Lit()) {
    EXPECT_TRUE(p.first >= 100 && p.first <= 150 && p.second >= 50 && p.second <= 90)
        << p.first << "," << p.second;
  }
  EXPECT_EQ(At(100, 70), 5);
  EXPECT_EQ(At(150, 70), 5);
  EXPECT_EQ(At(120, 80), 5);  // the box's bottom edge at view y 30

  m.ResetViewport();
  Clear();
  m.SetPixel(0, 0, 5);
  EXPECT_EQ(At(0, 0), 5);
  m.FillBox(0, 0, 319, 199, 1);
  EXPECT_EQ(Lit().size(), static_cast<size_t>(kWidth * kHeight));
}

TEST_F(GraphicsTest, BadViewportsFailAndKeepTheOldOne) {
  m.SetViewport(10, 10, 20, 20);
  ASSERT_TRUE(failures.empty());
  // A view needs at least two columns and two rows, all on the page. The last case fails after
  // rounding: 10.4 and 9.6 both become 10, which leaves one column.
  struct Case {
    double x1, y1, x2, y2;
  } cases[] = {{50, 10, 50, 60}, {10, 40, 90, 40}, {-1, 0, 10, 10},
               {0, 0, 320, 10},  {0, 0, 10, 200},  {10.4, 10, 9.6, 30}};
  for (const Case& c : cases) {
    failures.clear();
    m.SetViewport(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(failures, std::vector<std::string>{"Illegal function call"}) << c.x1 << "," << c.y1;
  }
  Clear();
  m.FillBox(0, 0, 1000, 1000, 3);
  EXPECT_EQ(Lit().size(), 11u * 11u);
  EXPECT_EQ(At(10, 10), 3);
  // The whole screen is a legal view.
  failures.clear();
  m.SetViewport(0, 0, 319, 199);
  EXPECT_TRUE(failures.empty());
}

TEST_F(GraphicsTest, FillBoxCostsExactlyOneFill) {
  // One pixel, 121 pixels and a box running past the bottom of the page must take the same time:
  // the charge is per call, not by area.
  for (int size : {0, 10, 319}) {
    int64_t before = m.clock().micros();
    m.FillBox(0, 0, size, size, 1);
    EXPECT_EQ(m.clock().micros() - before, platform::cost::kFill) << size;
  }
}

// Shows what the host is shown when a frame is presented.
class RecordingHost : public platform::Host {
 public:
  void OnPoll(platform::Machine&) override {}
  void Present(const platform::Machine& m) override {
    // Assigning to the member keeps a copy, so drawing after the frame cannot alter what the test
    // compares.
    shown = m.graphicsPage(m.shownPage());
    ++presents;
  }
  platform::GraphicsPage shown{};
  int presents = 0;
};

// Each operation repeats until its cost carries the clock over a frame, and that frame must
// already hold its colour. An operation that let time pass before painting would show the colour
// of the call before.
TEST(GraphicsTiming, AFrameShowsThePageAfterTheOperationThatCrossedIt) {
  struct Case {
    const char* name;
    std::function<void(platform::Machine&, int colour)> draw;
    int x, y;  // a pixel the operation paints
  } cases[] = {
      {"SetPixel", [](auto& m, int c) { m.SetPixel(3, 4, c); }, 3, 4},
      {"DrawLine", [](auto& m, int c) { m.DrawLine(0, 0, 9, 9, c); }, 5, 5},
      {"DrawBox", [](auto& m, int c) { m.DrawBox(0, 0, 9, 9, c); }, 9, 4},
      {"FillBox", [](auto& m, int c) { m.FillBox(0, 0, 9, 9, c); }, 4, 4},
      {"DrawEllipse", [](auto& m, int c) { m.DrawEllipse(20, 20, 10, c, {}, {}, 1.0); }, 30, 20},
      {"FloodFill", [](auto& m, int c) { m.FloodFill(0, 0, c, 15); }, 200, 100},
      {"DrawTurtle",
       [](auto& m, int c) {
         m.SetPixel(50, 50, c);
         m.DrawTurtle("r9");
       },
       58, 50},
      {"PutBlock",
       [](auto& m, int c) {
         std::vector<uint8_t> block(4 + 4 * 1);
         // Bytes 0 and 2 make the block one pixel wide and one high. One byte for each of four
         // planes follows, with the pixel in the top bit: colour 5 sets 0x80 in planes 0 and 2.
         block[0] = 1, block[2] = 1;
         for (int p = 0; p < 4; ++p) block[4 + p] = ((c >> p) & 1) ? 0x80 : 0;
         m.PutBlock(7, 7, block, 0, platform::PutMode::Replace);
       },
       7, 7},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    platform::Machine m(host);
    m.SetScreenMode(platform::ScreenMode::Graphics);
    // A frame presented during setup must not end the loop below before it has drawn.
    host.presents = 0;
    int colour = 0;
    for (int i = 0; host.presents == 0 && i < 100000; ++i) {
      // Colours 1 to 14 change with each call, so a frame one call behind is noticed. Without 0,
      // paint differs from an empty page; without 15, the flood fill never paints its own border
      // colour.
      colour = i % 14 + 1;
      c.draw(m, colour);
    }
    ASSERT_GT(host.presents, 0) << c.name;
    EXPECT_EQ(host.shown[c.y * kWidth + c.x], colour) << c.name;
  }
}

}  // namespace
