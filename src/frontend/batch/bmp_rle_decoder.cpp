#include "frontend/batch/bmp_rle_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "frontend/batch/arguments.h"
#include "frontend/batch/asked_to_end.h"

namespace frontend::batch {

namespace {

uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

unsigned Le16(std::span<const uint8_t> b, size_t at) {
  return b[at] | static_cast<unsigned>(b[at + 1]) << 8;
}

[[noreturn]] void RefuseDamaged(const std::string& file, const std::string& why) {
  throw BatchError(file + " is a damaged BMP: " + why);
}

}  // namespace

std::optional<RleBmp> FindRleBmp(std::span<const uint8_t> b, const std::string& file) {
  // The file header, then an info header of at least 40 bytes: the old
  // 12-byte one has no compression field.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const uint32_t header = Le32(b, 14);
  if (header < 40) return std::nullopt;
  const uint32_t compression = Le32(b, 30);
  if (compression != 1 && compression != 2) return std::nullopt;
  RleBmp bmp;
  bmp.bits = static_cast<int>(Le16(b, 28));
  const int wanted = compression == 1 ? 8 : 4;
  if (bmp.bits != wanted) {
    RefuseDamaged(file, "its runs are of " + std::to_string(wanted) + "-bit pixels, not " +
                            std::to_string(bmp.bits) + "-bit ones");
  }
  const auto width = static_cast<int32_t>(Le32(b, 18));
  const auto height = static_cast<int32_t>(Le32(b, 22));
  if (width <= 0 || height == 0 || height == INT32_MIN) {
    RefuseDamaged(file, "it declares no pixels");
  }
  bmp.width = width;
  bmp.height = height < 0 ? -height : height;
  bmp.top_down = height < 0;
  bmp.palette = 14 + static_cast<size_t>(header);
  bmp.data = Le32(b, 10);
  const uint32_t used = Le32(b, 46);
  const int most = 1 << bmp.bits;
  bmp.colours = used == 0 || used > static_cast<uint32_t>(most) ? most : static_cast<int>(used);
  // A table cut off by the pixels (or by the end of the file) holds what fits.
  const size_t end = std::min<size_t>(bmp.data, b.size());
  const size_t room = end > bmp.palette ? (end - bmp.palette) / 4 : 0;
  bmp.colours = static_cast<int>(std::min<size_t>(static_cast<size_t>(bmp.colours), room));
  return bmp;
}

void DecodeRleBmp(std::span<const uint8_t> b, const RleBmp& bmp, uint8_t* rgba,
                  const std::string& file) {
  const auto w = static_cast<size_t>(bmp.width), h = static_cast<size_t>(bmp.height);
  std::memset(rgba, 0, w * h * 4);
  // Colours past the table are black, as the format leaves them undefined.
  std::array<std::array<uint8_t, 4>, 256> colour{};
  for (auto& c : colour) c = {0, 0, 0, 255};
  for (int i = 0; i < bmp.colours; ++i) {
    const size_t at = bmp.palette + static_cast<size_t>(i) * 4;
    colour[static_cast<size_t>(i)] = {b[at + 2], b[at + 1], b[at], 255};
  }
  // The runs go from the bottom row up unless the height says otherwise.
  size_t x = 0, y = 0;
  auto put = [&](unsigned index) {
    if (x < w && y < h) {
      const size_t row = bmp.top_down ? y : h - 1 - y;
      std::memcpy(rgba + (row * w + x) * 4, colour[index].data(), 4);
    }
    ++x;
  };
  // Data that stops once every pixel is drawn wants only its end marker.
  auto cut_short = [&] {
    if (y + 1 < h || (y + 1 == h && x < w)) throw BatchError(file + " is cut short");
  };
  size_t at = bmp.data;
  const bool four = bmp.bits == 4;
  while (y < h) {
    if (at + 2 > b.size()) {
      cut_short();
      return;
    }
    const unsigned count = b[at], value = b[at + 1];
    at += 2;
    if (count > 0) {
      // A run: one index, or for 4-bit pixels two taken in turn. Only what
      // lies on the line is drawn; the rest only moves along.
      const size_t drawn = x < w ? std::min<size_t>(count, w - x) : 0;
      for (size_t i = 0; i < drawn; ++i) put(four ? (i % 2 ? value & 15 : value >> 4) : value);
      x += count - drawn;
      continue;
    }
    if (value == 0) {  // end of the line
      x = 0;
      ++y;
      if (y % 64 == 0) ThrowIfAskedToEnd();
    } else if (value == 1) {  // end of the picture
      return;
    } else if (value == 2) {  // a jump right and up
      if (at + 2 > b.size()) {
        cut_short();
        return;
      }
      x += b[at];
      y += b[at + 1];
      at += 2;
    } else {  // `value` pixels as they are, padded to a whole word
      const size_t bytes = four ? (value + 1) / 2 : value;
      if (at + bytes > b.size()) {
        cut_short();
        return;
      }
      for (unsigned i = 0; i < value; ++i) {
        const uint8_t byte = b[at + (four ? i / 2 : i)];
        put(four ? (i % 2 ? byte & 15 : byte >> 4) : byte);
      }
      at += bytes + bytes % 2;
    }
  }
}

}  // namespace frontend::batch
