// The full-screen editor of the fill pattern: a grid of 8 columns by 1 to 15 rows of
// coloured cells on page 3, kept between runs as a picture on the PatternPage
// (page 7) and as numbers in PatternCells, and packed into fillTile when done.
#pragma once

#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace tools {

inline constexpr int kPatternPage = 7;
inline constexpr int kPatternColumns = 8;
inline constexpr int kMostPatternRows = 15;

// Runs the editor on `rows` rows (1 to 15; other values are held to that range)
// until F is typed. Rewrites PatternCells, the PatternPage picture and fillTile.
void PatternEditor(platform::Machine& m, core::State& s, float rows);

// The tile FloodFill paints with: four bytes per pattern row, rows 1 to `rows` top
// to bottom. Byte p of a row holds colour bit p of its eight cells, column 1 in the
// most significant bit.
std::string FillTileOf(const decltype(core::State::Document::PatternCells)& cells, int rows);

// The empty pattern grid on the drawn page: black cells, white lines, over
// (0,0)-(80,150). The same picture start-up draws, for "!" and for Zap.
void DrawEmptyPatternGrid(platform::Machine& m);

}  // namespace tools
