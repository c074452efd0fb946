// BlockImage: the planar image of a screen rectangle, as GetBlock writes it and
// PutBlock reads it.
//   offset 0  width w (16-bit little-endian)
//   offset 2  height h (16-bit little-endian)
//   offset 4  h rows, top first; each row is four plane slices (plane 0..3) of
//             ceil(w / 8) bytes, leftmost pixel in the most significant bit.
// A pixel's colour is plane0 + 2*plane1 + 4*plane2 + 8*plane3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace formats::block_image {

inline constexpr size_t kHeaderBytes = 4;

inline constexpr size_t SliceBytes(int width) {
  return static_cast<size_t>((width + 7) / 8);
}
inline constexpr size_t ByteSize(int width, int height) {
  return kHeaderBytes + static_cast<size_t>(height) * 4 * SliceBytes(width);
}

struct Size {
  int width = 0;
  int height = 0;
};

// Reads the header at `offset`; nothing when the table is too short for it.
std::optional<Size> ReadSize(std::span<const uint8_t> table, size_t offset);

// Whether a whole image (header and every row) stands in the table at `offset`.
inline bool HoldsWholeImage(std::span<const uint8_t> table, size_t offset) {
  std::optional<Size> size = ReadSize(table, offset);
  return size && table.size() - offset >= ByteSize(size->width, size->height);
}

// Colour of pixel (x, y) of the image at `offset` (the caller checks bounds).
int PixelAt(std::span<const uint8_t> table, size_t offset, Size size, int x, int y);

// Writes the header of a w x h image at `offset`.
void WriteHeader(std::span<uint8_t> table, size_t offset, Size size);
// Writes the header and zeroes the rows of a w x h image at `offset`; the caller
// checks that ByteSize fits.
void Begin(std::span<uint8_t> table, size_t offset, Size size);
void SetPixelAt(std::span<uint8_t> table, size_t offset, Size size, int x, int y, int colour);

}  // namespace formats::block_image
