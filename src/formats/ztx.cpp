/*
 * Wraps the text layer's rows in a memory image and reads them back with every stored cell
 * checked. Decode lets the container check run first, then walks the payload and stops at the
 * first bad cell, reporting its place. The cells it returns are a view into the file's bytes, so
 * those must outlive the result.
 */
#include "formats/ztx.h"

#include <algorithm>
#include <array>

#include "formats/memory_image.h"

namespace formats::ztx {

namespace {

bool IsColouredCell(std::span<const uint8_t> cell) {
  auto digit = [](uint8_t b) { return b >= '0' && b <= '9'; };
  if (!digit(cell[0]) || !digit(cell[1]) || !digit(cell[2])) return false;
  const int fore = (cell[0] - '0') * 10 + (cell[1] - '0');
  // Both bounds matter: two digits could reach 99 and one digit 9, beyond the colours a cell may
  // have.
  return fore <= 31 && cell[2] <= '7';
}

bool IsEmptyCell(std::span<const uint8_t> cell) {
  return cell[0] == 0 && cell[1] == 0 && cell[2] == 0 && cell[3] == 0;
}

}  // namespace

std::vector<uint8_t> Encode(std::span<const uint8_t> cells) {
  return memory_image::Encode(cells);
}

Decoded Decode(std::span<const uint8_t> file) {
  Decoded out;
  const memory_image::Parsed parsed = memory_image::Check(file, kPayloadBytes);
  if (parsed.error != Error::None) {
    out.error = parsed.error;
    return out;
  }
  out.cells = memory_image::Payload(file, parsed);
  for (size_t at = 0; at < out.cells.size(); at += kCellBytes) {
    // A payload that ends inside a cell leaves the rest of it empty.
    std::array<uint8_t, kCellBytes> cell{};
    std::copy_n(out.cells.begin() + static_cast<std::ptrdiff_t>(at),
                std::min(kCellBytes, out.cells.size() - at), cell.begin());
    // A cut cell is judged with its zero filling, so a lone "07" at the end is refused for want of
    // a background digit.
    if (IsEmptyCell(cell) || IsColouredCell(cell)) continue;
    const size_t index = at / kCellBytes;
    out.error = Error::BadTextCell;
    // Rows and columns count from 1: cell index 80 is 80 / 78 + 1 = row 2, 80 % 78 + 1 = column 3.
    out.row = static_cast<int>(index / kColumns) + 1;
    out.column = static_cast<int>(index % kColumns) + 1;
    return out;
  }
  return out;
}

}  // namespace formats::ztx
