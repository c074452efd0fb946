// GetBlock and PutBlock: the planar BlockImage bytes, the three put modes and the
// checks that keep a block on the page and inside its table.
#include "platform/block_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace {

using platform::kWidth;
using platform::PutMode;

class BlockImageTest : public ::testing::Test {
 protected:
  BlockImageTest() {
    m.SetScreenMode(platform::ScreenMode::Graphics);
    m.SetFailureHandler([this](platform::Failure failure) {
      const std::string d(platform::FailureText(failure));
      failures.push_back(d);
    });
  }
  platform::GraphicsPage& Page() { return m.graphicsPage(m.drawnPage()); }
  int At(int x, int y) { return Page()[y * kWidth + x]; }
  // A busy, repeatable picture over the whole page.
  void Paint() {
    for (int y = 0; y < platform::kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) Page()[y * kWidth + x] = (x * 7 + y * 3 + x * y) % 16;
    }
  }

  platform::NullHost host;
  platform::Machine m{host};
  std::vector<std::string> failures;
};

TEST_F(BlockImageTest, GetBlockWritesPlanarRowsWithZeroPadding) {
  // Row 0 holds colours 0..9, row 1 is white; the pixels right of the block are white
  // too, so they would show if the spare bits were taken from the page.
  m.FillBox(30, 30, 40, 31, 15);
  for (int x = 0; x < 10; ++x) {
    m.SetPixel(20 + x, 30, x);
    m.SetPixel(20 + x, 31, 15);
  }
  std::vector<uint8_t> table(24, 0xAA);
  m.GetBlock(29, 31, 20, 30, table);  // corners in either order
  ASSERT_TRUE(failures.empty());
  std::vector<uint8_t> want = {
      10,   0,    2,    0,     // width, height
      0x55, 0x40, 0x33, 0x00,  // row 0, planes 0 and 1
      0x0F, 0x00, 0x00, 0xC0,  // row 0, planes 2 and 3
      0xFF, 0xC0, 0xFF, 0xC0,  // row 1: every bit set, the six spare bits clear
      0xFF, 0xC0, 0xFF, 0xC0, 0xAA, 0xAA, 0xAA, 0xAA,  // nothing written past the image
  };
  EXPECT_EQ(table, want);
}

TEST_F(BlockImageTest, GetBlockWritesAtTheOffsetAndReadsBackThroughTheHelpers) {
  Paint();
  std::vector<uint8_t> table(20000, 0x11);
  m.GetBlock(120, 10, 198, 160, table, 7000);
  ASSERT_TRUE(failures.empty());
  EXPECT_EQ(table[6999], 0x11);
  auto size = platform::block_image::ReadSize(table, 7000);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 79);
  EXPECT_EQ(size->height, 151);
  EXPECT_EQ(table[7000 + platform::block_image::ByteSize(79, 151)], 0x11);
  for (int y = 0; y < 151; ++y) {
    for (int x = 0; x < 79; ++x) {
      ASSERT_EQ(platform::block_image::PixelAt(table, 7000, *size, x, y), At(120 + x, 10 + y))
          << x << "," << y;
    }
  }
}

TEST_F(BlockImageTest, PutBlockGivesBackWhatGetBlockTook) {
  for (int width : {1, 7, 8, 9, 16, 79, 320}) {
    Paint();
    std::vector<uint8_t> source(Page().begin(), Page().end());
    std::vector<uint8_t> table(platform::block_image::ByteSize(width, 5));
    m.GetBlock(0, 3, width - 1, 7, table);
    Page().fill(0);
    int x0 = 320 - width;
    m.PutBlock(x0, 100, table, 0, PutMode::Replace);
    ASSERT_TRUE(failures.empty()) << width;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(At(x0 + x, 100 + y), source[(3 + y) * kWidth + x]) << width << ":" << x;
      }
    }
    // Nothing around the block is touched.
    EXPECT_EQ(At(x0, 99), 0);
    EXPECT_EQ(At(x0, 105), 0);
    if (x0 > 0) {
      EXPECT_EQ(At(x0 - 1, 100), 0);
    }
  }
}

TEST_F(BlockImageTest, InverseAndXorModes) {
  std::vector<uint8_t> table(100);
  for (int c = 0; c < 16; ++c) m.SetPixel(c, 0, c);
  m.GetBlock(0, 0, 15, 0, table);
  struct Case {
    PutMode mode;
    int under;
    int (*expect)(int source, int under);
  } cases[] = {
      {PutMode::Replace, 9, [](int s, int) { return s; }},
      {PutMode::Inverse, 9, [](int s, int) { return 15 - s; }},
      {PutMode::Xor, 0, [](int s, int u) { return s ^ u; }},
      {PutMode::Xor, 6, [](int s, int u) { return s ^ u; }},
      {PutMode::Xor, 15, [](int s, int u) { return s ^ u; }},
  };
  for (const Case& c : cases) {
    m.FillBox(0, 50, 319, 50, c.under);
    m.PutBlock(100, 50, table, 0, c.mode);
    for (int s = 0; s < 16; ++s) {
      EXPECT_EQ(At(100 + s, 50), c.expect(s, c.under)) << static_cast<int>(c.mode) << " " << s;
    }
    EXPECT_EQ(At(99, 50), c.under);
    EXPECT_EQ(At(116, 50), c.under);
  }
  // Xor twice restores the page.
  m.FillBox(0, 60, 319, 60, 5);
  m.PutBlock(100, 60, table, 0, PutMode::Xor);
  m.PutBlock(100, 60, table, 0, PutMode::Xor);
  for (int s = 0; s < 16; ++s) EXPECT_EQ(At(100 + s, 60), 5);
}

TEST_F(BlockImageTest, PutBlockOffThePageFailsAndChangesNothing) {
  std::vector<uint8_t> table(200);
  m.FillBox(0, 0, 9, 3, 12);
  m.GetBlock(0, 0, 9, 3, table);  // 10 x 4
  m.FillBox(0, 0, 9, 3, 0);
  Paint();
  std::vector<uint8_t> before(Page().begin(), Page().end());
  struct Case {
    double x, y;
  } cases[] = {{311, 0}, {-1, 0}, {0, -1}, {0, 197}, {315, 198}, {1e9, 0}, {-1e9, -1e9}};
  for (const Case& c : cases) {
    failures.clear();
    m.PutBlock(c.x, c.y, table, 0, PutMode::Replace);
    EXPECT_EQ(failures, std::vector<std::string>{"Illegal function call"}) << c.x << "," << c.y;
  }
  EXPECT_EQ(std::vector<uint8_t>(Page().begin(), Page().end()), before);
  // The last places that fit.
  failures.clear();
  m.PutBlock(310, 196, table, 0, PutMode::Replace);
  m.PutBlock(0, 0, table, 0, PutMode::Replace);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(At(319, 199), 12);
}

TEST_F(BlockImageTest, BlocksWorkInViewCoordinatesAndMustFitTheView) {
  std::vector<uint8_t> table(200);
  m.FillBox(0, 0, 3, 3, 9);
  m.GetBlock(0, 0, 3, 3, table);  // 4 x 4 of colour 9
  m.FillBox(0, 0, 3, 3, 0);
  m.SetViewport(120, 10, 198, 160);
  m.PutBlock(0, 0, table, 0, PutMode::Replace);
  m.PutBlock(75, 147, table, 0, PutMode::Replace);
  ASSERT_TRUE(failures.empty());
  EXPECT_EQ(At(120, 10), 9);
  EXPECT_EQ(At(198, 160), 9);
  EXPECT_EQ(At(119, 10), 0);

  for (double x : {76.0, -1.0}) {
    failures.clear();
    m.PutBlock(x, 0, table, 0, PutMode::Replace);
    EXPECT_EQ(failures.size(), 1u) << x;
  }
  EXPECT_EQ(At(199, 10), 0);

  // GetBlock reads view coordinates too and must stay inside the view.
  std::vector<uint8_t> copy(200);
  m.GetBlock(75, 147, 78, 150, copy);
  EXPECT_EQ(std::vector<uint8_t>(copy.begin(), copy.begin() + 20),
            std::vector<uint8_t>(table.begin(), table.begin() + 20));
  failures.clear();
  m.GetBlock(75, 147, 79, 150, copy);
  m.GetBlock(-1, 0, 3, 3, copy);
  EXPECT_EQ(failures.size(), 2u);
}

TEST_F(BlockImageTest, TablesThatAreTooShortFail) {
  std::vector<uint8_t> table(platform::block_image::ByteSize(10, 4));
  m.FillBox(0, 0, 9, 3, 3);
  m.GetBlock(0, 0, 9, 3, table);
  ASSERT_TRUE(failures.empty());
  Page().fill(0);

  // GetBlock into a table that cannot hold the image: the table is left alone.
  std::vector<uint8_t> small(table.size() - 1, 0x77);
  m.GetBlock(0, 0, 9, 3, small);
  m.GetBlock(0, 0, 0, 0, small, small.size() - 4);
  m.GetBlock(0, 0, 0, 0, small, small.size() + 10);
  EXPECT_EQ(failures.size(), 3u);
  EXPECT_EQ(small, std::vector<uint8_t>(small.size(), 0x77));

  failures.clear();
  std::vector<uint8_t> truncated(table.begin(), table.end() - 1);
  m.PutBlock(0, 0, truncated, 0, PutMode::Replace);                   // last row cut short
  m.PutBlock(0, 0, table, table.size() - 3, PutMode::Replace);        // header cut short
  m.PutBlock(0, 0, table, table.size() + 5, PutMode::Replace);        // offset past the end
  m.PutBlock(0, 0, std::span<const uint8_t>{}, 0, PutMode::Replace);  // empty table
  EXPECT_EQ(failures.size(), 4u);
  EXPECT_EQ(At(0, 0), 0);
}

TEST_F(BlockImageTest, BlocksComeFromAndGoToTheDrawnPage) {
  std::vector<uint8_t> table(100);
  m.SetScreenPages(3, 0);
  m.FillBox(0, 0, 4, 4, 11);
  m.GetBlock(0, 0, 4, 4, table);
  m.SetScreenPages(5, 0);
  m.PutBlock(10, 10, table, 0, PutMode::Replace);
  EXPECT_EQ(m.graphicsPage(5)[10 * kWidth + 10], 11);
  EXPECT_EQ(m.graphicsPage(0)[10 * kWidth + 10], 0);
}

}  // namespace
