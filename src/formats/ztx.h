// .ZTX text layer files (and BAKUP.ZTX): a memory image whose payload is the
// text layer's rows 1..75, row by row, columns 1..78, four bytes a cell:
// foreground "00".."31" (16..31 blinking), background "0".."7", character; four
// zero bytes are an empty cell. Rows 0 and 76 never reach a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.h"

namespace formats::ztx {

inline constexpr int kColumns = 78;
inline constexpr int kRows = 75;
inline constexpr size_t kCellBytes = 4;
inline constexpr size_t kPayloadBytes = kRows * kColumns * kCellBytes;  // 23,400

// `cells` must be exactly the rows' bytes (kPayloadBytes).
std::vector<uint8_t> Encode(std::span<const uint8_t> cells);

struct Decoded {
  Error error = Error::None;
  std::span<const uint8_t> cells;  // the declared payload, inside the file's bytes
  // Where a cell that is neither empty nor coloured stands (BadTextCell).
  int column = 0, row = 0;
};

// A whole file, every stored cell checked. A payload shorter than the rows
// leaves the rows after it as they were.
Decoded Decode(std::span<const uint8_t> file);

}  // namespace formats::ztx
