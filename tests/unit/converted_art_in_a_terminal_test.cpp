// The conversion's lines as a terminal shows them: the UTF-8 form of what the
// encoder writes goes through the shell's terminal emulator (libvterm), and
// every cell must come out as the pixels or the text cell it stands for, with
// the attributes a text run leaves behind having no say over the next cells.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "ansi/ansi_encoder.h"
#include "core/state.h"
#include "core/text_layer.h"
#include "frontend/batch/utf8_art.h"
#include "platform/terminal.h"

namespace {

using platform::kTextCols;

constexpr uint8_t kBlank = 32, kFullBlock = 219, kLowerHalf = 220, kUpperHalf = 223;
constexpr int kLinesShown = 24;  // the terminal's rows but one, so nothing scrolls

struct Picture {
  core::ConversionGridTable grid{};
  core::TextLayer layer;
};

// What a cell must show: the two halves' colours, or a character with its colours.
struct Seen {
  uint8_t ch;
  int top, bottom;  // for a pixel cell
  int attr;         // for a text cell
};

// The conversion shows two different bright colours with the lower one dark.
std::pair<int, int> PixelsShown(int top, int bottom) {
  const int high = std::max(top, bottom);
  int low = std::min(top, bottom);
  if (low > 7 && high != low) low -= 8;
  return {top == high ? high : low, bottom == high ? high : low};
}

// Lines of random pixels with text runs in every colour, blinking or not, at
// random places, some reaching the last column.
Picture RandomPicture(unsigned seed, int lines) {
  Picture p;
  std::mt19937 random(seed);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int row = 0; row < 2 * lines + 2; ++row) {
    // Runs of one colour, as pictures have, and single pixels between them.
    int colour = below(16);
    for (int c = ansi::kFirstColumn; c <= ansi::kLastColumn; ++c) {
      if (below(4) == 0) colour = below(16);
      p.grid[c][row] = static_cast<float>(colour);
    }
  }
  for (int line = 0; line < lines; ++line) {
    const int textRow = line + 1;
    for (int c = ansi::kFirstColumn; c <= ansi::kLastColumn;) {
      if (below(6) != 0) {
        ++c;
        continue;
      }
      const int length = 1 + below(5);
      const int fore = below(32), back = below(8);
      for (int k = 0; k < length && c <= ansi::kLastColumn; ++k, ++c) {
        // Letters, and code page 437's box lines and accents.
        const uint8_t ch = below(3) == 0 ? static_cast<uint8_t>(128 + below(48))
                                         : static_cast<uint8_t>('A' + below(26));
        p.layer.at(c, textRow) = core::EncodeCell(below(3) == 0 ? below(32) : fore, back, ch);
      }
    }
  }
  return p;
}

std::vector<std::string> EncodedLines(const Picture& p, int lines) {
  std::array<float, 16> noStipple{}, noSymbol{};
  noSymbol.fill(1);
  ansi::AnsiEncoder encoder(p.grid, p.layer, noStipple, noSymbol, [] { return 0.5f; });
  std::vector<std::string> out(static_cast<size_t>(lines));
  for (int line = 0; line < lines; ++line) encoder.EncodeLine(2.0f * line, out[line]);
  return out;
}

Seen Expected(const Picture& p, int line, int c) {
  const core::TextCell& cell = p.layer.at(c, line + 1);
  if (!p.layer.IsEmpty(c, line + 1)) {
    const auto parts = formats::DecodeCell(cell);
    return {cell[3], 0, 0, (parts.fore % 16) | parts.back << 4 | (parts.fore >= 16 ? 0x80 : 0)};
  }
  const auto [top, bottom] =
      PixelsShown(static_cast<int>(p.grid[c][2 * line]), static_cast<int>(p.grid[c][2 * line + 1]));
  return {0, top, bottom, 0};
}

TEST(ConvertedArtInATerminal, EveryCellShowsItsPixelsOrItsTextCell) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    const Picture p = RandomPicture(seed, kLinesShown);
    const std::vector<std::string> lines = EncodedLines(p, kLinesShown);
    std::string art;
    for (const std::string& line : lines) art += line + "\r\n";
    art.resize(art.size() - 2);  // the last line end would scroll the first line away

    platform::Terminal terminal;
    terminal.Feed(frontend::batch::Cp437ArtToUtf8(art));
    platform::TextPage page{};
    terminal.DrawInto(page);

    int wrong = 0;
    for (int line = 0; line < kLinesShown; ++line) {
      for (int c = ansi::kFirstColumn; c <= ansi::kLastColumn; ++c) {
        const platform::TextCellAttr shown = page[line * kTextCols + (c - 1)];
        const Seen want = Expected(p, line, c);
        bool right;
        if (want.ch != 0) {
          right = shown.ch == want.ch && shown.attr == want.attr;
        } else {
          const int fore = shown.attr & 15, back = shown.attr >> 4 & 7;
          const bool blinks = (shown.attr & 0x80) != 0;
          const bool block = shown.ch == kBlank || shown.ch == kFullBlock ||
                             shown.ch == kLowerHalf || shown.ch == kUpperHalf;
          const int top = shown.ch == kFullBlock || shown.ch == kUpperHalf ? fore : back;
          const int bottom = shown.ch == kFullBlock || shown.ch == kLowerHalf ? fore : back;
          right = block && !blinks && top == want.top && bottom == want.bottom;
        }
        if (!right && ++wrong <= 5) {
          ADD_FAILURE() << "line " << line + 1 << " column " << c << " of "
                        << testing::PrintToString(lines[line]) << " shows character "
                        << int(shown.ch) << " in attribute " << std::hex << int(shown.attr);
        }
      }
      // Nothing beyond the 77 columns: the line's end resets and leaves them blank.
      for (int c = ansi::kLastColumn + 1; c <= kTextCols; ++c) {
        EXPECT_EQ(page[line * kTextCols + (c - 1)], (platform::TextCellAttr{' ', 0x07}))
            << "line " << line + 1 << " column " << c;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
