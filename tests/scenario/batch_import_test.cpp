// zuvenator import through the real executable: what a cell can show, greys
// that stay grey, and the columns a conversion shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "frontend/batch/image_to_canvas.h"
#include "platform/colour_measure.h"
#include "support/batch_cli.h"
#include "support/image_files.h"

namespace {

using namespace testing_support;

const std::vector<std::string> kDithers = {"floyd", "ordered", "none"};

using Colour = std::array<uint8_t, 3>;

// An image of this size with a colour at every pixel.
Rgba Image(int width, int height, const std::function<Colour(int, int)>& colour) {
  Rgba image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Colour c = colour(x, y);
      uint8_t* px = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
      px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = 255;
    }
  }
  return image;
}

// A repeatable scatter of numbers 0..255.
uint8_t Noise(int x, int y, int salt) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<uint8_t>(h);
}

Picture Imported(const TempDir& dir, const Rgba& image, const std::string& options) {
  EXPECT_TRUE(WritePng(dir.path() / "in.png", image));
  const Cli cli = RunZuv(dir.path(), "import in.png -o IN.ZUV " + options);
  EXPECT_EQ(cli.status, 0) << cli.err;
  return ZuvPicture(dir.path() / "IN.ZUV");
}

bool Neutral(int colour) {
  return colour == 0 || colour == 7 || colour == 8 || colour == 15;
}

// ---- greys ----------------------------------------------------------------------

struct GreyCase {
  const char* name;
  Rgba image;
};

TEST(ImportGreys, AGreySourceComesOutInBlackGreysAndWhiteOnly) {
  TempDir dir;
  auto flat = [](uint8_t v) { return Image(79, 151, [v](int, int) { return Colour{v, v, v}; }); };
  const std::vector<GreyCase> cases = {
      {"#7E7E7E", flat(0x7E)},
      {"#808080", flat(0x80)},
      {"#828282", flat(0x82)},
      {"#303030", flat(0x30)},
      {"#C8C8C8", flat(0xC8)},
      // Black to white down the picture, finer than the palette.
      {"ramp", Image(79, 600,
                     [](int, int y) {
                       const auto v = static_cast<uint8_t>(y * 255 / 599);
                       return Colour{v, v, v};
                     })},
      {"grey photo", Image(160, 300,
                           [](int x, int y) {
                             const auto v =
                                 static_cast<uint8_t>((x * 200 / 160 + Noise(x, y, 1) / 4) % 256);
                             return Colour{v, v, v};
                           })},
  };
  for (const GreyCase& c : cases) {
    for (const std::string& dither : kDithers) {
      SCOPED_TRACE(std::string(c.name) + " " + dither);
      const Picture p = Imported(dir, c.image, "--dither " + dither);
      for (int y = 0; y < kCanvasH; ++y) {
        for (int x = 0; x < kCanvasW; ++x)
          ASSERT_TRUE(Neutral(p[y * kCanvasW + x]))
              << x << "," << y << ": " << +p[y * kCanvasW + x];
      }
    }
  }
}

// The nearest palette colour of a grey is a grey, for the 256- and 24-bit
// colour codes the ANSI reader maps too.
TEST(ImportGreys, TheNearestColourOfAGreyIsAGrey) {
  for (int v = 0; v < 256; ++v) {
    const auto g = static_cast<uint8_t>(v);
    EXPECT_TRUE(Neutral(platform::colour::NearestPaletteColour(g, g, g))) << v;
  }
  struct Case {
    Colour rgb;
    int colour;
  };
  // Colours of the palette and colours plainly of a hue keep their nearest.
  for (const Case& c :
       {Case{{0x00, 0xAA, 0xAA}, 3}, Case{{0x10, 0xB0, 0xB0}, 3}, Case{{0xAA, 0x55, 0x00}, 6},
        Case{{0x55, 0x55, 0xFF}, 9}, Case{{0xFF, 0xFF, 0x55}, 14}, Case{{0x80, 0x80, 0x80}, 7}}) {
    EXPECT_EQ(platform::colour::NearestPaletteColour(c.rgb[0], c.rgb[1], c.rgb[2]), c.colour)
        << +c.rgb[0] << "," << +c.rgb[1] << "," << +c.rgb[2];
  }
}

// A flat mid grey dithered looks as light as it is: dark grey and grey mixed.
TEST(ImportGreys, AFlatMidGreyIsMixedFromTheGreysAroundIt) {
  TempDir dir;
  const Rgba image = Image(79, 151, [](int, int) { return Colour{0x80, 0x80, 0x80}; });
  for (const std::string& dither : {std::string("floyd"), std::string("ordered")}) {
    SCOPED_TRACE(dither);
    const Picture p = Imported(dir, image, "--fit stretch --dither " + dither);
    int light = 0, dark = 0;
    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < 77; ++x) {
        light += p[y * kCanvasW + x] == 7;
        dark += p[y * kCanvasW + x] == 8;
      }
    }
    EXPECT_GE(light + dark, 77 * kCanvasH * 99 / 100);
    // #808080 lies 40 % of the way from dark grey to grey in linear light and
    // 52 % of the way in how light it looks.
    EXPECT_NEAR(static_cast<double>(light) / (light + dark), 0.46, 0.1);
  }
}

// ---- cells -------------------------------------------------------------------------

struct CellCase {
  const char* name;
  std::function<Colour(int, int)> colour;
};

// Two stacked pixels of a cell are one colour, or two of which at most one is
// bright: whatever import writes, the conversion shows as it is, so opening
// the conversion again gives back every pixel it shows.
TEST(ImportCells, EveryCellHoldsWhatTheConversionShows) {
  TempDir dir;
  const std::vector<CellCase> cases = {
      {"bright rows",
       [](int, int y) {
         return y % 2 ? Colour{0x55, 0xFF, 0xFF} : Colour{0xFF, 0xFF, 0x55};
       }},
      {"bright noise",
       [](int x, int y) {
         return Colour{static_cast<uint8_t>(0x80 + Noise(x, y, 1) / 2),
                       static_cast<uint8_t>(0x80 + Noise(x, y, 2) / 2),
                       static_cast<uint8_t>(0x80 + Noise(x, y, 3) / 2)};
       }},
      {"noise",
       [](int x, int y) {
         return Colour{Noise(x, y, 4), Noise(x, y, 5), Noise(x, y, 6)};
       }},
  };
  for (const CellCase& c : cases) {
    const Rgba image = Image(77, 151, c.colour);
    for (const std::string& dither : kDithers) {
      for (const char* fit : {"contain", "stretch"}) {
        SCOPED_TRACE(std::string(c.name) + " " + dither + " " + fit);
        const Picture p = Imported(dir, image, "--dither " + dither + " --fit " + fit);
        int twoBright = 0;
        for (int y = 0; y + 1 < kCanvasH; y += 2) {
          for (int x = 0; x < kCanvasW; ++x) {
            const int top = p[y * kCanvasW + x], bottom = p[(y + 1) * kCanvasW + x];
            twoBright += top != bottom && top > 7 && bottom > 7;
          }
        }
        EXPECT_EQ(twoBright, 0);
        ASSERT_EQ(
            RunZuv(dir.path(), "convert IN.ZUV -o IN.ANS --no-autotag --no-tag --seed 1").status,
            0);
        ASSERT_EQ(RunZuv(dir.path(), "open IN.ANS -o BACK.ZUV --text BACK.ZTX").status, 0);
        const Picture back = ZuvPicture(dir.path() / "BACK.ZUV");
        int changed = 0;
        for (int y = 0; y < 150; ++y) {
          for (int x = 0; x < 77; ++x) changed += back[y * kCanvasW + x] != p[y * kCanvasW + x];
        }
        EXPECT_EQ(changed, 0);
      }
    }
  }
}

// ---- fit -----------------------------------------------------------------------

// The picture fills the 77 columns a conversion shows, whatever the fit; the
// two after them stay as a new Canvas has them.
TEST(ImportFit, ThePictureLiesInTheColumnsAConversionShows) {
  TempDir dir;
  struct Case {
    int width, height;
  };
  for (const Case& size : {Case{79, 151}, Case{300, 151}, Case{77, 300}, Case{500, 500}}) {
    const Rgba image = Image(size.width, size.height, [](int, int) {
      return Colour{0xFF, 0xFF, 0xFF};
    });
    for (const char* fit : {"contain", "cover", "stretch"}) {
      for (const std::string& dither : kDithers) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " + fit +
                     " " + dither);
        const Picture p = Imported(dir, image, std::string("--fit ") + fit + " --dither " + dither);
        int shown = 0, hidden = 0;
        for (int y = 0; y < kCanvasH; ++y) {
          for (int x = 0; x < kCanvasW; ++x) {
            (x < 77 ? shown : hidden) += p[y * kCanvasW + x] != 0;
          }
        }
        EXPECT_EQ(hidden, 0);
        // Contain leaves bands above and below a wide picture, beside none.
        for (int y = 0; y < kCanvasH; ++y) {
          const bool row = p[y * kCanvasW] != 0;
          EXPECT_EQ(row, p[y * kCanvasW + 76] != 0) << y;
        }
        EXPECT_GT(shown, 0);
        if (std::string(fit) != "contain" || size.width * 151 >= size.height * 77) {
          EXPECT_EQ(p[75 * kCanvasW + 0], 15);
          EXPECT_EQ(p[75 * kCanvasW + 76], 15);
        }
      }
    }
  }
}

// ---- files from other tools --------------------------------------------------------

// An 8-bit palette BMP of bands a few rows high, its rows packed in runs as
// ImageMagick writes palette BMPs: one run a row, then the line's end.
std::string RunLengthBands(int width, int height, const std::vector<Colour>& colours) {
  std::string table, runs;
  for (const Colour& c : colours) {
    table += {static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0]), 0};
  }
  for (int row = height - 1; row >= 0; --row) {
    runs += {static_cast<char>(width), static_cast<char>(row / 4 % colours.size()), 0, 0};
  }
  runs += std::string{0, 1};
  std::string file = BmpFile(width, height, table + runs, 8, 1);
  file[10] = static_cast<char>(54 + table.size());
  file[11] = static_cast<char>((54 + table.size()) >> 8);
  return file;
}

// A run-length BMP comes in as the same picture in a PNG does, and so does a
// BMP stored top row first.
TEST(ImportFiles, ARunLengthBmpComesInAsThePngOfItsPixels) {
  TempDir dir;
  const std::vector<Colour> colours = {
      {0xE0, 0x30, 0x30}, {0x20, 0x60, 0xC0}, {0xF0, 0xE0, 0x40}, {0x10, 0x10, 0x10}};
  const int width = 60, height = 40;
  const Rgba image = Image(width, height, [&](int, int y) { return colours[y / 4 % 4]; });
  ASSERT_TRUE(WritePng(dir.path() / "bands.png", image));
  WriteBytes(dir.path() / "bands.bmp", RunLengthBands(width, height, colours));
  std::string topDown;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Colour& c = colours[y / 4 % 4];
      topDown += {static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0])};
    }
  }
  WriteBytes(dir.path() / "top.bmp", BmpFile(width, -height, topDown));
  for (const std::string& dither : kDithers) {
    SCOPED_TRACE(dither);
    for (const char* file : {"bands.png", "bands.bmp", "top.bmp"}) {
      const Cli cli = RunZuv(dir.path(), std::string("import ") + file + " -o " + file +
                                             ".ZUV --force --dither " + dither);
      EXPECT_EQ(cli.status, 0) << file << ": " << cli.err;
    }
    const std::string png = ReadByteString(dir.path() / "bands.png.ZUV");
    EXPECT_EQ(ReadByteString(dir.path() / "bands.bmp.ZUV"), png);
    EXPECT_EQ(ReadByteString(dir.path() / "top.bmp.ZUV"), png);
  }
}

// Images of kinds no command reads are named for what they are by every
// command, import saying what it reads instead.
TEST(ImportFiles, ImagesOfOtherKindsAreNamedForWhatTheyAre) {
  TempDir dir;
  WriteBytes(dir.path() / "photo.webp",
             std::string("RIFF\x24\0\0\0WEBPVP8 ", 16) + std::string(32, '\x11'));
  WriteBytes(dir.path() / "logo.svg",
             "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"import photo.webp",
       "zuvenator import: photo.webp is a WebP image, which import does not read: it reads PNG, "
       "JPEG, GIF, BMP and TGA\n"},
      {"import logo.svg",
       "zuvenator import: logo.svg is an SVG drawing, which import does not read: it reads PNG, "
       "JPEG, GIF, BMP and TGA\n"},
      {"open photo.webp", "zuvenator open: photo.webp is a WebP image, not an ANSI file\n"},
      {"open logo.svg", "zuvenator open: logo.svg is an SVG drawing, not an ANSI file\n"},
      {"render logo.svg", "zuvenator render: logo.svg is an SVG drawing, not an ANSI file\n"},
      {"convert photo.webp", "zuvenator convert: photo.webp is a WebP image, not a picture file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Cli cli = RunZuv(dir.path(), c.args);
    EXPECT_EQ(cli.status, 1);
    EXPECT_EQ(cli.err, c.message);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator{}),
            2);
}

}  // namespace
