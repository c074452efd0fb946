// Run-length packed BMPs (RLE8 and RLE4), which the general decoder does not
// read: ImageMagick and older Windows programs write palette BMPs this way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace frontend::batch {

struct RleBmp {
  int width = 0, height = 0;
  bool top_down = false;  // rows stored top first (a negative height)
  int bits = 8;           // 8 for RLE8, 4 for RLE4
  size_t palette = 0;     // where the colour table starts
  int colours = 0;        // entries in it
  size_t data = 0;        // where the runs start
};

// The layout of a BMP whose pixels are run-length packed, or nothing for any
// other file. Refuses a header that contradicts itself.
std::optional<RleBmp> FindRleBmp(std::span<const uint8_t> bytes, const std::string& file);

// Unpacks the runs into `rgba` (width x height x 4 bytes, top row first).
// Pixels the runs skip over (a line ended early, a jump, an early end) are
// transparent. Refuses data that ends before the picture does.
void DecodeRleBmp(std::span<const uint8_t> bytes, const RleBmp& bmp, uint8_t* rgba,
                  const std::string& file);

}  // namespace frontend::batch
