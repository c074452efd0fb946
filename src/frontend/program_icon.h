// The program's icon, drawn from one of its start-up pictures: the square around
// what the picture draws, scaled to a side of the icon's size, in the 16 colours.
// The desktop icons are written from it at build time, and the window shows it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/block_image.h"
#include "formats/memory_image.h"
#include "formats/pic.h"

namespace frontend {

// Colour numbers 0..15, row by row; 0, the picture's black ground, is see-through.
struct ProgramIcon {
  int side = 0;
  std::vector<uint8_t> pixels;
};

// From the bytes of a .PIC file; nothing when the file holds no whole image or its
// image draws nothing on the black.
inline std::optional<ProgramIcon> DrawProgramIcon(std::span<const uint8_t> file, int side) {
  namespace bi = formats::block_image;
  namespace mi = formats::memory_image;
  if (side <= 0) return std::nullopt;
  const mi::Parsed parsed = mi::Check(file, mi::kMaxPayload);
  if (parsed.error != formats::Error::None) return std::nullopt;
  const std::span<const uint8_t> declared = mi::Payload(file, parsed);
  std::vector<uint8_t> payload(declared.begin(), declared.end());
  if (!formats::pic::HoldsWholeImage(payload)) return std::nullopt;
  formats::pic::ExchangeWords(payload);
  const std::optional<bi::Size> size = bi::ReadSize(payload, formats::pic::kImageAt);
  if (!size) return std::nullopt;
  auto pixel = [&](int x, int y) {
    return bi::PixelAt(payload, formats::pic::kImageAt, *size, x, y);
  };

  // What the picture draws: everything that is not the black background.
  int left = size->width, top = size->height, right = -1, bottom = -1;
  for (int y = 0; y < size->height; ++y) {
    for (int x = 0; x < size->width; ++x) {
      if (pixel(x, y) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  const int span = std::max(right - left, bottom - top) + 1;
  const int x0 = (left + right + 1 - span) / 2, y0 = (top + bottom + 1 - span) / 2;

  ProgramIcon icon{side, std::vector<uint8_t>(static_cast<size_t>(side) * side)};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int px = x0 + x * span / side, py = y0 + y * span / side;
      const bool inside = px >= 0 && py >= 0 && px < size->width && py < size->height;
      icon.pixels[static_cast<size_t>(y) * side + x] =
          static_cast<uint8_t>(inside ? pixel(px, py) : 0);
    }
  }
  return icon;
}

}  // namespace frontend
