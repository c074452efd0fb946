// FloodFill with a colour and with a tile: what it reaches, where it stops, and that it
// always ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "support/graphics_fixture.h"

namespace {

using platform::kHeight;
using platform::kWidth;

using FloodFillTest = testing_support::GraphicsFixture;

// The pixels 4-connected to (x, y) that are not `border`, or none when it is.
std::vector<bool> Region(const std::vector<uint8_t>& page, int x, int y, int border, int x1 = 0,
                         int y1 = 0, int x2 = kWidth - 1, int y2 = kHeight - 1) {
  std::vector<bool> in(page.size());
  if (page[y * kWidth + x] == border) return in;
  std::vector<std::pair<int, int>> todo{{x, y}};
  in[y * kWidth + x] = true;
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      int qx = px + s[0], qy = py + s[1];
      if (qx < x1 || qx > x2 || qy < y1 || qy > y2) continue;
      size_t i = qy * kWidth + qx;
      if (in[i] || page[i] == border) continue;
      in[i] = true;
      todo.push_back({qx, qy});
    }
  }
  return in;
}

std::string Tile(std::initializer_list<int> bytes) {
  std::string t;
  for (int b : bytes) t.push_back(static_cast<char>(b));
  return t;
}

TEST_F(FloodFillTest, FillsInsideTheBorderOnly) {
  m.DrawBox(10, 10, 30, 30, 4);
  m.FloodFill(20, 20, 2, 4);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      bool edge = (x == 10 || x == 30) && y >= 10 && y <= 30;
      edge |= (y == 10 || y == 30) && x >= 10 && x <= 30;
      bool inside = x > 10 && x < 30 && y > 10 && y < 30;
      ASSERT_EQ(At(x, y), edge ? 4 : inside ? 2 : 0) << x << "," << y;
    }
  }
}

TEST_F(FloodFillTest, DoesNotLeakThroughDiagonalSteps) {
  // A staircase line from (0, 60) to (60, 0) closes the top-left corner of the screen
  // for a fill that moves only sideways and up or down.
  m.DrawLine(0, 60, 60, 0, 9);
  m.FloodFill(5, 5, 3, 9);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      if (x + y < 60) {
        EXPECT_EQ(At(x, y), 3) << x << "," << y;
      } else if (x + y > 60) {
        EXPECT_EQ(At(x, y), 0) << x << "," << y;
      }
    }
  }
}

TEST_F(FloodFillTest, StartOnTheBorderPaintsNothing) {
  m.DrawBox(10, 10, 30, 30, 4);
  auto before = Snapshot();
  m.FloodFill(10, 20, 2, 4);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FloodFillTest, ReachesEveryCornerOfATwistedRegion) {
  // Random walls: the fill must match the 4-connected region, overhangs included.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    Page().fill(0);
    int density = 25 + round * 2;  // percent of wall pixels
    for (auto& p : Page()) p = static_cast<int>(random() % 100) < density ? 6 : 0;
    Page()[100 * kWidth + 160] = 0;
    auto before = Snapshot();
    m.FloodFill(160, 100, 11, 6);
    std::vector<bool> region = Region(before, 160, 100, 6);
    for (size_t i = 0; i < before.size(); ++i) {
      ASSERT_EQ(Page()[i], region[i] ? 11 : before[i]) << "round " << round << " pixel " << i;
    }
  }
}

TEST_F(FloodFillTest, SpiralAndCombShapes) {
  // A comb: teeth hang from the top, so the fill must go down, across and up again.
  m.DrawBox(0, 0, 200, 100, 1);
  for (int x = 20; x < 200; x += 20) m.DrawLine(x, 0, x, 90, 1);
  for (int x = 30; x < 200; x += 20) m.DrawLine(x, 10, x, 100, 1);
  auto before = Snapshot();
  m.FloodFill(5, 5, 13, 1);
  std::vector<bool> region = Region(before, 5, 5, 1);
  for (size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(Page()[i], region[i] ? 13 : before[i]) << i;
  }
  EXPECT_EQ(At(195, 5), 13);
}

// Fills that end before the border closes them in, because what they would paint
// already has the fill colour.
TEST_F(FloodFillTest, EndsWhereItsColourIsAlreadyThere) {
  struct Fill {
    int x, y, colour, border;
  };
  struct Probe {
    int x, y, colour;
  };
  struct Case {
    const char* what;
    std::function<void(platform::Machine&)> draw;
    Fill fill;
    std::vector<Probe> want;
  };
  const Case cases[] = {
      // Row 50 already shows the fill colour across the whole screen, so the fill does
      // not go on below it.
      {"a run that is already filled stops the search",
       [](platform::Machine& machine) { machine.DrawLine(0, 50, 319, 50, 2); },
       {10, 10, 2, 4},
       {{10, 49, 2}, {0, 0, 2}, {10, 51, 0}, {319, 199, 0}}},
      {"filling with the border colour ends",
       [](platform::Machine& machine) { machine.DrawBox(10, 10, 30, 30, 4); },
       {20, 20, 4, 4},
       {{20, 20, 4}, {11, 29, 4}, {31, 20, 0}}},
  };
  for (const Case& c : cases) {
    Clear();
    c.draw(m);
    m.FloodFill(c.fill.x, c.fill.y, c.fill.colour, c.fill.border);
    for (const Probe& p : c.want) {
      EXPECT_EQ(At(p.x, p.y), p.colour) << c.what << ", at " << p.x << "," << p.y;
    }
  }
}

TEST_F(FloodFillTest, StaysInsideTheView) {
  m.SetViewport(50, 40, 90, 70);
  m.FloodFill(5, 5, 7, 4);
  m.ResetViewport();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bool inView = x >= 50 && x <= 90 && y >= 40 && y <= 70;
      ASSERT_EQ(At(x, y), inView ? 7 : 0) << x << "," << y;
    }
  }
  // A start point outside the view paints nothing.
  m.SetViewport(50, 40, 90, 70);
  m.FloodFill(-5, 5, 3, 4);
  m.FloodFill(41, 0, 3, 4);
  EXPECT_EQ(At(45, 45), 0);
  EXPECT_EQ(At(91, 40), 0);
  EXPECT_EQ(At(50, 40), 7);
}

TEST_F(FloodFillTest, TileColoursFollowScreenColumns) {
  // The one-row pattern 1, 2, 4, 8, 15, 0, 0, 0.
  std::string tile = Tile({136, 72, 40, 24});
  m.FloodFill(100, 100, tile, 14);
  const int want[8] = {1, 2, 4, 8, 15, 0, 0, 0};
  for (int y : {0, 1, 99, 199}) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(At(x, y), want[x % 8]) << x << "," << y;
  }
}

TEST_F(FloodFillTest, TileRowsAndColumnsCountFromTheScreenNotTheView) {
  // Two rows: row 0 all colour 5 (planes 0 and 2), row 1 colour 10 in column 1 only.
  std::string tile = Tile({0xFF, 0x00, 0xFF, 0x00, 0x00, 0x80, 0x00, 0x80});
  m.SetViewport(3, 5, 60, 40);
  m.FloodFill(10, 10, tile, 15);
  m.ResetViewport();
  for (int y = 5; y <= 40; ++y) {
    for (int x = 3; x <= 60; ++x) {
      int want = y % 2 == 0 ? 5 : (x % 8 == 0 ? 10 : 0);
      ASSERT_EQ(At(x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(At(2, 6), 0);
  EXPECT_EQ(At(61, 6), 0);
}

TEST_F(FloodFillTest, TileThatChangesNothingEndsAtOnce) {
  auto before = Snapshot();
  m.FloodFill(100, 100, Tile({0, 0, 0, 0}), 15);
  EXPECT_EQ(Snapshot(), before);
  // Row 0 of this tile marks every eighth pixel; row 1 is the black already there. The
  // start row changes, but the rows above and below would not, so the fill ends there.
  m.FloodFill(100, 100, Tile({0x80, 0, 0, 0, 0, 0, 0, 0}), 15);
  EXPECT_EQ(At(0, 100), 1);
  EXPECT_EQ(At(1, 100), 0);
  EXPECT_EQ(At(312, 100), 1);
  EXPECT_EQ(At(0, 102), 0);
  EXPECT_EQ(At(0, 98), 0);
}

TEST_F(FloodFillTest, TilesWithAnyColoursAlwaysEnd) {
  // Tiles holding the border colour split the runs they paint; tiles holding the colour
  // already there leave runs unchanged. Every fill must end, change only pixels of the
  // region, and leave each changed pixel in its tile colour.
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    for (auto& p : Page()) p = static_cast<uint8_t>(random() % 4 == 0 ? random() % 16 : 0);
    int rows = 1 + static_cast<int>(random() % 15);
    std::string tile;
    for (int i = 0; i < rows * 4; ++i) tile.push_back(static_cast<char>(random() % 256));
    int border = static_cast<int>(random() % 16);
    int sx = static_cast<int>(random() % kWidth), sy = static_cast<int>(random() % kHeight);
    auto before = Snapshot();
    m.FloodFill(sx, sy, tile, border);
    std::vector<bool> region = Region(before, sx, sy, border);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        size_t i = y * kWidth + x;
        if (Page()[i] == before[i]) continue;
        ASSERT_TRUE(region[i]) << "round " << round << " at " << x << "," << y;
        int c = 0;
        for (int p = 0; p < 4; ++p) {
          if ((static_cast<uint8_t>(tile[4 * (y % rows) + p]) >> (7 - x % 8)) & 1) c |= 1 << p;
        }
        ASSERT_EQ(Page()[i], c) << "round " << round << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(FloodFillTest, BadTilesFail) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{5}, size_t{6}, size_t{260}}) {
    failures.clear();
    m.FloodFill(100, 100, std::string(size, '\x0F'), 15);
    EXPECT_EQ(failures, std::vector<std::string>{"Illegal function call"}) << size;
  }
  EXPECT_EQ(At(100, 100), 0);
  failures.clear();
  m.FloodFill(100, 100, std::string(256, '\xFF'), 14);  // 64 rows is the most
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(At(100, 100), 15);
}

}  // namespace
