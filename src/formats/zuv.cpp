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
  if (!size || size->width < 1 || size->height < 1 || kDrawnLeft + size->width > kScreenWidth ||
      kDrawnTop + size->height > kScreenHeight ||
      bi::ByteSize(size->width, size->height) > payload.size()) {
    out.error = Error::NoCanvasImage;
    return out;
  }
  for (int y = 0; y < std::min(size->height, kCanvasHeight); ++y) {
    for (int x = 0; x < std::min(size->width, kCanvasWidth); ++x) {
      out.canvas.at(x, y) = static_cast<uint8_t>(bi::PixelAt(payload, 0, *size, x, y));
    }
  }
  return out;
}

}  // namespace formats::zuv
