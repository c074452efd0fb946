// .ZUV picture files (and BAKUP.ZUV): a memory image whose payload starts with
// the BlockImage of the Canvas, drawn at screen (120, 10) when loaded.
//   a save     7,993 payload bytes: the 79 x 151 Canvas image (6,044 bytes) and
//              whatever the picture buffer held after it
//   a backup   8,035 payload bytes: an 81 x 151 image, the Canvas with the gap
//              and the frame column right of it, then the buffer's bytes
// A load accepts any image that fits on the screen where pictures are drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.h"

namespace formats::zuv {

inline constexpr int kCanvasWidth = 79;
inline constexpr int kCanvasHeight = 151;
inline constexpr size_t kPayloadBytes = 7993;
inline constexpr int kBackupWidth = kCanvasWidth + 2;
inline constexpr size_t kBackupPayloadBytes = 8035;
// The room a load may fill: the program's picture buffer.
inline constexpr size_t kLoadRoom = 40004;

// The Canvas as colour numbers 0..15, row by row.
struct Canvas {
  std::array<uint8_t, kCanvasWidth * kCanvasHeight> pixels{};
  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * kCanvasWidth + x]; }
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * kCanvasWidth + x]; }
};

// Whether a payload holds the whole image it declares; a shorter one would be
// drawn from whatever the buffer held last.
bool HoldsWholeImage(std::span<const uint8_t> payload);

// Exactly the bytes the program's own save writes for this Canvas (the buffer
// after the image zero, as after a fresh start).
std::vector<uint8_t> Encode(const Canvas& canvas);

struct Decoded {
  Error error = Error::None;
  Canvas canvas;
};

// A whole file: what lies right of the Canvas is left out, and Canvas pixels the
// image does not cover are 0.
Decoded Decode(std::span<const uint8_t> file);

}  // namespace formats::zuv
