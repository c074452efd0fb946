// Pieces shared by the scenario tests of the text manager and picture-to-text:
// the keys that open an item, the text layer compared cell by cell, and a Canvas
// painted with known pixel pairs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/state.h"
#include "core/text_layer.h"
#include "support/picture_scenario.h"

namespace testing_support {

// T, then item n of the Text Manager menu.
inline std::string TextItem(int n) {
  return "t" + std::to_string(n) + "{Enter}";
}

// A whole number typed into a number field.
inline std::string Typed(int value) {
  return std::to_string(value) + "{Enter}";
}

// Zoom into text with the top moved down `downs` times and the first height
// changed by `heightKeys`.
inline std::string ZoomKeys(int downs, const std::string& heightKeys = "") {
  return TextItem(8) + Repeat("{Down}", downs) + "{Enter}" + heightKeys + "{Enter}";
}

inline core::TextCell Cell(int fore, int back, uint8_t ch) {
  return core::EncodeCell(fore, back, ch);
}

// The filled rows of the layer, 1..76.
inline std::set<int> FilledRows(const core::TextLayer& layer) {
  std::set<int> rows;
  for (int r = 1; r < core::kLayerRows; ++r) {
    for (int c = 1; c <= core::kLayerCols; ++c) {
      if (!layer.IsEmpty(c, r)) rows.insert(r);
    }
  }
  return rows;
}

// How many cells of rows 0..76 differ.
inline int CellDifferences(const core::TextLayer& a, const core::TextLayer& b) {
  int n = 0;
  for (int r = 0; r < core::kLayerRows; ++r) {
    for (int c = 1; c <= core::kLayerCols; ++c) n += a.at(c, r) != b.at(c, r);
  }
  return n;
}

// A white Canvas with a black line, drawn by the cursor, up column 40 to row 0
// and then right to column 46: the cells of rows 1..6 over it differ from those
// of the white around them.
inline Painter PaintedHook() {
  Painter p;
  p.Move(0, -1, 75).Move(1, 0, 6);
  return p;
}

// Zoom of Canvas rows 0..10: text-layer rows 1..6.
inline std::string ZoomTopRows() {
  return ZoomKeys(0, Repeat("{Up}", 10));
}

}  // namespace testing_support
