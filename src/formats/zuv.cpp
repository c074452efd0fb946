/*
 * Converts between the Canvas, one byte a pixel, and picture files holding four bit planes inside
 * a memory image. Encode writes a full-size image into a zeroed payload and wraps it. Decode
 * checks the container, then the image's size against the screen and the payload, and only then
 * reads pixels, which lets its loops index the rows without further tests.
 */
#include "formats/zuv.h"

#include <algorithm>
#include <optional>

#include "formats/block_image.h"
#include "formats/memory_image.h"

namespace formats::zuv {

namespace {

namespace bi = block_image;

// Where the program draws a loaded picture, and the screen it must fit on.
constexpr int kDrawnLeft = 120, kDrawnTop = 10, kScreenWidth = 320, kScreenHeight = 200;

}  // namespace

bool HoldsWholeImage(std::span<const uint8_t> payload) {
  return bi::HoldsWholeImage(payload, 0);
}

std::vector<uint8_t> Encode(const Canvas& canvas) {
  // The image takes 4 + 151 * 4 * 10 = 6,044 bytes; the remaining 1,949 stay zero.
  std::vector<uint8_t> payload(kPayloadBytes, 0);
  const bi::Size size{kCanvasWidth, kCanvasHeight};
  bi::Begin(payload, 0, size);
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) bi::SetPixelAt(payload, 0, size, x, y, canvas.at(x, y));
  }
  return memory_image::Encode(payload);
}

Decoded Decode(std::span<const uint8_t> file) {
  Decoded out;
  const memory_image::Parsed parsed = memory_image::Check(file, kLoadRoom);
  if (parsed.error != Error::None) {
    out.error = parsed.error;
    return out;
  }
  const std::span<const uint8_t> payload = memory_image::Payload(file, parsed);
  const std::optional<bi::Size> size = bi::ReadSize(payload, 0);
  // An empty size optional must be ruled out before it is read. From (120, 10) the largest image
  // that passes is 200 x 190.
  if (!size || size->width < 1 || size->height < 1 || kDrawnLeft + size->width > kScreenWidth ||
      kDrawnTop + size->height > kScreenHeight ||
      bi::ByteSize(size->width, size->height) > payload.size()) {
    out.error = Error::NoCanvasImage;
    return out;
  }
  // Eight pixels at a time: one byte of each of the four planes.
  const size_t slice = bi::SliceBytes(size->width);
  // Only the overlap with the Canvas is copied; pixels outside a smaller image keep the 0 they
  // were initialised with.
  const int width = std::min(size->width, kCanvasWidth);
  for (int y = 0; y < std::min(size->height, kCanvasHeight); ++y) {
    // Rows are spaced by the image's own slice, not the Canvas's: an 81-pixel image has 11-byte
    // slices, so row 2 starts at 4 + 2 * 44 = 92.
    const uint8_t* row = payload.data() + bi::kHeaderBytes + static_cast<size_t>(y) * 4 * slice;
    for (int x0 = 0; x0 < width; x0 += 8) {
      const size_t byte = static_cast<size_t>(x0 / 8);
      const uint8_t p0 = row[byte], p1 = row[slice + byte], p2 = row[2 * slice + byte],
                    p3 = row[3 * slice + byte];
      for (int x = x0; x < std::min(x0 + 8, width); ++x) {
        // The leftmost pixel is the top bit: x0 reads bit 7, x0 + 7 bit 0. Bits 1, 0, 1, 0 from
        // planes 0 to 3 make colour 5.
        const int bit = 7 - (x - x0);
        out.canvas.at(x, y) = static_cast<uint8_t>(((p0 >> bit) & 1) | ((p1 >> bit) & 1) << 1 |
                                                   ((p2 >> bit) & 1) << 2 | ((p3 >> bit) & 1) << 3);
      }
    }
  }
  return out;
}

}  // namespace formats::zuv
