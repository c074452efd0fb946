// GetBlock and PutBlock move eight or sixteen pixels at a time; a straightforward
// pixel-by-pixel reference says what they must give, for random rectangles, modes
// and page contents.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/block_image.h"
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

TEST(BlockTransfer, MatchesThePixelByPixelReference) {
  platform::NullHost host;
  platform::Machine m(host);
  m.SetGraphicsMode(platform::ScreenMode::Graphics);
  std::mt19937 random(20261220);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    platform::GraphicsPage& page = m.graphicsPage(0);
    for (uint8_t& p : page) p = static_cast<uint8_t>(below(16));
    // Rectangles anywhere, the bottom-right corner of the page included.
    const int l = below(platform::kWidth), t = below(platform::kHeight);
    const int r = std::min(platform::kWidth - 1, l + below(90));
    const int b = std::min(platform::kHeight - 1, t + below(40));

    std::vector<uint8_t> table(bi::ByteSize(r - l + 1, b - t + 1) + 3, 0xAA);
    m.GetBlock(l, t, r, b, table, 3);
    const std::vector<uint8_t> want = ReferenceImage(page, l, t, r, b);
    ASSERT_EQ(std::vector<uint8_t>(table.begin() + 3, table.end()), want);

    const auto mode = static_cast<PutMode>(below(3));
    const bi::Size size{r - l + 1, b - t + 1};
    const int x = below(platform::kWidth - size.width + 1);
    const int y = below(platform::kHeight - size.height + 1);
    platform::GraphicsPage expected = page;
    ReferencePut(expected, want, x, y, mode);
    m.PutBlock(x, y, table, 3, mode);
    ASSERT_EQ(m.graphicsPage(0), expected);
  }
}

}  // namespace
