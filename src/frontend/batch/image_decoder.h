// Decoding of the image files import reads (PNG, JPEG, GIF, BMP, TGA) into
// plain RGBA pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace frontend::batch {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, row by row
};

// Decodes an image file's bytes. Refuses what is no image and an image larger
// than kMaxImageSide on a side or kMaxImagePixels in all, from its header,
// before anything is decoded.
inline constexpr int kMaxImageSide = 16384;
inline constexpr long long kMaxImagePixels = 1LL << 25;
RgbaImage DecodeImage(std::span<const uint8_t> bytes, const std::string& file);

}  // namespace frontend::batch
