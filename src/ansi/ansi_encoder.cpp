#include "ansi/ansi_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "formats/ansi_codes.h"
#include "platform/number_text.h"

namespace ansi {

namespace {

using formats::ansi_codes::AppendCode;
using formats::ansi_codes::AppendTextCellSequence;
using formats::ansi_codes::BackCodeOf;
using formats::ansi_codes::ForeCodeOf;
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

// Bell, backspace and tab: a viewer rings, steps back or jumps to the next tab
// stop instead of showing a character, and the rest of the line (a tab can wrap
// it) lands in the wrong columns.
bool MovesTheCursor(uint8_t ch) {
  return ch == 7 || ch == 8 || ch == 9;
}

// Bytes that would end the line, end the file, start an escape sequence of their
// own or move the cursor on the terminal that shows it: a text cell holding one
// is written as a blank in its colours.
bool BreaksTheFile(uint8_t ch) {
  return ch == 10 || ch == 13 || ch == 26 || ch == 27 || MovesTheCursor(ch);
}

// Up to N bytes of a sequence, made once and written with one store.
template <size_t N>
struct Codes {
  std::array<char, N> bytes{};
  uint8_t length = 0;
  constexpr void operator+=(char c) { bytes[length++] = c; }
  constexpr void operator+=(std::string_view text) {
    for (char c : text) *this += c;
  }
};

// Everything two stacked pixels make of a cell that does not depend on the colour
// effects.
struct PixelPair {
  int high = 0;  // the brighter colour: the foreground
  int8_t foreCode = 0;
  int8_t backCode = 0;
  bool solid = false;  // both pixels alike
  uint8_t half = 0;    // the half block that puts `high` where it is
  // What the cell's sequence holds after ESC "[", by whether the cell before it
  // left bold on: the bold switch it needs, then "back;fore" for two colours or
  // the foreground alone for one bright colour, and 'm'. A solid dark cell has
  // none here: its foreground depends on the cell before it.
  std::array<Codes<8>, 2> sequence;
};

constexpr PixelPair MakePixelPair(int top, int bottom) {
  PixelPair p;
  p.high = std::max(top, bottom);
  int low = std::min(top, bottom);
  p.solid = p.high == low;
  // Two different bright colours: the lower one can only be a background, and
  // backgrounds are dark.
  if (low > 7 && !p.solid) low -= 8;
  p.foreCode = static_cast<int8_t>(ForeCodeOf(p.high));
  p.backCode = static_cast<int8_t>(BackCodeOf(low));
  p.half = top == p.high ? kUpperHalf : kLowerHalf;
  if (p.solid && p.high < 8) return p;
  for (const bool boldOn : {false, true}) {
    Codes<8>& codes = p.sequence[boldOn];
    // Bold follows the foreground: on for a bright one, off (by a reset) for a dark one.
    const bool bright = p.high > 7;
    if (bright && !boldOn) codes += "1;";
    if (!bright && boldOn) codes += "0;";
    if (!p.solid) {
      AppendCode(codes, p.backCode);
      codes += ';';
    }
    // A solid bright cell is all foreground; the background is left alone.
    AppendCode(codes, p.foreCode);
    codes += 'm';
  }
  return p;
}

// Every pair of the colours a Canvas pixel can have, -1 (off the screen) to 15,
// by [top + 1][bottom + 1]: this is looked up for every pixel cell.
constexpr int kTableColours = 17;
using PixelPairTable = std::array<std::array<PixelPair, kTableColours>, kTableColours>;
constexpr PixelPairTable MakePixelPairTable() {
  PixelPairTable table{};
  for (int top = -1; top < kTableColours - 1; ++top) {
    for (int bottom = -1; bottom < kTableColours - 1; ++bottom) {
      table[top + 1][bottom + 1] = MakePixelPair(top, bottom);
    }
  }
  return table;
}
constexpr PixelPairTable kPixelPairs = MakePixelPairTable();

bool InPairTable(int colour) {
  return colour >= -1 && colour < kTableColours - 1;
}

// Every text cell sequence of the colours a layer holds, foreground 0..31 on
// background 0..7, by [blinkInEffect][fore][back]: a text run writes one for
// nearly every cell.
constexpr int kTextFores = 32;
constexpr int kTextBacks = 8;
using TextSequenceTable = std::array<std::array<std::array<Codes<16>, kTextBacks>, kTextFores>, 2>;
constexpr TextSequenceTable MakeTextSequenceTable() {
  TextSequenceTable table{};
  for (const bool blinkInEffect : {false, true}) {
    for (int fore = 0; fore < kTextFores; ++fore) {
      for (int back = 0; back < kTextBacks; ++back) {
        AppendTextCellSequence(table[blinkInEffect][fore][back], fore, back, blinkInEffect);
      }
    }
  }
  return table;
}
constexpr TextSequenceTable kTextSequences = MakeTextSequenceTable();

template <typename Out>
void AppendTextSequence(Out& out, int fore, int back, bool blinkInEffect) {
  if (fore >= 0 && fore < kTextFores && back >= 0 && back < kTextBacks) {
    out += kTextSequences[blinkInEffect][fore][back];
  } else {
    AppendTextCellSequence(out, fore, back, blinkInEffect);
  }
}

bool IsDigit(uint8_t b) {
  return b >= '0' && b <= '9';
}

// DecodeCell, with the usual record of three digits read here: the layer is read
// for every cell of a text run.
core::CellParts DecodeTextCell(const core::TextCell& cell) {
  if (IsDigit(cell[0]) && IsDigit(cell[1]) && IsDigit(cell[2])) {
    return {(cell[0] - '0') * 10 + (cell[1] - '0'), cell[2] - '0', cell[3]};
  }
  return core::DecodeCell(cell);
}

}  // namespace

int RandomBelow(int n, float fraction) {
  const float x = static_cast<float>(n) * fraction;
  // The usual case, a fraction in [0, 1): the whole part is the floor. This runs
  // for every stippled cell.
  if (x >= 0 && x < static_cast<float>(n)) return static_cast<int>(x);
  const int v = static_cast<int>(std::floor(x));
  return std::clamp(v, 0, n - 1);
}

int AnsiColorCode(float colour, int layer) {
  if (!(colour >= 0 && colour <= 15) || colour != std::floor(colour)) return 0;
  const int c = static_cast<int>(colour);
  if (layer == 1) return BackCodeOf(c);
  if (layer == 2) return ForeCodeOf(c);
  return 0;
}

std::string TextCellSequence(int fore, int back, bool blinkInEffect) {
  return formats::ansi_codes::TextCellSequence(fore, back, blinkInEffect);
}

class AnsiEncoder::Cursor {
 public:
  explicit Cursor(char* at) : at_(at) {}
  void operator+=(char c) { *at_++ = c; }
  void operator+=(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  // All N bytes are stored and the length kept: one copy instead of a loop.
  template <size_t N>
  void operator+=(const Codes<N>& codes) {
    std::memcpy(at_, codes.bytes.data(), codes.bytes.size());
    at_ += codes.length;
  }
  char* at() const { return at_; }

 private:
  char* at_;
};

namespace {

// A cell writes at most a 12-byte sequence and its character; a store of codes
// reaches up to 15 bytes past what it keeps.
constexpr size_t kLineBytes = kLastColumn * 16 + 16;

// The pair's entry in the table or, for a colour outside it, worked out in `spare`.
const PixelPair& PairOf(int top, int bottom, PixelPair& spare) {
  if (InPairTable(top) && InPairTable(bottom)) return kPixelPairs[top + 1][bottom + 1];
  spare = MakePixelPair(top, bottom);
  return spare;
}

}  // namespace

AnsiEncoder::Look AnsiEncoder::MakeLook(int colour, float stipple, float symbol) {
  Look look;
  look.stippled = stipple != 0;
  const bool marked = stipple != 0 || symbol != 1;
  look.solidDarkFore = marked ? kBlackForeCode : kDefaultForeCode;
  if (symbol != 1) {
    look.solid = static_cast<uint8_t>(RoundToInt(symbol));
  } else {
    look.solid = colour < 8 ? ' ' : kFullBlock;
  }
  return look;
}

const AnsiEncoder::Look& AnsiEncoder::LookOf(int colour, Look& spare) const {
  if (colour >= -1 && colour < 16) return looks_[colour + 1];
  spare = MakeLook(colour, 0, 1);
  return spare;
}

AnsiEncoder::AnsiEncoder(const core::ConversionGridTable& grid, const core::TextLayer& layer,
                         const std::array<float, 16>& stippleFlags,
                         const std::array<float, 16>& colorSymbolMap, RandomSource random)
    : grid_(grid), layer_(layer), random_(std::move(random)) {
  looks_[0] = MakeLook(-1, 0, 1);
  for (int colour = 0; colour < 16; ++colour) {
    looks_[colour + 1] = MakeLook(colour, stippleFlags[colour], colorSymbolMap[colour]);
  }
}

void AnsiEncoder::EncodeLine(float row, std::string& text) {
  char bytes[kLineBytes];
  Cursor out(bytes);
  Terminal terminal;
  terminal.shownForeCode = kNoForeCode;
  const int textRow = RoundToInt((row + 2.0f) / 2.0f);
  const int topRow = RoundToInt(row);
  const int bottomRow = RoundToInt(row + 1.0f);
  int c = kFirstColumn;
  while (c <= kLastColumn) {
    const int text = NextTextCell(c, textRow);
    if (text > c) c = PixelRun(c, text, topRow, bottomRow, terminal, out);
    if (c <= kLastColumn) c = TextRun(c, textRow, terminal, out);
  }
  out += std::string_view("\x1b[0m");
  text.append(bytes, out.at());
}

bool AnsiEncoder::CellEmpty(int c, int textRow) const {
  if (textRow < 0 || textRow >= core::kLayerRows) return true;
  return layer_.IsEmpty(c, textRow);
}

int AnsiEncoder::NextTextCell(int c, int textRow) const {
  while (c <= kLastColumn && CellEmpty(c, textRow)) ++c;
  return c;
}

// -1 (what GetPixel gives off the screen) all along for a row the grid does not hold.
void AnsiEncoder::ReadRow(int r, int first, int end, RowColours& colours) const {
  if (r < 0 || r >= kGridRows) {
    std::fill(&colours[first], &colours[end], -1);
    return;
  }
  for (int c = first; c < end; ++c) colours[c] = RoundToInt(grid_[c][r]);
}

int AnsiEncoder::TextRun(int c, int textRow, Terminal& terminal, Cursor& line) {
  // A copy in a local, as in PixelRun.
  Cursor out = line;
  int lastFore = kNoTextColour, lastBack = kNoTextColour;
  do {
    const core::CellParts cell = DecodeTextCell(layer_.at(c, textRow));
    // The remembered foreground is the reduced one, so a blinking cell never
    // matches it and writes its sequence again. A steady cell after a blinking
    // one of the same colours matches it but must stop the blink: its own
    // sequence starts with a reset.
    const bool blinks = cell.fore >= 16;
    if (cell.fore != lastFore || cell.back != lastBack || blinks != terminal.blinkInEffect) {
      AppendTextSequence(out, cell.fore, cell.back, terminal.blinkInEffect);
      // Every sequence but a blinking one starts with a reset or, for a bright
      // cell after blinking, is given one.
      terminal.blinkInEffect = blinks;
      // Only the dark, unblinking cells switch bold and blink off.
      terminal.attributesLeftOn = cell.fore >= 8;
      terminal.shownForeCode =
          cell.fore == 7 && cell.back == 0 ? kDefaultForeCode : ForeCodeOf(ReducedFore(cell.fore));
    }
    out += static_cast<char>(BreaksTheFile(cell.ch) ? ' ' : cell.ch);
    lastFore = ReducedFore(cell.fore);
    lastBack = cell.back;
    ++c;
  } while (c <= kLastColumn && !CellEmpty(c, textRow));
  line = out;
  return c;
}

int AnsiEncoder::PixelRun(int c, int end, int topRow, int bottomRow, Terminal& terminal,
                          Cursor& line) {
  // The run's colours are read first, all at once: a cell then waits on no
  // rounding before it looks up its pair, which keeps the cells overlapping.
  RowColours top, bottom;
  ReadRow(topRow, c, end, top);
  ReadRow(bottomRow, c, end, bottom);
  // Copies in locals, which the compiler keeps in registers: through a reference,
  // every byte stored could be taken to change them.
  Cursor out = line;
  Terminal shown = terminal;
  // The record of the previous pixel cell, not of the terminal: a run starts
  // without one, while the terminal keeps whatever bold or blink a text run left on.
  int lastHigh = kNoHigh;
  int lastBackCode = kNoBackCode;
  int lastForeCode = kNoForeCode;
  bool boldOn = false;
  // Where a cell of colours outside the tables is worked out.
  PixelPair sparePair;
  Look spareLook;
  for (; c < end; ++c) {
    const PixelPair& p = PairOf(top[c], bottom[c], sparePair);
    const Look& look = LookOf(p.high, spareLook);
    const bool solidDark = p.solid && p.high < 8;
    // A solid dark cell that writes a sequence is remembered by the foreground it
    // needs; every other cell by its own.
    int recordedFore = p.foreCode;

    if (p.backCode != lastBackCode || p.high != lastHigh) {
      out += std::string_view("\x1b[");
      // A text run that left bold or blink on would show these pixels bright or
      // blinking: start from a reset. The run's first cell always writes a
      // sequence, so after it neither is on and a reset that switches bold off
      // has no blink left to stop.
      if (shown.attributesLeftOn) {
        out += std::string_view("0;");
        shown.shownForeCode = kDefaultForeCode;
        shown.attributesLeftOn = false;
        shown.blinkInEffect = false;
      }
      if (solidDark) {
        if (boldOn) {
          out += std::string_view("0;");
          shown.shownForeCode = kDefaultForeCode;
        }
        // A solid dark cell shows its background; a shade or symbol on it is black.
        const int target = look.solidDarkFore;
        AppendCode(out, p.backCode);
        // The record of the previous cell can say 30 while the terminal shows
        // grey (after a reset, or after a dark cell that wrote nothing): black
        // shades and symbols always make sure of their black.
        if (lastForeCode != target || (target == kBlackForeCode && shown.shownForeCode != target)) {
          out += ';';
          AppendCode(out, target);
          shown.shownForeCode = target;
        }
        out += 'm';
        recordedFore = target;
      } else {
        out += p.sequence[boldOn];
        shown.shownForeCode = p.foreCode;
      }
      boldOn = p.high > 7;
    }

    uint8_t ch = p.solid ? look.solid : p.half;
    if (look.stippled) {
      const int draw = ShadeDraw();
      if (p.solid) ch = p.high < 8 ? kDarkShade[draw] : kBrightShade[draw];
    }
    out += static_cast<char>(ch);
    lastForeCode = recordedFore;
    lastHigh = p.high;
    lastBackCode = p.backCode;
  }
  line = out;
  terminal = shown;
  return c;
}

// Shade draws 1..10; no two stippled cells in a row draw alike.
int AnsiEncoder::ShadeDraw() {
  int d;
  do {
    d = RandomBelow(10, random_()) + 1;
  } while (d == lastShadeDraw_);
  lastShadeDraw_ = d;
  return d;
}

}  // namespace ansi
