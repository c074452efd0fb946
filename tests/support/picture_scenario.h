// Pieces shared by the scenario tests that paint on the Canvas and go through the
// picture manager: the run in a folder, the files it leaves, the text read back
// from a page, the Canvas as a picture and a painter that knows what its keys draw.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "frontend/headless/run.h"
#include "platform/fonts.h"
#include "platform/machine.h"
#include "support/scenario.h"

namespace testing_support {

inline constexpr int kCanvasW = 79;
inline constexpr int kCanvasH = 151;

// ---- the run's surroundings ------------------------------------------------------

// Runs `keys` after the title screens in `dir`.
inline frontend::headless::Run RunIn(const std::filesystem::path& dir, const std::string& keys) {
  return frontend::headless::RunScript(kPastTitle + keys, Options(dir));
}

// The whole file as a string of bytes, which the tests cut and compare as text.
inline std::string ReadByteString(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

inline std::set<std::string> FileNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

// ---- reading the screen ------------------------------------------------------------

// The character in a text cell (row and column from 1) of a graphics page, read
// back through the 8 x 8 font in either colour assignment; '?' when nothing matches.
inline char CellChar(const platform::GraphicsPage& page, int row, int col) {
  auto at = [&](int x, int y) { return page[((row - 1) * 8 + y) * 320 + (col - 1) * 8 + x]; };
  std::set<int> colours;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) colours.insert(at(x, y));
  }
  if (colours.size() == 1) return ' ';
  if (colours.size() > 2) return '?';
  int a = *colours.begin(), b = *colours.rbegin();
  auto matches = [&](int code, int fg) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        bool on = platform::fonts::kFont8x8[code][y] & (0x80 >> x);
        if (on != (at(x, y) == fg)) return false;
      }
    }
    return true;
  };
  for (int code = 33; code < 127; ++code) {
    if (matches(code, a) || matches(code, b)) return static_cast<char>(code);
  }
  return '?';
}

// The 40 characters of a text row of a graphics page.
inline std::string RowText(const platform::GraphicsPage& page, int row) {
  std::string text;
  for (int col = 1; col <= 40; ++col) text += CellChar(page, row, col);
  return text;
}

// A text row as RowText reads it: `text`, then blanks to the 40th column.
inline std::string FullRow(const std::string& text) {
  return text + std::string(text.size() < 40 ? 40 - text.size() : 0, ' ');
}

// A page above the clock row, which the main loop rewrites whenever a second passes.
inline std::vector<uint8_t> AboveClockRow(const platform::GraphicsPage& page) {
  return {page.begin(), page.begin() + 192 * platform::kWidth};
}

inline bool AllBlack(const platform::GraphicsPage& page) {
  return std::all_of(page.begin(), page.end(), [](uint8_t c) { return c == 0; });
}

// Every colour in the cells firstCol..lastCol of a text row.
inline std::set<int> ColoursOfCells(const platform::GraphicsPage& page, int row, int firstCol,
                                    int lastCol) {
  std::set<int> colours;
  for (int y = (row - 1) * 8; y < row * 8; ++y) {
    for (int x = (firstCol - 1) * 8; x < lastCol * 8; ++x) colours.insert(page[y * 320 + x]);
  }
  return colours;
}

// Row 25 while a dialog waits: `prefix`, then the clock text, in light red on
// black.
inline void ExpectClockRow(const platform::GraphicsPage& page, const std::string& prefix) {
  const std::string row = RowText(page, 25);
  EXPECT_EQ(row.substr(0, prefix.size()), prefix);
  EXPECT_TRUE(IsClockText(row.substr(prefix.size(), 10))) << row;
  EXPECT_EQ(ColoursOfCells(page, 25, 1, static_cast<int>(prefix.size()) + 10),
            (std::set<int>{0, 12}));
}

// ---- the Canvas ---------------------------------------------------------------------

using Picture = std::array<uint8_t, kCanvasW * kCanvasH>;

// The Canvas at (120, 10) of a page.
inline Picture CanvasOf(const platform::GraphicsPage& page) {
  Picture p{};
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) p[y * kCanvasW + x] = page[(y + 10) * 320 + x + 120];
  }
  return p;
}

// How many pixels differ, so a failure tells how far off the picture is.
inline int Differences(const Picture& a, const Picture& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// Moves the 1 x 1 cursor with its keys and keeps the picture they paint: the
// cursor leaves its colour wherever it goes, starting black at (40, 75).
class Painter {
 public:
  Painter() {
    picture_.fill(15);
    Paint();
  }
  Painter& Move(int dx, int dy, int times) {
    for (int i = 0; i < times; ++i) {
      keys_ += dx > 0 ? "{Right}" : dx < 0 ? "{Left}" : dy > 0 ? "{Down}" : "{Up}";
      x_ = std::clamp(x_ + dx, 0, kCanvasW - 1);
      y_ = std::clamp(y_ + dy, 0, kCanvasH - 1);
      Paint();
    }
    return *this;
  }
  // Keys of the non-draw mode taking the cursor to (x, y) without painting on the
  // way; the main loop paints it there on leaving.
  Painter& NonDrawTo(int x, int y) {
    keys_ += "n";
    for (; x_ != x; x_ += x > x_ ? 1 : -1) keys_ += x > x_ ? "{Right}" : "{Left}";
    for (; y_ != y; y_ += y > y_ ? 1 : -1) keys_ += y > y_ ? "{Down}" : "{Up}";
    keys_ += "{Enter}";
    Paint();
    return *this;
  }
  // Keys of a command that leaves the cursor and the picture as they were.
  Painter& Type(const std::string& keys) {
    keys_ += keys;
    return *this;
  }
  // Keys of a load: the picture is replaced and the cursor takes its colour.
  Painter& Load(const std::string& keys, const Picture& loaded) {
    keys_ += keys;
    picture_ = loaded;
    colour_ = picture_[y_ * kCanvasW + x_];
    return *this;
  }
  Painter& NextColour(int times = 1) {
    for (int i = 0; i < times; ++i) {
      keys_ += "+";
      colour_ = colour_ == 15 ? 0 : colour_ + 1;
      Paint();
    }
    return *this;
  }
  const std::string& keys() const { return keys_; }
  const Picture& picture() const { return picture_; }
  // What the page shows when the script runs out in the main loop: the cursor
  // is in the white phase of its blink.
  Picture Shown() const {
    Picture p = picture_;
    p[y_ * kCanvasW + x_] = 15;
    return p;
  }
  int x() const { return x_; }
  int y() const { return y_; }

 private:
  void Paint() { picture_[y_ * kCanvasW + x_] = static_cast<uint8_t>(colour_); }
  int x_ = 40, y_ = 75, colour_ = 0;
  Picture picture_{};
  std::string keys_;
};

// The light red frame around the Canvas and the black gap column inside its right
// edge, which nothing drawn on the Canvas may cover.
inline void ExpectFrameAndStripIntact(const platform::GraphicsPage& page) {
  for (int y = 8; y <= 162; ++y) {
    ASSERT_EQ(page[y * 320 + 118], 12) << "left frame at y " << y;
    ASSERT_EQ(page[y * 320 + 200], 12) << "right frame at y " << y;
  }
  for (int x = 118; x <= 200; ++x) {
    ASSERT_EQ(page[8 * 320 + x], 12) << "top frame at x " << x;
    ASSERT_EQ(page[162 * 320 + x], 12) << "bottom frame at x " << x;
  }
  for (int y = 9; y <= 161; ++y) ASSERT_EQ(page[y * 320 + 199], 0) << "gap at y " << y;
}

}  // namespace testing_support
