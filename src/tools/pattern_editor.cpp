#include "tools/pattern_editor.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/layout.h"
#include "platform/keys.h"
#include "platform/number_text.h"

namespace tools {

namespace {

using platform::Machine;
using platform::PutMode;
namespace keys = platform::keys;

// The pattern editor works on the error choice's page.
constexpr int kWorkPage = core::kErrorPage;
constexpr int kHelpColumn = 18;
constexpr std::array<std::pair<int, std::string_view>, 9> kHelp = {{
    {1, "Fill Pattern definishun"},
    {3, "Space bar to toggle   "},
    {4, "betwixt color grid    "},
    {5, "and pattern grid.     "},
    {7, "Cursor keyz move you  "},
    {8, "around gridz.         "},
    {10, "Enter key to place a  "},
    {11, "color on tha grid.    "},
    {13, "hit 'F' when finished."},
}};

// The four diagonal neighbours of the pen, drawn and the pen brought back each time.
constexpr std::string_view kCross = "nenhngnf";

constexpr int kSelectionColour = 12;

// Steps one place along a cycle of `size` places counted from `first`.
int Wrapped(int value, int first, int size) {
  if (value < first) return first + size - 1;
  if (value > first + size - 1) return first;
  return value;
}

class Editor {
 public:
  Editor(Machine& m, core::State& s, int rows) : m_(m), s_(s), rows_(rows) {}

  void Run() {
    Prepare();
    while (true) {
      const std::string key = m_.PollKey();
      Flash();
      if (key.empty()) continue;
      if (key == "F" || key == "f") break;
      if (inColourGrid_) {
        ColourGridKey(key);
      } else {
        PatternGridKey(key);
      }
    }
    Finish();
  }

 private:
  // The part of the grid in use, (0,0)-(81,10n), between the drawn page and
  // PatternPageImage.
  void TakeGrid() { m_.GetBlock(0, 0, 81, 10 * rows_, s_.session.PatternPageImage); }
  void PutGrid() { m_.PutBlock(0, 0, s_.session.PatternPageImage, 0, PutMode::Replace); }

  // Built on page 3 while page 1 is shown, so the editor appears in one piece.
  void Prepare() {
    m_.SetScreenPages(kPatternPage, 1);
    TakeGrid();
    m_.SetScreenPages(kWorkPage, 1);
    m_.ClearScreen();
    PutGrid();
    m_.SetTextColor(15);
    for (const auto& [row, text] : kHelp) m_.PrintAt(row, kHelpColumn, text, false);
    for (int i = 0; i <= 3; ++i) {
      for (int j = 0; j <= 3; ++j) {
        m_.FillBox(200 + 10 * i, 150 + 10 * j, 208 + 10 * i, 158 + 10 * j, 4 * i + j);
      }
    }
    SelectionBox(kSelectionColour);
    m_.SetScreenPages(kWorkPage, kWorkPage);
  }

  void SelectionBox(int colour) {
    m_.DrawBox(199 + 10 * i_, 149 + 10 * j_, 209 + 10 * i_, 159 + 10 * j_, colour);
  }

  // The cell cursor is a small cross flashing black, white and black; the selection
  // box flashes red and black.
  void Flash() {
    if (inColourGrid_) {
      SelectionBox(kSelectionColour);
      SelectionBox(0);
      return;
    }
    m_.SetPixel(10 * c_ - 5, 10 * r_ - 5, 0);
    std::string cross(kCross);
    cross.append("c15").append(kCross).append("c0").append(kCross);
    m_.DrawTurtle(cross);
  }

  // The cross ends every flash black; it is wiped off when the cursor leaves the cell
  // so the pattern's picture shows only the cells' colours.
  void EraseCross() { ColourSquare(s_.document.PatternCells[c_][r_]); }

  void ColourSquare(int colour) {
    m_.FillBox(10 * c_ - 8, 10 * r_ - 8, 10 * c_ - 2, 10 * r_ - 2, colour);
  }

  void PatternGridKey(const std::string& key) {
    if (keys::MovesUp(key) || keys::MovesDown(key) || keys::MovesLeft(key) ||
        keys::MovesRight(key)) {
      EraseCross();
      if (keys::MovesUp(key)) r_ = Wrapped(r_ - 1, 1, rows_);
      if (keys::MovesDown(key)) r_ = Wrapped(r_ + 1, 1, rows_);
      if (keys::MovesLeft(key)) c_ = Wrapped(c_ - 1, 1, kPatternColumns);
      if (keys::MovesRight(key)) c_ = Wrapped(c_ + 1, 1, kPatternColumns);
    } else if (key == keys::kEnter) {
      ColourSquare(selected_);
      s_.document.PatternCells[c_][r_] = static_cast<int16_t>(selected_);
    } else if (key == keys::kSpace) {
      EraseCross();
      inColourGrid_ = true;
    } else if (key == "!") {
      ClearPattern();
    }
  }

  void ColourGridKey(const std::string& key) {
    if (keys::MovesUp(key)) --j_;
    if (keys::MovesDown(key)) ++j_;
    if (keys::MovesLeft(key)) --i_;
    if (keys::MovesRight(key)) ++i_;
    i_ = Wrapped(i_, 0, 4);
    j_ = Wrapped(j_, 0, 4);
    selected_ = 4 * i_ + j_;
    if (key == keys::kSpace) {
      inColourGrid_ = false;
      SelectionBox(kSelectionColour);
    }
  }

  // All 15 rows go, the hidden ones too.
  void ClearPattern() {
    m_.SetScreenPages(kPatternPage, kWorkPage);
    DrawEmptyPatternGrid(m_);
    TakeGrid();
    m_.SetScreenPages(kWorkPage, kWorkPage);
    PutGrid();
    for (auto& column : s_.document.PatternCells) column.fill(0);
  }

  void Finish() {
    SelectionBox(0);
    if (!inColourGrid_) EraseCross();
    s_.document.fillTile = FillTileOf(s_.document.PatternCells, rows_);
    TakeGrid();
    m_.SetScreenPages(kPatternPage, kWorkPage);
    PutGrid();
    m_.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  }

  Machine& m_;
  core::State& s_;
  const int rows_;
  int r_ = 1, c_ = 1;  // cell cursor
  bool inColourGrid_ = false;
  int i_ = 0, j_ = 0;  // colour cursor
  int selected_ = 0;
};

}  // namespace

void PatternEditor(Machine& m, core::State& s, float rows) {
  Editor(m, s, std::clamp(platform::RoundToInt(rows), 1, kMostPatternRows)).Run();
}

std::string FillTileOf(const decltype(core::State::Document::PatternCells)& cells, int rows) {
  std::string tile;
  for (int r = 1; r <= std::min(rows, kMostPatternRows); ++r) {
    for (int p = 0; p < 4; ++p) {
      unsigned byte = 0;
      for (int c = 1; c <= kPatternColumns; ++c) {
        if ((cells[c][r] >> p) & 1) byte |= 0x80u >> (c - 1);
      }
      tile.push_back(static_cast<char>(byte));
    }
  }
  return tile;
}

void DrawEmptyPatternGrid(Machine& m) {
  m.FillBox(0, 0, 80, 150, 0);
  m.DrawBox(0, 0, 80, 150, 15);
  for (int x = 10; x <= 70; x += 10) m.DrawLine(x, 0, x, 150, 15);
  for (int y = 10; y <= 140; y += 10) m.DrawLine(0, y, 80, y, 15);
}

}  // namespace tools
