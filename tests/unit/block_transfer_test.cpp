// GetBlock and PutBlock move eight to sixty-four pixels at a time; a straightforward
// pixel-by-pixel reference says what they must give, for random rectangles, modes
// and page contents, with every set of instructions this processor runs.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/block_image.h"
#include "platform/block_pack.h"
#include "platform/machine.h"

namespace {

namespace bi = platform::block_image;
using platform::PutMode;

// The image of the rectangle, one pixel at a time.
std::vector<uint8_t> ReferenceImage(const platform::GraphicsPage& page, int l, int t, int r,
                                    int b) {
  const bi::Size size{r - l + 1, b - t + 1};
  std::vector<uint8_t> image(bi::ByteSize(size.width, size.height));
  bi::Begin(image, 0, size);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      bi::SetPixelAt(image, 0, size, x, y, page[(t + y) * platform::kWidth + l + x]);
    }
  }
  return image;
}

// What putting the image at (x, y) does to the page, one pixel at a time.
void ReferencePut(platform::GraphicsPage& page, const std::vector<uint8_t>& image, int x, int y,
                  PutMode mode) {
  const bi::Size size = *bi::ReadSize(image, 0);
  for (int row = 0; row < size.height; ++row) {
    for (int col = 0; col < size.width; ++col) {
      const int c = bi::PixelAt(image, 0, size, col, row);
      uint8_t& d = page[(y + row) * platform::kWidth + x + col];
      d = static_cast<uint8_t>(mode == PutMode::Replace   ? c
                               : mode == PutMode::Inverse ? 15 - c
                                                          : (d ^ c));
    }
  }
}

class BlockTransfer : public ::testing::TestWithParam<platform::block_pack::Lanes> {};

TEST_P(BlockTransfer, MatchesThePixelByPixelReference) {
  namespace bp = platform::block_pack;
  const bp::Lanes lanes = GetParam();
  if (!bp::Runs(lanes)) GTEST_SKIP() << "not on this processor";
  platform::NullHost host;
  platform::Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  std::mt19937 random(20261220);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    platform::GraphicsPage& page = m.graphicsPage(0);
    for (uint8_t& p : page) p = static_cast<uint8_t>(below(16));
    // Rectangles anywhere, the bottom-right corner of the page included, mostly
    // narrow but some as wide as the page; the table ends with the image or has
    // room after it.
    const int l = below(platform::kWidth), t = below(platform::kHeight);
    const int r = std::min(platform::kWidth - 1, l + below(trial % 4 == 0 ? 320 : 90));
    const int b = std::min(platform::kHeight - 1, t + below(40));
    const bi::Size size{r - l + 1, b - t + 1};
    const size_t room = trial % 2 == 0 ? 0 : 13;

    std::vector<uint8_t> table(3 + bi::ByteSize(size.width, size.height) + room, 0xAA);
    const std::vector<uint8_t> after(room, 0xAA);
    bi::WriteHeader(table, 3, size);
    bp::Pack(lanes, {&page[t * platform::kWidth + l], platform::kWidth, page.data() + page.size()},
             size.width, size.height, table.data() + 3 + bi::kHeaderBytes);
    const std::vector<uint8_t> want = ReferenceImage(page, l, t, r, b);
    ASSERT_EQ(std::vector<uint8_t>(table.begin() + 3, table.end() - room), want);
    ASSERT_EQ(std::vector<uint8_t>(table.end() - room, table.end()), after);

    const auto mode = static_cast<PutMode>(below(3));
    const int x = below(platform::kWidth - size.width + 1);
    const int y = below(platform::kHeight - size.height + 1);
    platform::GraphicsPage expected = page;
    ReferencePut(expected, want, x, y, mode);
    bp::Unpack(lanes, mode, {table.data() + 3 + bi::kHeaderBytes, table.data() + table.size()},
               {&page[y * platform::kWidth + x], platform::kWidth, page.data() + page.size()},
               size.width, size.height);
    ASSERT_EQ(page, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLanes, BlockTransfer,
                         ::testing::Values(platform::block_pack::Lanes::Portable,
                                           platform::block_pack::Lanes::Avx2));

// The machine's own calls take the widest set and keep to the table they are given.
TEST(BlockTransferOnTheMachine, MatchesThePixelByPixelReference) {
  platform::NullHost host;
  platform::Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  std::mt19937 random(20261221);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int trial = 0; trial < 100; ++trial) {
    SCOPED_TRACE(trial);
    platform::GraphicsPage& page = m.graphicsPage(0);
    for (uint8_t& p : page) p = static_cast<uint8_t>(below(16));
    const int l = below(platform::kWidth), t = below(platform::kHeight);
    const int r = std::min(platform::kWidth - 1, l + below(200));
    const int b = std::min(platform::kHeight - 1, t + below(40));
    std::vector<uint8_t> table(bi::ByteSize(r - l + 1, b - t + 1) + 3, 0xAA);
    m.GetBlock(l, t, r, b, table, 3);
    const std::vector<uint8_t> want = ReferenceImage(page, l, t, r, b);
    ASSERT_EQ(std::vector<uint8_t>(table.begin() + 3, table.end()), want);

    const auto mode = static_cast<PutMode>(below(3));
    const int x = below(platform::kWidth - (r - l + 1) + 1);
    const int y = below(platform::kHeight - (b - t + 1) + 1);
    platform::GraphicsPage expected = page;
    ReferencePut(expected, want, x, y, mode);
    m.PutBlock(x, y, table, 3, mode);
    ASSERT_EQ(m.graphicsPage(0), expected);
  }
}

}  // namespace
