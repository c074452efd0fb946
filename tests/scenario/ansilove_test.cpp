// A converted picture shown by an independent ANSI renderer (the ansilove
// program): every cell's upper and lower half must come out in the colours of
// its two Canvas pixels, so the sequences mean on a real terminal what the
// writer thinks they mean.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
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
      s->TextLayer.at(c, kTextLine + 1) =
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
