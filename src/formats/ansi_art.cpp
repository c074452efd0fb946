#include "formats/ansi_art.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ansi_codes.h"
#include "formats/cp437.h"
#include "formats/sauce.h"
#include "formats/tag_lines.h"

namespace formats::ansi_art {

namespace {

using zuv::Canvas;
using zuv::kCanvasHeight;
using zuv::kCanvasWidth;

constexpr int kColumns = 80;
constexpr int kLines = 76;           // Canvas rows 0..150, two to a line
constexpr int kStoredTextRows = 75;  // what a .ZTX file holds
// Far beyond any real art, and far from overflowing.
constexpr int kRowCap = 1 << 20;
constexpr int kParameterCap = 1 << 20;
// A control sequence longer than this is no sequence; its ESC is dropped. Room
// for two 24-bit colours and a few attributes in one sequence.
constexpr size_t kLongestSequence = 128;

constexpr uint8_t kEsc = 27;
constexpr uint8_t kBlank = 32, kDarkShade = 178, kFullBlock = 219, kLowerHalf = 220,
                  kUpperHalf = 223;

// ANSI colour digit (30 + digit, 40 + digit) to the program's colour number.
constexpr const int (&kDigitColour)[8] = ansi_codes::kColourDigit;

struct Rgb {
  uint8_t r, g, b;
};

// The sRGB value of xterm colour n from 16 on: the 6 x 6 x 6 cube, then the greys.
Rgb XtermRgb(int n) {
  constexpr uint8_t kLevel[6] = {0, 95, 135, 175, 215, 255};
  if (n < 232) return {kLevel[(n - 16) / 36], kLevel[(n - 16) / 6 % 6], kLevel[(n - 16) % 6]};
  const auto grey = static_cast<uint8_t>(8 + 10 * (n - 232));
  return {grey, grey, grey};
}

// What a block element code page 437 lacks looks most like: each half of the
// cell shows the foreground when more than half of it is inked. Eighths and
// quadrants from U+2581 on; those code page 437 has stand for themselves.
uint8_t NearestBlock(char32_t code) {
  static constexpr uint8_t kForms[31] = {
      kBlank,     kBlank,     kLowerHalf, 0,          kLowerHalf, kLowerHalf, kFullBlock, 0,
      kFullBlock, kFullBlock, kFullBlock, 0,          kBlank,     kBlank,     kBlank,     0,
      0,          0,          0,          kBlank,     kBlank,     kBlank,     kBlank,     kBlank,
      kLowerHalf, kBlank,     kUpperHalf, kUpperHalf, kBlank,     kBlank,     kLowerHalf,
  };
  if (code < 0x2581 || code > 0x259F) return kBlank;
  const uint8_t form = kForms[code - 0x2581];
  return form != 0 ? form : kBlank;
}

// Marks that join the character before them and take no cell of their own.
bool TakesNoCell(char32_t code) {
  return (code >= 0x0300 && code <= 0x036F) || (code >= 0x200B && code <= 0x200D) ||
         (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF;
}

// East Asian wide and full-width characters, which a terminal draws over two
// cells. (Emoji are left at one: terminals have long disagreed on them.)
bool TakesTwoCells(char32_t code) {
  constexpr std::pair<char32_t, char32_t> kWide[] = {
      {0x1100, 0x115F}, {0x2329, 0x232A}, {0x2E80, 0x303E},   {0x3041, 0x33FF},
      {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},   {0xA960, 0xA97F},
      {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
      {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
  };
  return std::any_of(std::begin(kWide), std::end(kWide), [code](const auto& range) {
    return code >= range.first && code <= range.second;
  });
}

// A well-formed UTF-8 character at text[i]: no overlong form, no surrogate,
// nothing beyond U+10FFFF.
std::optional<std::pair<char32_t, size_t>> StrictUtf8(std::string_view text, size_t i) {
  const auto decoded = DecodeUtf8(text, i);
  if (!decoded) return std::nullopt;
  const auto [code, length] = *decoded;
  constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  return decoded;
}

// Characters that only terminal art draws with: arrows and technical signs, box
// lines, blocks, geometric shapes, braille and the symbols of old home
// computers. Two-byte characters (accented letters, Greek) are left out: pairs
// of code page 437 box lines and shades spell them by chance.
bool DrawsWith(char32_t code) {
  return (code >= 0x2190 && code <= 0x2BFF) || (code >= 0x1FB00 && code <= 0x1FBFF);
}

// Whether a control sequence sets a colour the PC's screen never had: the
// bright 90..97 and 100..107, 256 colours or 24-bit colours. Art with them was
// made for a terminal, and terminals read UTF-8.
bool SetsTerminalColour(std::string_view text, size_t esc) {
  if (esc + 1 >= text.size() || text[esc + 1] != '[') return false;
  int value = -1;
  for (size_t k = esc + 2; k < text.size() && k < esc + 2 + kLongestSequence; ++k) {
    const char c = text[k];
    if (c >= '0' && c <= '9') {
      value = std::min(kParameterCap, (value < 0 ? 0 : value) * 10 + (c - '0'));
      continue;
    }
    if (value == 38 || value == 48 || (value >= 90 && value <= 97) ||
        (value >= 100 && value <= 107)) {
      return c == ';' || c == ':' || c == 'm';
    }
    if (c != ';' && c != ':') return false;
    value = -1;
  }
  return false;
}

// UTF-8 when every byte is part of well-formed UTF-8 and the art draws with
// terminal art's characters, sets a terminal's colours or starts with a
// byte-order mark; everything else is code page 437. Plain ASCII in a
// terminal's colours is read as a terminal shows it too: a full line followed
// by its line end stays one line.
bool LooksLikeUtf8(std::span<const uint8_t> art) {
  const std::string_view text(reinterpret_cast<const char*>(art.data()), art.size());
  bool drawing = text.substr(0, 3) == "\xEF\xBB\xBF";
  bool terminalColours = false;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      if (b == kEsc && !terminalColours) terminalColours = SetsTerminalColour(text, i);
      ++i;
      continue;
    }
    const auto decoded = StrictUtf8(text, i);
    if (!decoded) return false;
    drawing = drawing || DrawsWith(decoded->first);
    i += decoded->second;
  }
  return drawing || terminalColours;
}

// How the art's own display shows it.
struct Display {
  bool utf8 = false;
  bool ice = false;           // blink brightens the background instead
  bool crEndsLine = false;    // a carriage return alone ends a line
  bool fillUnderText = true;  // the pixels under a text cell take its colours
};

// The screen as the art's own display writes it: cursor, attributes and, for
// UTF-8 art, a pending wrap after the 80th column.
class Terminal {
 public:
  Terminal(ArtReading& out, const Display& display, NearestColour nearest)
      : out_(out),
        utf8_(display.utf8),
        crEndsLine_(display.crEndsLine),
        fillUnderText_(display.fillUnderText),
        ice_(display.ice),
        nearest_(nearest) {
    xterm_.fill(-1);
  }

  void Feed(std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t i = utf8_ && text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < bytes.size()) i = Step(bytes, text, i);
  }

 private:
  size_t Step(std::span<const uint8_t> bytes, std::string_view text, size_t i) {
    const uint8_t b = bytes[i];
    switch (b) {
      case '\r':
        if (crEndsLine_) Down(1);
        col_ = 0;
        pendingWrap_ = false;
        return i + 1;
      case '\n':
        Down(1);
        col_ = 0;
        return i + 1;
      case '\t':
        Wrap();
        col_ = std::min(kColumns - 1, (col_ / 8 + 1) * 8);
        return i + 1;
      case kEsc:
        return Escape(bytes, i);
      case 0:
        // The PC's character 0 is an empty glyph, as ansilove draws it; a
        // terminal skips the byte.
        if (!utf8_) Print(kBlank);
        return i + 1;
      default:
        if (utf8_ && (b < 0x20 || b == 0x7F)) return TerminalControl(b, i);
        if (b < 0x80 || !utf8_) {
          Print(b);
          return i + 1;
        }
        return Character(text, i);
    }
  }

  // The other control bytes of UTF-8 art, which a terminal shows no character
  // for: a backspace steps back, vertical tab and form feed go down a line as
  // a line feed does, the rest (a bell, DEL) leave the screen as it is.
  size_t TerminalControl(uint8_t b, size_t i) {
    if (b == 8) {
      col_ = std::max(0, col_ - 1);
      pendingWrap_ = false;
    } else if (b == 11 || b == 12) {
      Down(1);
      col_ = 0;
    }
    return i + 1;
  }

  // A character of UTF-8 art beyond ASCII: its code page 437 form, or for one
  // without, the nearest block or a blank, counted. A byte that starts no
  // well-formed character is such a character too.
  size_t Character(std::string_view text, size_t i) {
    const auto decoded = StrictUtf8(text, i);
    if (!decoded) {
      ++out_.charactersWithoutForm;
      Print(kBlank);
      return i + 1;
    }
    const auto [code, length] = *decoded;
    if (TakesNoCell(code)) return i + length;
    const bool wide = TakesTwoCells(code);
    // Full-width letters and signs are the ASCII ones drawn wider.
    const char32_t narrow = code >= 0xFF01 && code <= 0xFF5E ? code - 0xFEE0 : code;
    const uint8_t shown = Cp437Shown(narrow);
    // A wide character that no longer fits on the line goes to the next one.
    if (wide && col_ == kColumns - 1) pendingWrap_ = true;
    if (shown != kCp437StandIn) {
      Print(shown);
    } else {
      ++out_.charactersWithoutForm;
      Print(NearestBlock(code));
    }
    if (wide) Print(kBlank);
    return i + length;
  }

  // The values of a control sequence; `joined` marks a value that follows a
  // colon, a part of the value before it.
  struct Parameters {
    std::vector<int> values = {-1};
    std::vector<bool> joined = {false};
    bool dec = false;  // a private mode, "?" before the values
    int at(size_t n) const { return n < values.size() ? values[n] : -1; }
  };

  // A terminal's control string, ESC and one of "P" (device control: sixel
  // pictures), "]" (operating system command: iTerm's pictures), "_" (kitty's
  // pictures), "^" or "X", up to the string terminator ESC "\" (or, ending an
  // operating system command, a bell): no screen shows any of it.
  static bool StartsControlString(uint8_t c) {
    return c == 'P' || c == ']' || c == '_' || c == '^' || c == 'X';
  }
  size_t ControlString(std::span<const uint8_t> bytes, size_t i) {
    ++out_.controlStrings;
    const bool command = bytes[i + 1] == ']';
    for (size_t k = i + 2; k < bytes.size(); ++k) {
      if (bytes[k] == kEsc && k + 1 < bytes.size() && bytes[k + 1] == '\\') return k + 2;
      if (command && bytes[k] == 7) return k + 1;
    }
    return bytes.size();
  }

  // ESC "[" parameters final-byte, a control string, a character set's
  // designation (ESC "(B", as terminal tools reset with) or the cursor's save
  // and restore (ESC "7", ESC "8"). Anything else drops the ESC alone in code
  // page 437 art, as ansilove does, and takes the byte after it too in UTF-8
  // art, as a terminal does.
  size_t Escape(std::span<const uint8_t> bytes, size_t i) {
    if (i + 1 >= bytes.size()) return i + 1;
    const uint8_t next = bytes[i + 1];
    if (StartsControlString(next)) return ControlString(bytes, i);
    if (std::string_view("()*+-./").find(static_cast<char>(next)) != std::string_view::npos) {
      return std::min(bytes.size(), i + 3);
    }
    if (next == '7' || next == '8') {
      Control(next == '7' ? 's' : 'u', Parameters{});
      return i + 2;
    }
    if (next != '[') return utf8_ && next >= 0x30 && next <= 0x7E ? i + 2 : i + 1;
    Parameters params;
    for (size_t k = i + 2; k < bytes.size() && k < i + 2 + kLongestSequence; ++k) {
      const uint8_t c = bytes[k];
      if (c >= '0' && c <= '9') {
        int& p = params.values.back();
        p = std::min(kParameterCap, (p < 0 ? 0 : p) * 10 + (c - '0'));
      } else if (c == ';' || c == ':') {
        params.values.push_back(-1);
        params.joined.push_back(c == ':');
      } else if (c == '?' || c == '=' || c == '<' || c == '>' || c == ' ') {
        // Private markers and intermediates: part of the sequence, meaning
        // nothing here but for the "?" of the modes.
        params.dec = params.dec || c == '?';
      } else if (c >= 0x40 && c <= 0x7E) {
        Control(c, params);
        return k + 1;
      } else {
        break;
      }
    }
    return i + 1;
  }

  static int Count(const Parameters& params, size_t n) {
    const int p = params.at(n);
    return p <= 0 ? 1 : p;
  }

  void Control(uint8_t final, const Parameters& params) {
    switch (final) {
      case 'm':
        Attributes(params);
        return;
      case 'A':
        row_ = std::max(0, row_ - Count(params, 0));
        break;
      case 'B':
        Down(Count(params, 0));
        break;
      case 'C':
        col_ = std::min(kColumns - 1, col_ + Count(params, 0));
        break;
      case 'D':
        col_ = std::max(0, col_ - Count(params, 0));
        break;
      case 'H':
      case 'f':
        row_ = std::min(kRowCap, Count(params, 0) - 1);
        col_ = std::min(kColumns - 1, Count(params, 1) - 1);
        break;
      case 's':
        savedRow_ = row_;
        savedCol_ = col_;
        break;
      case 'u':
        row_ = savedRow_;
        col_ = savedCol_;
        break;
      case 't':
        PabloColour(params);
        return;
      case 'K':
        // A terminal erases in the background colour; the PC's art and
        // ansilove leave the line as it is.
        if (utf8_) EraseInLine(params.at(0));
        return;
      case 'h':
      case 'l':
        // The art terminals' mode 33: blink shows as a bright background.
        if (params.dec && params.at(0) == 33) ice_ = final == 'h';
        return;
      case 'J':
        if (params.at(0) == 2) Clear();
        break;
      default:
        return;  // modes and the rest change no cell we keep
    }
    pendingWrap_ = false;
  }

  // Select graphic rendition, the extended colours included: 38 and 48 with
  // ";5;N" or ";2;R;G;B", or their colon forms ":5:N", ":2:R:G:B" and
  // ":2:SPACE:R:G:B".
  void Attributes(const Parameters& params) {
    const size_t n = params.values.size();
    for (size_t i = 0; i < n;) {
      size_t end = i + 1;
      while (end < n && params.joined[end]) ++end;
      const int p = std::max(0, params.values[i]);
      if (p != 38 && p != 48) {
        Attribute(p);
        i = end;
        continue;
      }
      std::optional<int> colour;
      if (end - i > 1) {
        const size_t parts = end - i;
        const int kind = params.at(i + 1);
        if (kind == 5) {
          colour = Indexed(params.at(i + 2));
        } else if (kind == 2) {
          const size_t first = parts >= 6 ? i + 3 : i + 2;
          colour = Direct(params.at(first), params.at(first + 1), params.at(first + 2));
        }
        i = end;
      } else {
        const int kind = params.at(i + 1);
        if (kind == 5) {
          colour = Indexed(params.at(i + 2));
          i += 3;
        } else if (kind == 2) {
          colour = Direct(params.at(i + 2), params.at(i + 3), params.at(i + 4));
          i += 5;
        } else {
          i += 2;
        }
      }
      if (!colour) continue;
      if (p == 38) {
        fore_ = {*colour, false};
      } else {
        back_ = *colour;
      }
    }
  }

  // Erase in line: from the cursor to the end (0), from the start to the
  // cursor (1) or all of it (2), as blanks in the current background.
  void EraseInLine(int mode) {
    const int from = mode == 1 || mode == 2 ? 0 : col_;
    const int to = mode == 1 ? col_ : kColumns - 1;
    const int back = ShownBack();
    const int keepCol = col_;
    for (col_ = from; col_ <= to && col_ < kCanvasWidth && row_ < kLines; ++col_) {
      Pixels(back, back);
      if (col_ + 1 <= kLayerCols) out_.layer->MakeEmpty(col_ + 1, row_ + 1);
    }
    col_ = keepCol;
  }

  // PabloDraw's 24-bit colours: ESC "[0;R;G;Bt" the background, "[1;R;G;Bt"
  // the foreground.
  void PabloColour(const Parameters& params) {
    const int layer = params.at(0);
    if (params.values.size() != 4 || (layer != 0 && layer != 1)) return;
    const std::optional<int> colour = Direct(params.at(1), params.at(2), params.at(3));
    if (!colour) return;
    if (layer == 1) {
      fore_ = {*colour, false};
    } else {
      back_ = *colour;
    }
  }

  std::optional<int> Indexed(int n) {
    if (n < 0 || n > 255) return std::nullopt;
    if (n < 16) return kDigitColour[n & 7] + (n & 8);
    int& colour = xterm_[static_cast<size_t>(n)];
    if (colour < 0) {
      const Rgb c = XtermRgb(n);
      colour = nearest_(c.r, c.g, c.b);
    }
    return colour;
  }

  std::optional<int> Direct(int r, int g, int b) {
    auto level = [](int v) { return v < 0 ? 0 : v; };
    r = level(r), g = level(g), b = level(b);
    if (r > 255 || g > 255 || b > 255) return std::nullopt;
    const int rgb = (r << 16) | (g << 8) | b;
    if (rgb != lastRgb_) {
      lastRgb_ = rgb;
      lastRgbColour_ =
          nearest_(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    }
    return lastRgbColour_;
  }

  void Attribute(int p) {
    if (p == 0) {
      fore_ = {7, true};
      back_ = 0;
      bold_ = blink_ = invert_ = false;
    } else if (p == 1) {
      bold_ = true;
    } else if (p == 5 || p == 6) {
      blink_ = true;
    } else if (p == 7) {
      invert_ = true;
    } else if (p == 22) {
      bold_ = false;
    } else if (p == 25) {
      blink_ = false;
    } else if (p == 27) {
      invert_ = false;
    } else if (p >= 30 && p <= 37) {
      fore_ = {kDigitColour[p - 30], true};
    } else if (p == 39) {
      fore_ = {7, true};
    } else if (p >= 40 && p <= 47) {
      back_ = kDigitColour[p - 40];
    } else if (p == 49) {
      back_ = 0;
    } else if (p >= 90 && p <= 97) {
      fore_ = {kDigitColour[p - 90] + 8, false};
    } else if (p >= 100 && p <= 107) {
      back_ = kDigitColour[p - 100] + 8;
    }
  }

  void Down(int n) {
    row_ = std::min(kRowCap, row_ + n);
    pendingWrap_ = false;
  }

  void Wrap() {
    if (!pendingWrap_) return;
    Down(1);
    col_ = 0;
  }

  void Clear() {
    out_.canvas = Canvas{};
    out_.layer->Clear();
    out_.cellsLeftOut = 0;
    out_.charactersWithoutForm = 0;
    out_.lines = 0;
    row_ = col_ = 0;
  }

  void Print(uint8_t ch) {
    Wrap();
    Cell(ch);
    if (col_ < kColumns - 1) {
      ++col_;
    } else if (utf8_) {
      pendingWrap_ = true;
    } else {
      Down(1);
      col_ = 0;
    }
  }

  // The background as shown: in iCE colours blink brightens it.
  int ShownBack() const { return back_ < 8 && ice_ && blink_ ? back_ + 8 : back_; }

  // The colours a cell is drawn in, 0..15 each. Reversed, the brightness bold
  // gives stays with the foreground, as on the PC, and so does the brightness
  // blink gives the background in iCE colours.
  std::pair<int, int> Colours() const {
    const int bright = bold_ && fore_.boldable ? 8 : 0;
    const int lit = ice_ && blink_ ? 8 : 0;
    if (!invert_) return {fore_.colour + bright, ShownBack()};
    return {back_ < 8 ? back_ + bright : back_,
            fore_.colour < 8 ? fore_.colour + lit : fore_.colour};
  }

  void Cell(uint8_t ch) {
    const auto [fore, back] = Colours();
    out_.lines = std::max(out_.lines, row_ + 1);

    const bool block = ch == kBlank || ch == kFullBlock || ch == kLowerHalf || ch == kUpperHalf;
    const int textCol = col_ + 1, textRow = row_ + 1;
    if (block) {
      const int top = ch == kBlank || ch == kLowerHalf ? back : fore;
      const int bottom = ch == kBlank || ch == kUpperHalf ? back : fore;
      if (col_ >= kCanvasWidth || row_ >= kLines) {
        if (top != 0 || bottom != 0) ++out_.cellsLeftOut;
        return;
      }
      Pixels(top, bottom);
      if (textCol <= kLayerCols) out_.layer->MakeEmpty(textCol, textRow);
      return;
    }
    if (fillUnderText_ && col_ < kCanvasWidth && row_ < kLines) {
      const int shown = ch == kDarkShade ? fore : back;
      Pixels(shown, shown);
    }
    // Codes 1 and 2 are the text editor's marks and never stand in a cell.
    if (textCol > kLayerCols || textRow > kStoredTextRows || ch == 1 || ch == 2) {
      ++out_.cellsLeftOut;
      return;
    }
    // A text cell's background is one of the eight dark colours: a bright one
    // keeps its hue.
    const bool blinking = blink_ && !ice_;
    out_.layer->at(textCol, textRow) = EncodeCell(fore + (blinking ? 16 : 0), back % 8, ch);
  }

  void Pixels(int top, int bottom) {
    out_.canvas.at(col_, 2 * row_) = static_cast<uint8_t>(top);
    if (2 * row_ + 1 < kCanvasHeight)
      out_.canvas.at(col_, 2 * row_ + 1) = static_cast<uint8_t>(bottom);
  }

  // A foreground colour; those of SGR 30..37 and 39 turn bright with bold.
  struct Pen {
    int colour = 7;
    bool boldable = true;
  };

  ArtReading& out_;
  const bool utf8_, crEndsLine_, fillUnderText_;
  bool ice_;
  int row_ = 0, col_ = 0;
  int savedRow_ = 0, savedCol_ = 0;
  bool pendingWrap_ = false;
  Pen fore_;
  int back_ = 0;  // colour 0..15
  bool bold_ = false, blink_ = false, invert_ = false;
  int lastRgb_ = -1, lastRgbColour_ = 0;
  NearestColour nearest_;
  std::array<int, 256> xterm_{};  // the palette colour of each xterm colour, once asked
};

// Art saved with carriage returns alone for line ends, as old Macintosh
// editors saved text: two or more of them and not one line feed. Read as a
// screen reads it, every line would be drawn over the first.
bool EndsLinesWithCarriageReturns(std::span<const uint8_t> art) {
  return std::find(art.begin(), art.end(), '\n') == art.end() &&
         std::count(art.begin(), art.end(), '\r') >= 2;
}

// The art without the program's built-in tag lines; `tagged` tells whether it had one.
std::vector<uint8_t> WithoutBuiltInTags(std::span<const uint8_t> art, bool& tagged) {
  const std::string_view text(reinterpret_cast<const char*>(art.data()), art.size());
  std::vector<uint8_t> kept;
  kept.reserve(art.size());
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    end = end == std::string_view::npos ? text.size() : end + 2;
    std::string_view line = text.substr(start, end - start);
    std::string_view bare =
        line.substr(0, line.size() >= 2 && line.substr(line.size() - 2) == "\r\n" ? line.size() - 2
                                                                                  : line.size());
    // The UTF-8 form of the program's art writes the tag line's characters in
    // their Unicode forms.
    if (tag_lines::IsBuiltInTagLine(bare) || tag_lines::IsBuiltInTagLine(Cp437FromUtf8(bare))) {
      tagged = true;
    } else {
      kept.insert(kept.end(), line.begin(), line.end());
    }
    start = end;
  }
  return kept;
}

}  // namespace

ArtReading Read(std::span<const uint8_t> file, ArtEncoding encoding, NearestColour nearest) {
  bool tagged = false;
  const std::vector<uint8_t> art = WithoutBuiltInTags(file.first(sauce::ArtLength(file)), tagged);
  ArtReading reading;
  const bool utf8 =
      encoding == ArtEncoding::Utf8 || (encoding == ArtEncoding::Guess && LooksLikeUtf8(art));
  reading.encoding = utf8 ? ArtEncoding::Utf8 : ArtEncoding::Cp437;
  const Display display{.utf8 = utf8,
                        .ice = sauce::IceColours(file),
                        .crEndsLine = EndsLinesWithCarriageReturns(art),
                        .fillUnderText = !tagged};
  Terminal terminal(reading, display, nearest);
  terminal.Feed(art);
  return reading;
}

}  // namespace formats::ansi_art
