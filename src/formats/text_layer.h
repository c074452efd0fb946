// The text layer: cells over the picture, columns 1..78 by rows 0..76, each a
// four-byte TextCell (foreground "00".."31", background "0".."7", character).
// Row 0 is never part of the picture; cell (1, 0) stays empty and is the
// reference the empty test compares against.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "formats/ztx.h"

namespace formats {

using TextCell = std::array<uint8_t, 4>;

inline constexpr int kLayerCols = ztx::kColumns;
inline constexpr int kLayerRows = 77;  // rows 0..76
// Rows 1..75 as stored in a .ZTX file.
inline constexpr size_t kZtxBytes = ztx::kPayloadBytes;

struct TextLayer {
  // cells[row][column - 1]: rows 1..75 are then contiguous in file order.
  std::array<std::array<TextCell, kLayerCols>, kLayerRows> cells{};

  TextCell& at(int col, int row) { return cells[row][col - 1]; }
  const TextCell& at(int col, int row) const { return cells[row][col - 1]; }
  bool IsEmpty(int col, int row) const { return at(col, row) == at(1, 0); }
  void MakeEmpty(int col, int row) { at(col, row) = at(1, 0); }
  void Clear() { cells = {}; }

  // Rows 1..75 in .ZTX file order.
  std::span<uint8_t> ZtxBytes() { return {cells[1][0].data(), kZtxBytes}; }
  std::span<const uint8_t> ZtxBytes() const { return {cells[1][0].data(), kZtxBytes}; }
};

static_assert(sizeof(TextLayer) == kLayerRows * kLayerCols * 4, "cells must be packed");

// A filled cell taken apart: foreground 0..31 (16..31 blinking), background 0..7.
struct CellParts {
  int fore = 0;
  int back = 0;
  uint8_t ch = 0;
};

// Foreground as two zero-padded digits, background as one digit, then the
// character. Values beyond what the digits can hold are clamped to 0..99 and 0..9.
TextCell EncodeCell(int fore, int back, uint8_t ch);
// Reads the numbers the way the old string functions did: leading blanks are
// skipped and the digits up to the first other byte count, so a damaged record
// still gives a number (0 when there are no digits).
CellParts DecodeCell(const TextCell& cell);

}  // namespace formats
