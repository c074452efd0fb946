#include "frontend/batch/ansi_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ansi/tags.h"
#include "frontend/batch/sauce.h"

namespace frontend::batch {

namespace {

constexpr int kColumns = 80;
constexpr int kLines = 76;           // Canvas rows 0..150, two to a line
constexpr int kStoredTextRows = 75;  // what a .ZTX file holds
// Far beyond any real art, and far from overflowing.
constexpr int kRowCap = 1 << 20;
constexpr int kParameterCap = 1 << 20;
// A control sequence longer than this is no sequence; its ESC is dropped.
constexpr size_t kLongestSequence = 32;

constexpr uint8_t kEsc = 27;
constexpr uint8_t kBlank = 32, kFullBlock = 219, kLowerHalf = 220, kUpperHalf = 223;

// ANSI colour digit (30 + digit, 40 + digit) to the program's colour number;
// the table is its own inverse.
constexpr int kDigitColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The screen as a terminal of 80 columns writes it: cursor, attributes, and a
// pending wrap after the 80th column, so an 80-column line followed by its line
// end stays one line.
class Terminal {
 public:
  explicit Terminal(ArtReading& out) : out_(out) {}

  void Feed(std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size();) i = Step(bytes, i);
  }

 private:
  size_t Step(std::span<const uint8_t> bytes, size_t i) {
    const uint8_t b = bytes[i];
    switch (b) {
      case '\r':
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
      default:
        Print(b);
        return i + 1;
    }
  }

  // ESC "[" parameters final-byte; anything else drops the ESC alone.
  size_t Escape(std::span<const uint8_t> bytes, size_t i) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return i + 1;
    std::vector<int> params(1, -1);
    for (size_t k = i + 2; k < bytes.size() && k < i + 2 + kLongestSequence; ++k) {
      const uint8_t c = bytes[k];
      if (c >= '0' && c <= '9') {
        int& p = params.back();
        p = std::min(kParameterCap, (p < 0 ? 0 : p) * 10 + (c - '0'));
      } else if (c == ';') {
        params.push_back(-1);
      } else if (c == '?' || c == '=' || c == ' ') {
        // Private markers and intermediates: part of the sequence, meaning nothing here.
      } else if (c >= 0x40 && c <= 0x7E) {
        Control(c, params);
        return k + 1;
      } else {
        break;
      }
    }
    return i + 1;
  }

  static int Count(const std::vector<int>& params, size_t n) {
    const int p = n < params.size() ? params[n] : -1;
    return p <= 0 ? 1 : p;
  }

  void Control(uint8_t final, const std::vector<int>& params) {
    switch (final) {
      case 'm':
        for (int p : params) Attribute(p < 0 ? 0 : p);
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
      case 'J':
        if (!params.empty() && params[0] == 2) Clear();
        break;
      default:
        return;  // erase-in-line, modes and the rest change no cell we keep
    }
    pendingWrap_ = false;
  }

  void Attribute(int p) {
    if (p == 0) {
      fore_ = 7;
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
      fore_ = p - 30;
    } else if (p == 39) {
      fore_ = 7;
    } else if (p >= 40 && p <= 47) {
      back_ = p - 40;
    } else if (p == 49) {
      back_ = 0;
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
    out_.lines = 0;
    row_ = col_ = 0;
  }

  void Print(uint8_t ch) {
    Wrap();
    Cell(ch);
    if (col_ == kColumns - 1) {
      pendingWrap_ = true;
    } else {
      ++col_;
    }
  }

  void Cell(uint8_t ch) {
    int fore = kDigitColour[fore_] + (bold_ ? 8 : 0);
    int back = kDigitColour[back_];
    if (invert_) std::tie(fore, back) = std::pair(back + (fore & 8), fore % 8);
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
      out_.canvas.at(col_, 2 * row_) = static_cast<uint8_t>(top);
      if (2 * row_ + 1 < kCanvasHeight)
        out_.canvas.at(col_, 2 * row_ + 1) = static_cast<uint8_t>(bottom);
      if (textCol <= core::kLayerCols) out_.layer->MakeEmpty(textCol, textRow);
      return;
    }
    // Codes 1 and 2 are the text editor's marks and never stand in a cell.
    if (textCol > core::kLayerCols || textRow > kStoredTextRows || ch == 1 || ch == 2) {
      ++out_.cellsLeftOut;
      return;
    }
    out_.layer->at(textCol, textRow) = core::EncodeCell(fore + (blink_ ? 16 : 0), back, ch);
  }

  ArtReading& out_;
  int row_ = 0, col_ = 0;
  int savedRow_ = 0, savedCol_ = 0;
  bool pendingWrap_ = false;
  int fore_ = 7, back_ = 0;  // colour digits
  bool bold_ = false, blink_ = false, invert_ = false;
};

// The program's built-in tag line: ESC "[", its colour parameters, one of the
// five lines and the closing ESC "[0m". It signs the file and is no part of the art.
bool IsBuiltInTag(std::string_view line) {
  if (line.substr(0, 2) != "\x1b[") return false;
  for (int n = 1; n <= 5; ++n) {
    const std::string tail = ansi::BuiltInTagLine(n) + "\x1b[0m";
    if (line.size() < 2 + tail.size() || line.substr(line.size() - tail.size()) != tail) continue;
    const std::string_view params = line.substr(2, line.size() - 2 - tail.size());
    if (std::all_of(params.begin(), params.end(),
                    [](char c) { return (c >= '0' && c <= '9') || c == ';'; })) {
      return true;
    }
  }
  return false;
}

std::vector<uint8_t> WithoutBuiltInTags(std::span<const uint8_t> art) {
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
    if (!IsBuiltInTag(bare)) kept.insert(kept.end(), line.begin(), line.end());
    start = end;
  }
  return kept;
}

}  // namespace

ArtReading ReadAnsiArt(std::span<const uint8_t> file) {
  const std::vector<uint8_t> art = WithoutBuiltInTags(file.first(ArtLength(file)));
  ArtReading reading;
  Terminal terminal(reading);
  terminal.Feed(art);
  return reading;
}

}  // namespace frontend::batch
