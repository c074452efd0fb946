// The cell a pixel pair becomes, and the block move's refusal of blocks that
// would reach outside the text layer or the block buffer.
#include <gtest/gtest.h>

#include <memory>

#include "core/state.h"
#include "text/text_manager.h"
#include "text/zoom_into_text.h"

namespace {

// Pins down which text cell two stacked pixels become, and when a block move may touch the text
// layer. The move tests share a fixture that fills the layer with recognisable cells and puts a
// sentinel in the block buffer. They compare the layer with a copy taken before the move: a
// refused block must change nothing, and the largest block must arrive complete.
TEST(PixelPairCell, TheLargerColourIsTheForeground) {
  struct Case {
    int upper, lower;
    core::TextCell cell;
  };
  // The background has one digit and stays below 8, so when two different colours are both 8 or
  // more, the upper is the foreground and the lower loses 8: 9 over 12 gives 09 and 4. Equal
  // colours need no half block: 9 twice is character 219, 3 twice a blank on background 3.
  const Case cases[] = {
      {12, 9, {'1', '2', '1', 223}},  // both bright: the lower one darkened behind
      {9, 12, {'0', '9', '4', 223}},  // both bright, the upper smaller
      {15, 8, {'1', '5', '0', 223}}, {9, 3, {'0', '9', '3', 223}},  // upper larger
      {2, 5, {'0', '5', '2', 220}},                                 // lower larger
      {4, 12, {'1', '2', '4', 220}},                                // lower bright
      {9, 9, {'0', '9', '0', 219}},  {15, 15, {'1', '5', '0', 219}},
      {3, 3, {'0', '8', '3', ' '}},  {0, 0, {'0', '8', '0', ' '}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::PixelPairCell(c.upper, c.lower), c.cell) << c.upper << " over " << c.lower;
  }
}

// Only row modulo 8 is stored, so rows 8 apart look alike. Row 61 carries '5' and row 1 carries
// '1', which keeps a 60-row move visible.
core::TextCell Marked(int col, int row) {
  return {'0', '1', static_cast<uint8_t>('0' + row % 8), static_cast<uint8_t>(col)};
}

class MoveTextBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int r = 1; r <= 76; ++r) {
      for (int c = 1; c <= 78; ++c) s->document.TextLayer.at(c, r) = Marked(c, r);
    }
    s->session.TextBlockBuffer[0][0] = {9, 9, 9, 9};
  }
  std::unique_ptr<core::State> s = std::make_unique<core::State>();
};

TEST_F(MoveTextBlockTest, BlocksReachingOutsideChangeNothing) {
  const struct {
    const char* name;
    text::TextBlock block;
    int destLeft, destTop;
  } cases[] = {
      {"left of column 1", {0, 1, 5, 5}, 1, 1},
      {"right of column 78", {70, 1, 79, 5}, 1, 1},
      {"above row 1", {1, 0, 5, 5}, 1, 1},
      {"below row 76", {1, 70, 5, 77}, 1, 1},
      {"17 rows: higher than the buffer", {1, 1, 5, 17}, 1, 20},
      {"upside down", {1, 5, 5, 1}, 1, 1},
      {"destination past column 78", {1, 1, 10, 5}, 70, 1},
      {"destination past row 76", {1, 1, 10, 5}, 1, 73},
      {"destination at column 0", {1, 1, 10, 5}, 0, 1},
  };
  const auto before = std::make_unique<core::TextLayer>(s->document.TextLayer);
  for (const auto& c : cases) {
    text::MoveTextBlock(*s, c.block, c.destLeft, c.destTop, true);
    EXPECT_TRUE(s->document.TextLayer.cells == before->cells) << c.name;
  }
  EXPECT_EQ(s->session.TextBlockBuffer[0][0], (core::TextCell{9, 9, 9, 9}));
}

TEST_F(MoveTextBlockTest, TheLargestBlockFitsExactly) {
  const auto before = std::make_unique<core::TextLayer>(s->document.TextLayer);
  // Rows 61 to 76 are 16 rows, the most a move accepts, and land on rows 1 to 16, so row 17 must
  // keep its cells while the source rows are emptied.
  text::MoveTextBlock(*s, {1, 61, 78, 76}, 1, 1, true);
  for (int c = 1; c <= 78; ++c) {
    EXPECT_EQ(s->document.TextLayer.at(c, 1), before->at(c, 61));
    EXPECT_EQ(s->document.TextLayer.at(c, 16), before->at(c, 76));
    EXPECT_TRUE(s->document.TextLayer.IsEmpty(c, 61));
    EXPECT_TRUE(s->document.TextLayer.IsEmpty(c, 76));
    EXPECT_EQ(s->document.TextLayer.at(c, 17), before->at(c, 17));
  }
  EXPECT_EQ(s->session.TextBlockBuffer[0][0], (core::TextCell{9, 9, 9, 9}))
      << "buffer row 0 is unused";
}

}  // namespace
