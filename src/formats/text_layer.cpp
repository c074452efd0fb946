/*
 * Converts a text cell between numbers and its four stored bytes. Encoding clamps what the digits
 * cannot hold, while decoding accepts damaged digits and passes the character through untouched.
 */
#include "formats/text_layer.h"

#include <algorithm>

namespace formats {

namespace {

bool IsDigit(uint8_t b) {
  return b >= '0' && b <= '9';
}

// Stops at the first byte that is no digit: " 7" gives 7, "3x" gives 3, two zero bytes give 0.
int LeadingNumber(const uint8_t* bytes, int count) {
  int i = 0;
  while (i < count && bytes[i] == ' ') ++i;
  int value = 0;
  for (; i < count && IsDigit(bytes[i]); ++i) value = value * 10 + (bytes[i] - '0');
  return value;
}

}  // namespace

TextCell EncodeCell(int fore, int back, uint8_t ch) {
  fore = std::clamp(fore, 0, 99);
  back = std::clamp(back, 0, 9);
  return {static_cast<uint8_t>('0' + fore / 10), static_cast<uint8_t>('0' + fore % 10),
          static_cast<uint8_t>('0' + back), ch};
}

CellParts DecodeCell(const TextCell& cell) {
  return {LeadingNumber(cell.data(), 2), LeadingNumber(cell.data() + 2, 1), cell[3]};
}

}  // namespace formats
