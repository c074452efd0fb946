/*
 * Reads and writes images held in a byte table, each a header with width and height, low byte
 * first, then its rows. A row is four slices, one per bit plane, and a pixel's colour is gathered
 * from the same bit of each. Only ReadSize checks the table's length, and only for the header; the
 * other functions need an offset, size and coordinates that fit.
 */
#include "formats/block_image.h"

namespace formats::block_image {

std::optional<Size> ReadSize(std::span<const uint8_t> table, size_t offset) {
  // The offset is tested first because the unsigned subtraction would wrap round for one past the
  // end.
  if (offset > table.size() || table.size() - offset < kHeaderBytes) return std::nullopt;
  Size s;
  s.width = table[offset] | (table[offset + 1] << 8);
  s.height = table[offset + 2] | (table[offset + 3] << 8);
  return s;
}

int PixelAt(std::span<const uint8_t> table, size_t offset, Size size, int x, int y) {
  size_t slice = SliceBytes(size.width);
  size_t row = offset + kHeaderBytes + static_cast<size_t>(y) * 4 * slice;
  size_t byte = static_cast<size_t>(x / 8);
  // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
  int bit = 7 - (x % 8);
  int colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    if ((table[row + plane * slice + byte] >> bit) & 1) colour |= 1 << plane;
  }
  return colour;
}

void WriteHeader(std::span<uint8_t> table, size_t offset, Size size) {
  table[offset] = static_cast<uint8_t>(size.width & 0xFF);
  table[offset + 1] = static_cast<uint8_t>(size.width >> 8);
  table[offset + 2] = static_cast<uint8_t>(size.height & 0xFF);
  table[offset + 3] = static_cast<uint8_t>(size.height >> 8);
}

void Begin(std::span<uint8_t> table, size_t offset, Size size) {
  WriteHeader(table, offset, size);
  size_t n = ByteSize(size.width, size.height) - kHeaderBytes;
  for (size_t i = 0; i < n; ++i) table[offset + kHeaderBytes + i] = 0;
}

void SetPixelAt(std::span<uint8_t> table, size_t offset, Size size, int x, int y, int colour) {
  size_t slice = SliceBytes(size.width);
  size_t row = offset + kHeaderBytes + static_cast<size_t>(y) * 4 * slice;
  size_t byte = static_cast<size_t>(x / 8);
  uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
  for (int plane = 0; plane < 4; ++plane) {
    uint8_t& b = table[row + plane * slice + byte];
    if ((colour >> plane) & 1) {
      b |= mask;
    } else {
      // Planes the colour lacks are cleared too; otherwise writing 4 over 3 would leave 7.
      b &= static_cast<uint8_t>(~mask);
    }
  }
}

}  // namespace formats::block_image
