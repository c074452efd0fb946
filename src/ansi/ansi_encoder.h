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
  // colorSymbolMap are indexed by colour. All are read, never changed, and must
  // outlive the encoder.
  AnsiEncoder(const core::ConversionGridTable& grid, const core::TextLayer& layer,
              const std::array<float, 16>& stippleFlags,
              const std::array<float, 16>& colorSymbolMap, RandomSource random);

  // Appends the line whose upper pixel row is Canvas row `row` (its lower one is
  // row + 1), ending with ESC "[0m" and without a line end.
  void EncodeLine(float row, std::string& out);

 private:
  // The line as it is built: a plain buffer, as long as the longest line can be.
  class Line;
  void ResetPixelState();
  bool CellEmpty(int c, int textRow) const;
  int Grid(int c, int row) const;
  float Stipple(int colour) const;
  float Symbol(int colour) const;
  int TextRun(int c, int textRow, Line& out);
  void PixelCell(int c, int topRow, int bottomRow, Line& out);
  uint8_t PixelCharacter(int top, int high, int low);

  const core::ConversionGridTable& grid_;
  const core::TextLayer& layer_;
  const std::array<float, 16>& stippleFlags_;
  const std::array<float, 16>& colorSymbolMap_;
  RandomSource random_;

  // The record of the previous pixel cell (not of the terminal: after a text run
  // it is reset while the terminal keeps whatever bold or blink the run left on).
  int lastHigh_ = 0;
  int lastBackCode_ = 0;
  int lastForeCode_ = 0;
  bool boldOn_ = false;
  // Whether the terminal blinks from a text cell earlier in the line.
  bool blinkInEffect_ = false;
  // Whether the last text run left bold or blink switched on.
  bool attributesLeftOn_ = false;
  // The foreground code the terminal shows now, as far as this line has set it.
  int shownForeCode_ = 0;
  // Carried across lines and text runs: no two stippled cells in a row draw alike.
  int lastShadeDraw_ = 0;
};

}  // namespace ansi
