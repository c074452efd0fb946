// A converted picture shown by an independent ANSI renderer (the ansilove
// program): every cell's upper and lower half must come out in the colours of
// its two Canvas pixels, so the sequences mean on a real terminal what the
// writer thinks they mean.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ansi/ansi_encoder.h"
#include "ansi/ansi_writer.h"
#include "core/text_layer.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "support/conversion_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBandHeight = 20;  // 11 lines
constexpr int kLines = kBandHeight / 2 + 1;
constexpr int kTextLine = 10;  // the last line carries text cells from column 60
constexpr int kFirstTextColumn = 60;

fs::path FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    fs::path candidate = fs::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

struct Rgba {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGB
  platform::Rgb At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

bool ReadPng(const fs::path& file, Rgba& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

// The palette colour nearest to what the renderer drew.
int Nearest(platform::Rgb c) {
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const platform::Rgb p = platform::kPalette[i];
    const int dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Top and bottom colour of every cell (line, column 1..77).
struct Cell {
  int top = 0, bottom = 0;
};
using Expected = std::vector<std::vector<Cell>>;

class AnsiloveTest : public ::testing::Test, protected testing_support::Conversion {
 protected:
  void SetUp() override {
    ansilove_ = FindProgram("ansilove");
    if (ansilove_.empty()) GTEST_SKIP() << "the ansilove program is not installed";
    PictureLinesOnly();
    ArmPictureHandler();
  }
  // The fixture's folder goes with it: a failure keeps a copy to look at.
  void TearDown() override {
    if (!HasFailure()) return;
    const fs::path kept =
        fs::temp_directory_path() / ("zuv_ansilove_" + std::to_string(::getpid()));
    fs::remove_all(kept);
    fs::copy(dir(), kept, fs::copy_options::recursive);
    std::cerr << "files kept in " << kept << "\n";
  }

  void Pair(int col, int line, int top, int bottom) {
    m->SetPixel(119 + col, 2 * line + 10, top);
    m->SetPixel(119 + col, 2 * line + 11, bottom);
  }

  // Lines 0-5: all 256 ordered pairs of colours, cell by cell; lines 6-9 the same
  // pairs in runs of four equal cells (where no sequence is written); line 10
  // pixel pairs, then text cells of every foreground 0..31 as full blocks and
  // blanks on every background.
  Expected DrawPicture() {
    Expected expected(kLines, std::vector<Cell>(78));
    auto pixels = [&](int line, int c, int top, int bottom) {
      Pair(c, line, top, bottom);
      const int high = std::max(top, bottom);
      int low = std::min(top, bottom);
      if (low > 7 && high != low) low -= 8;  // the darker of two bright colours
      expected[line][c] = {top == high ? high : low, bottom == high ? high : low};
    };
    for (int line = 0; line < kLines; ++line) {
      for (int c = 1; c <= 77; ++c) {
        int p = line * 77 + c - 1;
        if (line >= 6) p = line * 19 + (c - 1) / 4 * 7;
        pixels(line, c, p / 16 % 16, p % 16);
      }
    }
    for (int c = kFirstTextColumn; c <= 77; ++c) {
      const int i = c - kFirstTextColumn;
      const int fore = (i * 7 + 3) % 32, back = (i * 3 + 1) % 8;
      const bool block = i % 3 != 2;
      s->document.TextLayer.at(c, kTextLine + 1) =
          core::EncodeCell(fore, back, block ? uint8_t{219} : uint8_t{' '});
      const int shown = block ? ansi::ReducedFore(fore) : back;
      expected[kTextLine][c] = {shown, shown};
    }
    return expected;
  }

  fs::path ansilove_;
};

TEST_F(AnsiloveTest, EveryHalfCellShowsItsPixelColour) {
  const Expected expected = DrawPicture();
  ansi::AnsiWriter(*m, *s, "STRIPES.ANS", 0, kBandHeight);
  ASSERT_TRUE(fs::exists(dir() / "STRIPES.ANS"));

  const fs::path png = dir() / "stripes.png";
  const std::string command = "'" + ansilove_.string() + "' -q -o '" + png.string() + "' '" +
                              (dir() / "STRIPES.ANS").string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  Rgba image;
  ASSERT_TRUE(ReadPng(png, image));
  ASSERT_EQ(image.width % 80, 0);
  const int cellWidth = image.width / 80;
  const int cellHeight = 16;
  ASSERT_GE(image.height, kLines * cellHeight);

  int wrong = 0;
  for (int line = 0; line < kLines; ++line) {
    for (int c = 1; c <= 77; ++c) {
      const int x = (c - 1) * cellWidth + cellWidth / 2;
      const int top = Nearest(image.At(x, line * cellHeight + 3));
      const int bottom = Nearest(image.At(x, line * cellHeight + 12));
      const Cell want = expected[line][c];
      if (top != want.top || bottom != want.bottom) {
        if (++wrong <= 20) {
          ADD_FAILURE() << "line " << line + 1 << " column " << c << ": shown " << top << "/"
                        << bottom << ", expected " << want.top << "/" << want.bottom;
        }
      }
    }
    // Nothing is written right of column 77.
    EXPECT_EQ(Nearest(image.At(77 * cellWidth + cellWidth / 2, line * cellHeight + 8)), 0);
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace

// Pictures with colour effects and text over them, as the renderer shows them:
// each cell in exactly the colours its pixels or its text cell give it. A
// stippled or symbol-mapped dark colour shows black marks on the colour; a bright
// one shows the colour on a dark background; nothing after a bright or blinking
// text run comes out bright unless its own pixels are.
class AnsiloveEffectsTest : public AnsiloveTest {
 protected:
  struct Setup {
    const char* name;
    std::vector<int> stippled;                // colours, or {-1} for all
    std::vector<std::array<int, 2>> symbols;  // colour, character code
    bool text = false;                        // random text cells over the picture
  };

  // Every palette colour the renderer drew inside the cell.
  std::set<int> ColoursOf(const Rgba& image, int line, int c, int cellWidth, int fromY, int toY) {
    std::set<int> colours;
    for (int y = fromY; y < toY; ++y) {
      for (int x = (c - 1) * cellWidth; x < c * cellWidth - 1; ++x) {
        colours.insert(Nearest(image.At(x, line * 16 + y)));
      }
    }
    return colours;
  }
};

TEST_F(AnsiloveEffectsTest, EveryCellShowsItsPixelsOrItsText) {
  const Setup setups[] = {
      {"stipple all colours", {-1}, {}, false},
      {"a few stippled colours", {1, 4, 9, 14}, {}, false},
      {"symbols on dark and bright colours", {}, {{1, 3}, {2, 177}, {6, 'A'}, {12, 1}}, false},
      {"random text over stippled and symbol colours", {2, 10}, {{5, 4}, {13, 6}}, true},
      {"random text over plain pixels", {}, {}, true},
  };
  int n = 0;
  for (const Setup& setup : setups) {
    SCOPED_TRACE(setup.name);
    // A file of its own per setup: a failure keeps them all to look at.
    const std::string ans = "EFFECTS" + std::to_string(++n) + ".ANS";
    s->document.StippleFlags.fill(0);
    s->document.ColorSymbolMap.fill(1);
    s->document.TextLayer.Clear();
    for (int colour : setup.stippled) {
      if (colour < 0) {
        s->document.StippleFlags.fill(1);
      } else {
        s->document.StippleFlags[colour] = 1;
      }
    }
    for (auto [colour, code] : setup.symbols)
      s->document.ColorSymbolMap[colour] = static_cast<float>(code);

    // Runs of equal cells (solid colours, where the effects apply) and pairs.
    uint32_t x = 2024;
    auto next = [&x](uint32_t n) {
      x = x * 1103515245u + 12345u;
      return (x >> 16) % n;
    };
    for (int line = 0; line < kLines; ++line) {
      for (int c = 1; c <= 77;) {
        const int top = static_cast<int>(next(16));
        const int bottom = next(3) == 0 ? static_cast<int>(next(16)) : top;
        for (int run = static_cast<int>(next(4)) + 1; run > 0 && c <= 77; --run, ++c) {
          Pair(c, line, top, bottom);
        }
      }
    }
    const uint8_t characters[] = {'A', 219, 32, 27, 13, 10, 26, 176, 'z', 9, 7, 8};
    if (setup.text) {
      for (int n = 0; n < 300; ++n) {
        const int c = static_cast<int>(next(77)) + 1;
        const int row = static_cast<int>(next(kLines)) + 1;
        s->document.TextLayer.at(c, row) =
            core::EncodeCell(static_cast<int>(next(32)), static_cast<int>(next(8)),
                             characters[next(sizeof characters)]);
      }
    }

    ansi::AnsiWriter(*m, *s, ans, 0, kBandHeight);
    const fs::path png = dir() / (ans + ".png");
    const std::string command = "'" + ansilove_.string() + "' -q -o '" + png.string() + "' '" +
                                (dir() / ans).string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Rgba image;
    ASSERT_TRUE(ReadPng(png, image));
    const int cellWidth = image.width / 80;
    ASSERT_GE(image.height, kLines * 16);

    int wrong = 0;
    auto report = [&](int line, int c, const std::string& what) {
      if (++wrong <= 10) ADD_FAILURE() << "line " << line + 1 << " column " << c << ": " << what;
    };
    for (int line = 0; line < kLines; ++line) {
      for (int c = 1; c <= 77; ++c) {
        const std::set<int> shown = ColoursOf(image, line, c, cellWidth, 0, 16);
        if (!s->document.TextLayer.IsEmpty(c, line + 1)) {
          const core::CellParts cell = core::DecodeCell(s->document.TextLayer.at(c, line + 1));
          const std::set<int> allowed = {ansi::ReducedFore(cell.fore), cell.back};
          for (int colour : shown) {
            if (!allowed.count(colour))
              report(line, c, "text cell shows " + std::to_string(colour));
          }
          continue;
        }
        const int top = m->GetPixel(119 + c, 2 * line + 10);
        const int bottom = m->GetPixel(119 + c, 2 * line + 11);
        if (top != bottom) {
          const int high = std::max(top, bottom);
          int low = std::min(top, bottom);
          if (low > 7) low -= 8;
          const std::set<int> upper = ColoursOf(image, line, c, cellWidth, 1, 7);
          const std::set<int> lower = ColoursOf(image, line, c, cellWidth, 9, 15);
          const std::set<int> wantUpper = {top == high ? high : low};
          const std::set<int> wantLower = {bottom == high ? high : low};
          if (upper != wantUpper || lower != wantLower) report(line, c, "half blocks wrong");
          continue;
        }
        const int colour = top;
        const bool marked =
            s->document.StippleFlags[colour] != 0 || s->document.ColorSymbolMap[colour] != 1;
        if (!marked) {
          if (shown != std::set<int>{colour}) report(line, c, "solid cell not its colour");
        } else if (colour < 8) {
          // Shades or a symbol in black on the colour, never in grey.
          for (int v : shown) {
            if (v != colour && v != 0) report(line, c, "dark mark in " + std::to_string(v));
          }
        } else {
          // The colour on whatever dark background the previous cell left.
          for (int v : shown) {
            if (v != colour && v > 7) report(line, c, "bright mark on " + std::to_string(v));
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}
