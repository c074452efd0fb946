#include "ansi/ansi_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/number_text.h"

namespace ansi {

namespace {

using platform::RoundToInt;

constexpr int kGridRows = 152;

// "No previous cell": values no real cell can produce, so the first cell of a line
// and the first pixel cell after a text run always write their colours.
constexpr int kNoHigh = 17;
constexpr int kNoBackCode = 57;
constexpr int kNoForeCode = 50;
constexpr int kNoTextColour = 50;

// The foreground a reset leaves on the terminal (grey), and black.
constexpr int kDefaultForeCode = 37;
constexpr int kBlackForeCode = 30;

// Shade characters by stipple draw 1..10, for a dark and for a bright colour.
constexpr uint8_t kDarkShade[11] = {0, 32, 32, 32, 32, 178, 177, 176, 176, 177, 178};
constexpr uint8_t kBrightShade[11] = {0, 219, 219, 219, 219, 178, 177, 176, 177, 176, 178};

constexpr uint8_t kUpperHalf = 223;
constexpr uint8_t kLowerHalf = 220;
constexpr uint8_t kFullBlock = 219;

// Colour codes are at most two digits; this runs for nearly every cell.
template <typename Out>
inline void AppendCode(Out& out, int code) {
  if (code >= 0 && code < 100) {
    if (code >= 10) out += static_cast<char>('0' + code / 10);
    out += static_cast<char>('0' + code % 10);
    return;
  }
  out += std::to_string(code);
}

// Bytes that would end the line, end the file or start an escape sequence of
// their own on the terminal that shows it: a text cell holding one is written
// as a blank in its colours.
bool BreaksTheFile(uint8_t ch) {
  return ch == 10 || ch == 13 || ch == 26 || ch == 27;
}

// AnsiColorCode of a whole colour, from tables: this runs for every pixel cell.
// Anything but 0..15 (a pixel off the screen reads -1) has code 0.
constexpr int kColourDigit[8] = {0, 4, 2, 6, 1, 5, 3, 7};
inline int ForeCodeOf(int colour) {
  return colour >= 0 && colour <= 15 ? 30 + kColourDigit[colour % 8] : 0;
}
inline int BackCodeOf(int colour) {
  return colour >= 0 && colour <= 7 ? 40 + kColourDigit[colour] : 0;
}

// "back;fore", five bytes for the usual two-digit codes.
template <typename Out>
inline void AppendCodePair(Out& out, int back, int fore) {
  if (back >= 40 && back <= 47 && fore >= 30 && fore <= 37) {
    const char pair[5] = {'4', static_cast<char>('0' + back - 40), ';', '3',
                          static_cast<char>('0' + fore - 30)};
    out += std::string_view(pair, 5);
    return;
  }
  AppendCode(out, back);
  out += ';';
  AppendCode(out, fore);
}

}  // namespace

int RandomBelow(int n, float fraction) {
  const int v = static_cast<int>(std::floor(static_cast<float>(n) * fraction));
  return std::clamp(v, 0, n - 1);
}

int AnsiColorCode(float colour, int layer) {
  static constexpr int kDigit[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (!(colour >= 0 && colour <= 15) || colour != std::floor(colour)) return 0;
  const int c = static_cast<int>(colour);
  if (layer == 1) return c < 8 ? 40 + kDigit[c] : 0;
  if (layer == 2) return 30 + kDigit[c % 8];
  return 0;
}

std::string TextCellSequence(int fore, int back, bool blinkInEffect) {
  std::string out = "\x1b[";
  if (fore == 7 && back == 0) return out + "0m";
  int shown = fore;
  if (fore < 8) {
    out += "0;";
  } else if (fore < 16) {
    out += blinkInEffect ? "0;1;" : "1;";
  } else if (fore < 24) {
    out += "0;5;";
    shown = fore - 16;
  } else {
    out += "5;1;";
    shown = fore - 16;
  }
  AppendCode(out, AnsiColorCode(static_cast<float>(back), 1));
  out += ';';
  AppendCode(out, AnsiColorCode(static_cast<float>(shown), 2));
  out += 'm';
  return out;
}

class AnsiEncoder::Line {
 public:
  void operator+=(char c) { *end_++ = c; }
  void operator+=(std::string_view text) {
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
  }
  std::string_view view() const { return {bytes_, static_cast<size_t>(end_ - bytes_)}; }

 private:
  // A cell writes at most a 12-byte sequence and its character.
  char bytes_[kLastColumn * 16 + 16];
  char* end_ = bytes_;
};

AnsiEncoder::AnsiEncoder(const core::ConversionGridTable& grid, const core::TextLayer& layer,
                         const std::array<float, 16>& stippleFlags,
                         const std::array<float, 16>& colorSymbolMap, RandomSource random)
    : grid_(grid),
      layer_(layer),
      stippleFlags_(stippleFlags),
      colorSymbolMap_(colorSymbolMap),
      random_(std::move(random)) {
  ResetPixelState();
}

void AnsiEncoder::EncodeLine(float row, std::string& text) {
  Line out;
  ResetPixelState();
  blinkInEffect_ = false;
  attributesLeftOn_ = false;
  shownForeCode_ = kNoForeCode;
  const int textRow = RoundToInt((row + 2.0f) / 2.0f);
  const int topRow = RoundToInt(row);
  const int bottomRow = RoundToInt(row + 1.0f);
  int c = kFirstColumn;
  while (c <= kLastColumn) {
    if (!CellEmpty(c, textRow)) {
      c = TextRun(c, textRow, out);
      ResetPixelState();
      continue;
    }
    PixelCell(c, topRow, bottomRow, out);
    ++c;
  }
  out += "\x1b[0m";
  text.append(out.view());
}

void AnsiEncoder::ResetPixelState() {
  lastHigh_ = kNoHigh;
  lastBackCode_ = kNoBackCode;
  lastForeCode_ = kNoForeCode;
  boldOn_ = false;
}

bool AnsiEncoder::CellEmpty(int c, int textRow) const {
  if (textRow < 0 || textRow >= core::kLayerRows) return true;
  return layer_.IsEmpty(c, textRow);
}

// -1 (what GetPixel gives off the screen) for a row the grid does not hold.
int AnsiEncoder::Grid(int c, int r) const {
  if (r < 0 || r >= kGridRows) return -1;
  return RoundToInt(grid_[c][r]);
}

float AnsiEncoder::Stipple(int colour) const {
  return colour >= 0 && colour < 16 ? stippleFlags_[colour] : 0.0f;
}
float AnsiEncoder::Symbol(int colour) const {
  return colour >= 0 && colour < 16 ? colorSymbolMap_[colour] : 1.0f;
}

// Returns the column after the run.
int AnsiEncoder::TextRun(int c, int textRow, Line& out) {
  int lastFore = kNoTextColour, lastBack = kNoTextColour;
  do {
    const core::CellParts cell = core::DecodeCell(layer_.at(c, textRow));
    // The remembered foreground is the reduced one, so a blinking cell never
    // matches it and writes its sequence again.
    if (cell.fore != lastFore || cell.back != lastBack) {
      out += TextCellSequence(cell.fore, cell.back, blinkInEffect_);
      // Every sequence but a blinking one starts with a reset or, for a bright
      // cell after blinking, is given one.
      blinkInEffect_ = cell.fore >= 16;
      // Only the dark, unblinking cells switch bold and blink off.
      attributesLeftOn_ = cell.fore >= 8;
      shownForeCode_ = cell.fore == 7 && cell.back == 0
                           ? kDefaultForeCode
                           : AnsiColorCode(static_cast<float>(ReducedFore(cell.fore)), 2);
    }
    out += static_cast<char>(BreaksTheFile(cell.ch) ? ' ' : cell.ch);
    lastFore = ReducedFore(cell.fore);
    lastBack = cell.back;
    ++c;
  } while (c <= kLastColumn && !CellEmpty(c, textRow));
  return c;
}

void AnsiEncoder::PixelCell(int c, int topRow, int bottomRow, Line& out) {
  const int top = Grid(c, topRow);
  const int bottom = Grid(c, bottomRow);
  const int high = std::max(top, bottom);
  int low = std::min(top, bottom);
  // Two different bright colours: the lower one can only be a background, and
  // backgrounds are dark.
  if (low > 7 && high != low) low -= 8;
  const int foreCode = ForeCodeOf(high);
  const int backCode = BackCodeOf(low);
  int recordedFore = foreCode;

  if (backCode != lastBackCode_ || high != lastHigh_) {
    out += "\x1b[";
    // A text run that left bold or blink on would show these pixels bright or
    // blinking: start from a reset.
    if (attributesLeftOn_) {
      out += "0;";
      shownForeCode_ = kDefaultForeCode;
      attributesLeftOn_ = false;
      blinkInEffect_ = false;
    }
    if (high > 7 && !boldOn_) {
      out += "1;";
      boldOn_ = true;
    }
    if (high < 8 && boldOn_) {
      out += "0;";
      shownForeCode_ = kDefaultForeCode;
      boldOn_ = false;
      blinkInEffect_ = false;
    }
    if (high != low) {
      AppendCodePair(out, backCode, foreCode);
      out += 'm';
      shownForeCode_ = foreCode;
    } else if (high < 8) {
      // A solid dark cell shows its background; a shade or symbol on it is black.
      const int target = Stipple(high) != 0 || Symbol(high) != 1 ? 30 : 37;
      AppendCode(out, backCode);
      // The record of the previous cell can say 30 while the terminal shows
      // grey (after a reset, or after a dark cell that wrote nothing): black
      // shades and symbols always make sure of their black.
      if (lastForeCode_ != target || (target == kBlackForeCode && shownForeCode_ != target)) {
        out += ';';
        AppendCode(out, target);
        shownForeCode_ = target;
      }
      out += 'm';
      recordedFore = target;
    } else {
      // A solid bright cell is all foreground; the background is left alone.
      AppendCode(out, foreCode);
      out += 'm';
      shownForeCode_ = foreCode;
    }
  }

  out += static_cast<char>(PixelCharacter(top, high, low));
  lastForeCode_ = recordedFore;
  lastHigh_ = high;
  lastBackCode_ = backCode;
}

uint8_t AnsiEncoder::PixelCharacter(int top, int high, int low) {
  const uint8_t half = top == high ? kUpperHalf : kLowerHalf;
  if (Stipple(high) == 0) {
    if (high != low) return half;
    if (Symbol(high) != 1) return static_cast<uint8_t>(RoundToInt(Symbol(high)));
    return high < 8 ? ' ' : kFullBlock;
  }
  int d;
  do {
    d = RandomBelow(10, random_()) + 1;
  } while (d == lastShadeDraw_);
  lastShadeDraw_ = d;
  if (high != low) return half;
  return high < 8 ? kDarkShade[d] : kBrightShade[d];
}

}  // namespace ansi
