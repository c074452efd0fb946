#include "ansi/ansi_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ansi/tags.h"
#include "platform/number_text.h"
#include "text/text_layer.h"

namespace ansi {

namespace {

using platform::RoundToInt;

constexpr int kFirstColumn = 1;
constexpr int kLastColumn = 77;  // screen x 196: the Canvas's last two columns stay out
constexpr int kGridRows = 152;

// "No previous cell": values no real cell can produce, so the first cell of a line
// and the first pixel cell after a text run always write their colours.
constexpr int kNoHigh = 17;
constexpr int kNoBackCode = 57;
constexpr int kNoForeCode = 50;
constexpr int kNoTextColour = 50;

// Shade characters by stipple draw 1..10, for a dark and for a bright colour.
constexpr uint8_t kDarkShade[11] = {0, 32, 32, 32, 32, 178, 177, 176, 176, 177, 178};
constexpr uint8_t kBrightShade[11] = {0, 219, 219, 219, 219, 178, 177, 176, 177, 176, 178};

constexpr uint8_t kUpperHalf = 223;
constexpr uint8_t kLowerHalf = 220;
constexpr uint8_t kFullBlock = 219;

// Colour codes are at most two digits; this runs for nearly every cell.
void AppendCode(std::string& out, int code) {
  if (code >= 0 && code < 100) {
    if (code >= 10) out.push_back(static_cast<char>('0' + code / 10));
    out.push_back(static_cast<char>('0' + code % 10));
    return;
  }
  out += std::to_string(code);
}

// A random whole number 0..n-1 from one RandomFraction.
int Draw(platform::Machine& m, int n) {
  const int v = static_cast<int>(std::floor(static_cast<float>(n) * m.RandomFraction()));
  return std::clamp(v, 0, n - 1);
}

void ShowProgress(platform::Machine& m, float percentDone) {
  m.SetTextColor(15);
  m.PrintAt(24, 1, ProgressText(percentDone), false);
}

// Writes the lines of one conversion. The pixel state is the writer's record of
// the previous pixel cell, not of the terminal: after a text run it is reset while
// the terminal keeps whatever bold or blink the run left on.
class LineWriter {
 public:
  LineWriter(platform::Machine& m, const app::State& s) : m_(m), s_(s) {}

  void Write(float row, std::string& out) {
    ResetPixelState();
    blinkInEffect_ = false;
    const int textRow = RoundToInt((row + 2.0f) / 2.0f);
    int c = kFirstColumn;
    while (c <= kLastColumn) {
      if (!CellEmpty(c, textRow)) {
        c = TextRun(c, textRow, out);
        ResetPixelState();
        continue;
      }
      PixelCell(c, row, out);
      ++c;
    }
    out += "\x1b[0m";
  }

 private:
  void ResetPixelState() {
    lastHigh_ = kNoHigh;
    lastBackCode_ = kNoBackCode;
    lastForeCode_ = kNoForeCode;
    boldOn_ = false;
  }

  bool CellEmpty(int c, int textRow) const {
    if (textRow < 0 || textRow >= text::kLayerRows) return true;
    return s_.TextLayer.IsEmpty(c, textRow);
  }

  // -1 (what GetPixel gives off the screen) for a row the grid does not hold.
  int Grid(int c, float row) const {
    int r = RoundToInt(row);
    if (r < 0 || r >= kGridRows) return -1;
    return RoundToInt(s_.ConversionGrid[c][r]);
  }

  float Stipple(int colour) const {
    return colour >= 0 && colour < 16 ? s_.StippleFlags[colour] : 0.0f;
  }
  float Symbol(int colour) const {
    return colour >= 0 && colour < 16 ? s_.ColorSymbolMap[colour] : 1.0f;
  }
  uint8_t SymbolByte(int colour) const { return static_cast<uint8_t>(RoundToInt(Symbol(colour))); }

  // Returns the column after the run.
  int TextRun(int c, int textRow, std::string& out) {
    int lastFore = kNoTextColour, lastBack = kNoTextColour;
    do {
      const text::CellParts cell = text::DecodeCell(s_.TextLayer.at(c, textRow));
      // The remembered foreground is the reduced one, so a blinking cell never
      // matches it and writes its sequence again.
      if (cell.fore != lastFore || cell.back != lastBack) {
        out += TextCellSequence(cell.fore, cell.back, blinkInEffect_);
        // Every sequence but a blinking one starts with a reset or, for a bright
        // cell after blinking, is given one.
        blinkInEffect_ = cell.fore >= 16;
      }
      out += static_cast<char>(cell.ch);
      lastFore = ReducedFore(cell.fore);
      lastBack = cell.back;
      ++c;
    } while (c <= kLastColumn && !CellEmpty(c, textRow));
    return c;
  }

  void PixelCell(int c, float row, std::string& out) {
    const int top = Grid(c, row);
    const int bottom = Grid(c, row + 1.0f);
    const int high = std::max(top, bottom);
    int low = std::min(top, bottom);
    // Two different bright colours: the lower one can only be a background, and
    // backgrounds are dark.
    if (low > 7 && high != low) low -= 8;
    const int foreCode = AnsiColorCode(static_cast<float>(high), 2);
    const int backCode = AnsiColorCode(static_cast<float>(low), 1);
    int recordedFore = foreCode;

    if (backCode != lastBackCode_ || high != lastHigh_) {
      out += "\x1b[";
      if (high > 7 && !boldOn_) {
        out += "1;";
        boldOn_ = true;
      }
      if (high < 8 && boldOn_) {
        out += "0;";
        boldOn_ = false;
        blinkInEffect_ = false;
      }
      if (high != low) {
        AppendCode(out, backCode);
        out += ';';
        AppendCode(out, foreCode);
        out += 'm';
      } else if (high < 8) {
        // A solid dark cell shows its background; a shade or symbol on it is black.
        const int target = Stipple(high) != 0 || Symbol(high) != 1 ? 30 : 37;
        AppendCode(out, backCode);
        if (lastForeCode_ != target) {
          out += ';';
          AppendCode(out, target);
        }
        out += 'm';
        recordedFore = target;
      } else {
        // A solid bright cell is all foreground; the background is left alone.
        AppendCode(out, foreCode);
        out += 'm';
      }
    }

    out += static_cast<char>(PixelCharacter(top, high, low));
    lastForeCode_ = recordedFore;
    lastHigh_ = high;
    lastBackCode_ = backCode;
  }

  uint8_t PixelCharacter(int top, int high, int low) {
    const uint8_t half = top == high ? kUpperHalf : kLowerHalf;
    if (Stipple(high) == 0) {
      if (high != low) return half;
      if (Symbol(high) != 1) return SymbolByte(high);
      return high < 8 ? ' ' : kFullBlock;
    }
    int d;
    do {
      d = Draw(m_, 10) + 1;
    } while (d == lastShadeDraw_);
    lastShadeDraw_ = d;
    if (high != low) return half;
    return high < 8 ? kDarkShade[d] : kBrightShade[d];
  }

  platform::Machine& m_;
  const app::State& s_;
  int lastHigh_ = kNoHigh;
  int lastBackCode_ = kNoBackCode;
  int lastForeCode_ = kNoForeCode;
  bool boldOn_ = false;
  // Whether the terminal blinks from a text cell earlier in the line.
  bool blinkInEffect_ = false;
  // Carried across lines and text runs: no two stippled cells in a row draw alike.
  int lastShadeDraw_ = 0;
};

void ReadBand(platform::Machine& m, app::State& s, float bandTop, float bandHeight,
              float& percentDone) {
  // One row more than the last line's top row, so the last line has its bottom.
  const float lastRow = bandTop + bandHeight + 1.0f;
  for (float r = bandTop; r <= lastRow; r += 1.0f) {
    const int gridRow = RoundToInt(r);
    for (int c = kFirstColumn; c <= kLastColumn; ++c) {
      const float colour = static_cast<float>(m.GetPixel(119 + c, r + 10));
      if (gridRow >= 0 && gridRow < kGridRows) s.ConversionGrid[c][gridRow] = colour;
    }
    const int right = Draw(m, 7) + 9;
    m.SetPixel(202, r + 10, right);
    const int left = Draw(m, 7) + 9;
    m.SetPixel(116, r + 10, left);
    percentDone = 25.0f / bandHeight + percentDone;
    ShowProgress(m, percentDone);
  }
}

}  // namespace

int AnsiColorCode(float colour, int layer) {
  static constexpr int kDigit[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (!(colour >= 0 && colour <= 15) || colour != std::floor(colour)) return 0;
  const int c = static_cast<int>(colour);
  if (layer == 1) return c < 8 ? 40 + kDigit[c] : 0;
  if (layer == 2) return 30 + kDigit[c % 8];
  return 0;
}

std::string ProgressText(float percentDone) {
  char digits[48];
  std::snprintf(digits, sizeof digits, "%6.2f", static_cast<double>(percentDone));
  std::string text = digits;
  // A number too wide for its field is shown whole, marked with a leading "%".
  if (text.size() > 6) text = "%" + text;
  return text + "% Complete";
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

void AnsiWriter(platform::Machine& m, app::State& s, const std::string& fileName, float bandTop,
                float bandHeight) {
  m.PrintAt(25, 1, std::string(23, ' '), false);

  float percentDone = 0;
  ReadBand(m, s, bandTop, bandHeight, percentDone);
  // The reading phase adds slightly more than a quarter; the writing starts there.
  percentDone = 25;

  const int file = m.CreateTextFile(fileName);
  LineWriter writer(m, s);
  std::string line;
  line.reserve(2048);
  const float lastTop = bandTop + bandHeight;
  for (float row = bandTop; row <= lastTop; row += 2.0f) {
    percentDone = 150.0f / bandHeight + percentDone;
    if (percentDone > 100) percentDone = 100;
    ShowProgress(m, percentDone);

    line.clear();
    writer.Write(row, line);
    // A file that could not be created has already been reported; writing to it
    // would only report the same failure once per line.
    if (file != 0) m.WriteText(file, line, true);

    // Colours above 15 are drawn as 15: most of these ticks come out white.
    const int right = Draw(m, 17) + 9;
    m.SetPixel(204, row + 10, right);
    const int left = Draw(m, 17) + 9;
    m.SetPixel(114, row + 10, left);
  }

  m.FillBox(202, 10, 204, 162, 0);
  m.FillBox(112, 10, 116, 162, 0);
  TagAppender(m, s, file);
}

}  // namespace ansi
