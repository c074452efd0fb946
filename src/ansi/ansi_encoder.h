// The ANSI conversion itself, with nothing of the screen or the files: pixel
// colours of a band, the text layer over it and the colour effects in, the bytes
// of each line out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/state.h"
#include "core/text_layer.h"

namespace ansi {

// The ANSI colour code of a colour: layer 1 background (40 + digit), layer 2
// foreground (30 + digit); bright colours have no background code and take their
// dark counterpart's foreground code; anything else gives 0.
int AnsiColorCode(float colour, int layer);

// The colour sequence, ESC "[" ... "m", written before a text cell of foreground
// 0..31 (16..31 blinking) on background 0..7. blinkInEffect tells that the
// terminal still blinks from an earlier sequence of the line: a bright cell then
// resets first ("0;1;"), since "1;" alone would leave it blinking.
std::string TextCellSequence(int fore, int back, bool blinkInEffect);

// The foreground a text cell is remembered by: blinking colours without the 16.
inline int ReducedFore(int fore) {
  return fore >= 16 ? fore - 16 : fore;
}

// A random whole number 0..n-1 from one RandomFraction value.
int RandomBelow(int n, float fraction);

// RandomFraction values in [0, 1), one per draw: the stipple shades take theirs
// from the same generator as everything else, in the order the lines are written.
using RandomSource = std::function<float()>;

// Canvas columns 1..77 become the 77 characters of a line; the last column stays
// out of the file.
inline constexpr int kFirstColumn = 1;
inline constexpr int kLastColumn = 77;

class AnsiEncoder {
 public:
  // The grid holds the band's colours by [column][Canvas row]; stippleFlags and
  // colorSymbolMap are indexed by colour and read here, once. The grid and the
  // layer are read, never changed, and must outlive the encoder.
  AnsiEncoder(const core::ConversionGridTable& grid, const core::TextLayer& layer,
              const std::array<float, 16>& stippleFlags,
              const std::array<float, 16>& colorSymbolMap, RandomSource random);

  // Appends the line whose upper pixel row is Canvas row `row` (its lower one is
  // row + 1), ending with ESC "[0m" and without a line end.
  void EncodeLine(float row, std::string& out);

 private:
  // Where a line's bytes go, one after another.
  class Cursor;
  // What the colour effects make of the pixel cells whose foreground is one
  // colour: worked out once, since every pixel cell asks.
  struct Look {
    bool stippled = false;   // each of its cells draws a shade
    uint8_t solid = ' ';     // the character of a solid cell when not stippled
    int solidDarkFore = 37;  // a solid dark cell's foreground: black under a shade or symbol
  };
  // What the terminal shows, as far as the line has set it.
  struct Terminal {
    // It blinks from a text cell earlier in the line.
    bool blinkInEffect = false;
    // The last text run left bold or blink switched on.
    bool attributesLeftOn = false;
    int shownForeCode = 0;
  };
  static Look MakeLook(int colour, float stipple, float symbol);
  const Look& LookOf(int colour, Look& spare) const;
  bool CellEmpty(int c, int textRow) const;
  // The first column from c on that holds text, or kLastColumn + 1.
  int NextTextCell(int c, int textRow) const;
  // The colours of one pixel row of the grid by column, as whole numbers.
  using RowColours = std::array<int, kLastColumn + 1>;
  void ReadRow(int row, int first, int end, RowColours& colours) const;
  // Each writes its run of cells from column c and returns the column after it:
  // text up to the next empty cell, pixels up to `end`.
  int TextRun(int c, int textRow, Terminal& terminal, Cursor& out);
  int PixelRun(int c, int end, int topRow, int bottomRow, Terminal& terminal, Cursor& out);
  int ShadeDraw();

  const core::ConversionGridTable& grid_;
  const core::TextLayer& layer_;
  // By colour + 1, for -1 (off the screen) to 15; other colours have neither
  // stipple nor symbol.
  std::array<Look, 17> looks_;
  RandomSource random_;
  // Carried across lines and text runs: no two stippled cells in a row draw alike.
  int lastShadeDraw_ = 0;
};

}  // namespace ansi
