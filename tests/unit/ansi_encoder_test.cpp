// The encoder against a plain cell-by-cell reference: random pictures, text
// layers and colour effects give the same bytes, line by line, and draw the
// same random numbers.
#include "ansi/ansi_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "core/state.h"
#include "core/text_layer.h"
#include "platform/number_text.h"
#include "platform/random.h"

namespace {

using platform::RoundToInt;

// The conversion written the simple way: every cell decides everything on the
// spot, from the grid, the layer and the effects as they stand.
class ReferenceEncoder {
 public:
  // The grid, layer and effect tables are held by reference, so they must outlive the encoder.
  ReferenceEncoder(const core::ConversionGridTable& grid, const core::TextLayer& layer,
                   const std::array<float, 16>& stipple, const std::array<float, 16>& symbols,
                   ansi::RandomSource random)
      : grid_(grid), layer_(layer), stipple_(stipple), symbols_(symbols), random_(random) {}

  // Starts from a reset terminal, which the closing reset of the line before provides. Only
  // lastShadeDraw_ carries over from line to line, so lines must be asked for in the same order as
  // from the encoder under test.
  std::string Line(float row) {
    std::string out;
    NoPreviousCell();
    blinkInEffect_ = false;
    attributesLeftOn_ = false;
    shownForeCode_ = 50;
    // One text row covers two pixel rows: row 0 reads text row 1 over grid rows 0 and 1, and row
    // 150 reads text row 76 over grid rows 150 and 151.
    const int textRow = RoundToInt((row + 2.0f) / 2.0f);
    const int topRow = RoundToInt(row);
    const int bottomRow = RoundToInt(row + 1.0f);
    int c = ansi::kFirstColumn;
    while (c <= ansi::kLastColumn) {
      if (Empty(c, textRow)) {
        PixelCell(Grid(c, topRow), Grid(c, bottomRow), out);
        ++c;
        continue;
      }
      // 50 is outside foregrounds 0..31 and backgrounds 0..7, so a run of text opens with a
      // sequence of its own.
      int lastFore = 50, lastBack = 50;
      do {
        const core::CellParts cell = core::DecodeCell(layer_.at(c, textRow));
        // A steady cell after a blinking one of the same colours must stop the blink.
        const bool blinks = cell.fore >= 16;
        // lastFore holds the reduced colour, so a blinking 20 after another 20 compares 20 with 4
        // and is written again. A steady 4 after that 20 matches on colour and is caught only by
        // the blink test.
        if (cell.fore != lastFore || cell.back != lastBack || blinks != blinkInEffect_) {
          out += ansi::TextCellSequence(cell.fore, cell.back, blinkInEffect_);
          blinkInEffect_ = cell.fore >= 16;
          attributesLeftOn_ = cell.fore >= 8;
          shownForeCode_ = cell.fore == 7 && cell.back == 0
                               ? 37
                               : ansi::AnsiColorCode(ansi::ReducedFore(cell.fore), 2);
        }
        // These codes would ring, move the cursor, end the file or start a sequence instead of
        // showing a glyph, so a blank keeps the columns aligned.
        const bool breaks = cell.ch == 7 || cell.ch == 8 || cell.ch == 9 || cell.ch == 10 ||
                            cell.ch == 13 || cell.ch == 26 || cell.ch == 27;
        out += static_cast<char>(breaks ? ' ' : cell.ch);
        lastFore = ansi::ReducedFore(cell.fore);
        lastBack = cell.back;
        ++c;
      } while (c <= ansi::kLastColumn && !Empty(c, textRow));
      // The text changed the terminal's colours, so the next pixel cell may not rely on what the
      // last pixel cell set.
      NoPreviousCell();
    }
    return out + "\x1b[0m";
  }

 private:
  // 57 can't be a background code (those are 0 or 40..47), so the next pixel cell writes a
  // sequence even if an odd grid value makes its high colour 17.
  void NoPreviousCell() {
    lastHigh_ = 17;
    lastBackCode_ = 57;
    lastForeCode_ = 50;
    boldOn_ = false;
  }
  // The row check comes first, so the layer is not read outside its rows and such lines fall back
  // to pixels.
  bool Empty(int c, int textRow) const {
    return textRow < 0 || textRow >= core::kLayerRows || layer_.IsEmpty(c, textRow);
  }
  // Rows outside 0..151 read as -1, the same value as a pixel off the screen.
  int Grid(int c, int r) const { return r < 0 || r >= 152 ? -1 : RoundToInt(grid_[c][r]); }
  float Stipple(int colour) const { return colour >= 0 && colour < 16 ? stipple_[colour] : 0; }
  float Symbol(int colour) const { return colour >= 0 && colour < 16 ? symbols_[colour] : 1; }
  static int Code(int colour, int layer) {
    return ansi::AnsiColorCode(static_cast<float>(colour), layer);
  }
  static std::string Number(int code) { return std::to_string(code); }

  // The higher colour becomes the foreground and the lower the background, which has no bright
  // codes. Top 12 over bottom 9 gives foreground 31, background 9 - 8 = 1 as code 44, and the
  // upper half block 223.
  void PixelCell(int top, int bottom, std::string& out) {
    const int high = std::max(top, bottom);
    int low = std::min(top, bottom);
    if (low > 7 && high != low) low -= 8;
    const int foreCode = Code(high, 2);
    const int backCode = Code(low, 1);
    // A repeated cell writes no sequence and records its own foreground code, not the target.
    // After one plain 4/4 cell lastForeCode_ is 37 and a 2/2 cell writes just 42; after two it is
    // 31 and the 2/2 cell writes 42;37.
    int recordedFore = foreCode;
    if (backCode != lastBackCode_ || high != lastHigh_) {
      out += "\x1b[";
      if (attributesLeftOn_) {
        out += "0;";
        shownForeCode_ = 37;
        attributesLeftOn_ = false;
        blinkInEffect_ = false;
      }
      if (high > 7 && !boldOn_) {
        out += "1;";
        boldOn_ = true;
      }
      // Bold is dropped by a full reset, which also loses the colours. The branches a dark cell
      // can take below both write the background again.
      if (high < 8 && boldOn_) {
        out += "0;";
        shownForeCode_ = 37;
        boldOn_ = false;
        blinkInEffect_ = false;
      }
      if (high != low) {
        out += Number(backCode) + ";" + Number(foreCode) + "m";
        shownForeCode_ = foreCode;
      } else if (high < 8) {
        // A stippled or symbol cell draws black ink on its colour; a plain one is a blank, whose
        // foreground doesn't show.
        const int target = Stipple(high) != 0 || Symbol(high) != 1 ? 30 : 37;
        out += Number(backCode);
        // The second test covers a reset just written: after a solid 8, lastForeCode_ is already
        // 30, but dropping bold put the shown foreground back to 37, so a stippled 0 must still
        // write 30.
        if (lastForeCode_ != target || (target == 30 && shownForeCode_ != target)) {
          out += ";" + Number(target);
          shownForeCode_ = target;
        }
        out += "m";
        recordedFore = target;
      } else {
        out += Number(foreCode) + "m";
        shownForeCode_ = foreCode;
      }
    }
    out += static_cast<char>(Character(top, high, low));
    lastForeCode_ = recordedFore;
    lastHigh_ = high;
    lastBackCode_ = backCode;
  }

  uint8_t Character(int top, int high, int low) {
    static constexpr uint8_t kDark[11] = {0, 32, 32, 32, 32, 178, 177, 176, 176, 177, 178};
    static constexpr uint8_t kBright[11] = {0, 219, 219, 219, 219, 178, 177, 176, 177, 176, 178};
    const uint8_t half = top == high ? 223 : 220;
    if (Stipple(high) == 0) {
      if (high != low) return half;
      if (Symbol(high) != 1) return static_cast<uint8_t>(RoundToInt(Symbol(high)));
      return high < 8 ? ' ' : 219;
    }
    // The draw happens even when a half block is returned and d goes unused, because the number of
    // draws must match the encoder's. A draw equal to the last one is repeated, so two stippled
    // cells in a row never use the same d.
    int d;
    do {
      d = static_cast<int>(std::floor(10 * random_())) + 1;
    } while (d == lastShadeDraw_);
    lastShadeDraw_ = d;
    if (high != low) return half;
    return high < 8 ? kDark[d] : kBright[d];
  }

  const core::ConversionGridTable& grid_;
  const core::TextLayer& layer_;
  const std::array<float, 16>& stipple_;
  const std::array<float, 16>& symbols_;
  ansi::RandomSource random_;
  int lastHigh_ = 0, lastBackCode_ = 0, lastForeCode_ = 0;
  bool boldOn_ = false, blinkInEffect_ = false, attributesLeftOn_ = false;
  // The foreground the terminal really shows, which can differ from lastForeCode_ after a reset.
  int shownForeCode_ = 0;
  int lastShadeDraw_ = 0;
};

// What a kind of picture holds; each value is drawn per pixel, colour or cell.
struct PictureKind {
  const char* name;
  int colours;                    // pixels take -1 (off the screen) .. colours - 2
  int sameAsLeftPercent;          // pixels that repeat the one left of them: runs of a cell
  int oddPixelPercent;            // pixels that are no whole colour -1..15 at all
  int stipplePercent;             // colours stippled
  int symbolPercent;              // colours given a symbol
  int textPercent;                // layer cells filled
  int damagedTextPercent;         // of those, records of any bytes
  float firstRow, lastRow, step;  // the band's lines
};

// GoogleTest finds this by argument lookup and prints the name instead of the struct's raw bytes.
void PrintTo(const PictureKind& kind, std::ostream* os) {
  *os << kind.name;
}

class Picture {
 public:
  // The contents follow from the kind and the seed alone, so a failing seed can be run again.
  explicit Picture(const PictureKind& kind, unsigned seed) : rng_(seed) {
    auto& grid = *grid_;
    for (size_t c = 0; c < grid.size(); ++c) {
      for (size_t r = 0; r < grid[c].size(); ++r) {
        grid[c][r] = c > 0 && Percent(kind.sameAsLeftPercent) ? grid[c - 1][r] : Pixel(kind);
      }
    }
    for (int colour = 0; colour < 16; ++colour) {
      stipple_[colour] = Percent(kind.stipplePercent) ? (Percent(20) ? 0.5f : 1.0f) : 0.0f;
      symbols_[colour] = Percent(kind.symbolPercent) ? static_cast<float>(Below(256)) : 1.0f;
    }
    for (int row = 1; row < core::kLayerRows; ++row) {
      for (int col = 1; col <= core::kLayerCols; ++col) {
        if (!Percent(kind.textPercent)) continue;
        layer_->at(col, row) =
            Percent(kind.damagedTextPercent)
                ? core::TextCell{Byte(), Byte(), Byte(), Byte()}
                : core::EncodeCell(Below(32), Below(8), static_cast<uint8_t>(Byte()));
      }
    }
  }

  // Both encoders over the band, each with its own generator from the same seed.
  void ExpectSameBytes(const PictureKind& kind) {
    platform::Random forEncoder, forReference;
    forEncoder.Seed(2024.5f);
    forReference.Seed(2024.5f);
    // One encoder serves the whole band, so state that wrongly leaks from one line to the next
    // shows up as a difference.
    ansi::AnsiEncoder encoder(*grid_, *layer_, stipple_, symbols_,
                              [&forEncoder] { return forEncoder.Next(); });
    ReferenceEncoder reference(*grid_, *layer_, stipple_, symbols_,
                               [&forReference] { return forReference.Next(); });
    for (float row = kind.firstRow; row <= kind.lastRow; row += kind.step) {
      SCOPED_TRACE(row);
      // The text already in the string must survive: EncodeLine appends.
      std::string line = "before ";
      encoder.EncodeLine(row, line);
      ASSERT_EQ(line, "before " + reference.Line(row));
      // Equal next numbers show that both consumed the same amount; taking one from each keeps the
      // generators in step.
      ASSERT_EQ(forEncoder.Next(), forReference.Next()) << "not the same draws";
    }
  }

 private:
  bool Percent(int percent) { return Below(100) < percent; }
  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  uint8_t Byte() { return static_cast<uint8_t>(Below(256)); }
  float Pixel(const PictureKind& kind) {
    if (!Percent(kind.oddPixelPercent)) return static_cast<float>(Below(kind.colours) - 1);
    // Off-range colours, halves that test rounding, and magnitudes no int can hold.
    constexpr float kOdd[] = {-2,   16,    17,     40,    -300, 2.5f,  3.5f, 7.49f,
                              0.5f, 1e10f, -1e10f, 1e30f, 8.5f, 15.5f, -0.5f};
    if (Percent(10)) return std::numeric_limits<float>::quiet_NaN();
    return kOdd[Below(std::size(kOdd))];
  }

  std::mt19937 rng_;
  std::unique_ptr<core::ConversionGridTable> grid_ = std::make_unique<core::ConversionGridTable>();
  std::unique_ptr<core::TextLayer> layer_ = std::make_unique<core::TextLayer>();
  std::array<float, 16> stipple_{};
  std::array<float, 16> symbols_{};
};

class AnsiEncoderAgainstReference : public ::testing::TestWithParam<PictureKind> {};

TEST_P(AnsiEncoderAgainstReference, SameBytesAndDraws) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Picture picture(GetParam(), seed);
    picture.ExpectSameBytes(GetParam());
    // A failed ASSERT leaves only ExpectSameBytes, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, AnsiEncoderAgainstReference,
    ::testing::Values(
        // name, colours, same as left, odd pixels, stipple, symbols, text, damaged text, rows
        PictureKind{"Busy", 17, 0, 0, 0, 0, 0, 0, 0, 150, 2},
        PictureKind{"RunsOfCells", 17, 80, 0, 0, 0, 0, 0, 0, 150, 2},
        PictureKind{"DarkAreasWithEffects", 9, 70, 0, 50, 40, 0, 0, 0, 150, 2},
        PictureKind{"StippleAndSymbols", 17, 20, 0, 50, 40, 0, 0, 0, 150, 2},
        PictureKind{"TextOverPixels", 17, 20, 0, 30, 20, 40, 0, 0, 150, 2},
        PictureKind{"DenseTextAndDamagedRecords", 9, 50, 0, 30, 20, 90, 30, 1, 150, 2},
        PictureKind{"OddGridValues", 17, 30, 15, 30, 20, 10, 10, 0, 150, 2},
        PictureKind{"RowsOffTheGrid", 17, 20, 0, 30, 20, 20, 0, -7, 160, 2},
        PictureKind{"HalfRowSteps", 6, 50, 5, 30, 20, 20, 10, 0.5f, 150, 1.5f}),
    [](const ::testing::TestParamInfo<PictureKind>& info) { return std::string(info.param.name); });

}  // namespace
