// The image decoder of import: what it refuses and why, and the pixels of what
// it takes, from files built here byte by byte.
#include "frontend/batch/image_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/batch/arguments.h"
#include "support/image_files.h"

namespace {

using namespace testing_support;
using frontend::batch::BatchError;
using frontend::batch::DecodeImage;
using frontend::batch::RgbaImage;

// The span only views the string's bytes, which outlive the call. The default name has no
// extension, so the format has to be told from the bytes.
RgbaImage Decode(const std::string& file, const std::string& name = "photo") {
  const auto* data = reinterpret_cast<const uint8_t*>(file.data());
  return DecodeImage(std::span<const uint8_t>(data, file.size()), name);
}

// The message a refusal gives, or "" when the file is taken.
std::string Refusal(const std::string& file, const std::string& name) {
  // Only a BatchError counts as a refusal; another exception passes through and fails the test.
  try {
    Decode(file, name);
  } catch (const BatchError& e) {
    return e.what();
  }
  return "";
}

// Six blocks, each its own grey: three across, two down.
int BlockGrey(int bx, int by) {
  // Greys step by 40, from 20 at (0, 0) to 220 at (2, 1), so a block in the wrong place falls far
  // outside the tolerance of 2 in ExpectGrey.
  return 20 + 40 * (by * 3 + bx);
}

// Blocks are 8 by 8 pixels, so 24 x 16 holds the three by two. The unequal sides make a quarter
// turn visible in the size alone.
JpegPlan SixBlocks() {
  JpegPlan plan;
  plan.width = 24;
  plan.height = 16;
  plan.block = [](int bx, int by) {
    const int g = BlockGrey(bx, by);
    return Rgb8{g, g, g};
  };
  return plan;
}

// n must not exceed the length: the unsigned subtraction would wrap and substr would return the
// whole string.
std::string WithoutLast(std::string s, size_t n) {
  return s.substr(0, s.size() - n);
}

// ---- refusals -------------------------------------------------------------------

TEST(ImageDecoder, RefusesWhatWouldCostFarMoreThanTheHeaderPromises) {
  JpegPlan many = SixBlocks();
  many.progressive = true;
  many.refining_scans = frontend::batch::kMaxJpegScans;  // one more than allowed, with the first
  JpegPlan enough = SixBlocks();
  enough.progressive = true;
  // Together with the first scan this makes exactly 100, the most allowed.
  enough.refining_scans = frontend::batch::kMaxJpegScans - 1;
  struct Case {
    const char* what;
    std::string file, message;
  };
  // A 100 x 100 picture needs 100 rows of 401 bytes, a filter byte and four bytes a pixel, so
  // 40,100 bytes. The first PNG here inflates to 64 MiB.
  const std::vector<Case> cases = {
      {"a JPEG of 101 scans", JpegFile(many),
       "odd holds 101 scans, more than the 100 a JPEG encoder writes"},
      {"a PNG whose data inflates far past its rows", PngWithData(100, 100, size_t(64) << 20),
       "odd holds more image data than its 100 x 100 pixels need"},
      {"a 1 x 1 PNG with megabytes of data", PngWithData(1, 1, size_t(32) << 20),
       "odd holds more image data than its 1 x 1 pixels need"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Refusal(c.file, "odd"), c.message);
  }
  // As many scans as allowed is a picture still.
  EXPECT_EQ(Refusal(JpegFile(enough), "ok.jpg"), "");
  // As is a PNG with a little more data than its rows need.
  EXPECT_EQ(Refusal(PngWithData(100, 100, 100 * 401 + 5000), "ok.png"), "");
}

// A Huffman table's counts index the decoder's fixed tables: more codes than a
// table holds, or a table running past its segment, is no JPEG.
TEST(ImageDecoder, RefusesAJpegWhoseCodeTablesDoNotAddUp) {
  // Builds a start marker, one table segment and an end marker, with `before` ahead of them all.
  // The segment length is stored high byte first and counts its own two bytes, hence segment - 2
  // bytes of table: 2 + 17 + 257 is 276, stored as 1 and 0x14. The 17 are the table's id and its
  // 16 counts.
  auto withTable = [](std::string counts, size_t segment, const std::string& before) {
    std::string table = std::string(1, '\0') + counts + std::string(257, '\x01');
    std::string file = before + "\xff\xd8\xff\xc4";
    file += static_cast<char>(segment >> 8);
    file += static_cast<char>(segment & 0xff);
    file += table.substr(0, segment - 2);
    return file + "\xff\xd9";
  };
  // Entry i counts the codes of i + 1 bits. One byte holds at most 255, so 257 codes take two
  // entries: 255 of 16 bits and 2 of 15 bits.
  std::string tooMany(16, '\0');
  tooMany[15] = static_cast<char>(255);
  tooMany[14] = 2;  // 257 codes
  // Four codes of 8 bits are a valid set of counts, so here the length alone is at fault: ten
  // bytes hold the id and nine counts, and the segment ends there.
  std::string fits(16, '\0');
  fits[7] = 4;
  struct Case {
    const char* what;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"257 codes in a table", withTable(tooMany, 2 + 17 + 257, "")},
      {"the same after fill bytes", withTable(tooMany, 2 + 17 + 257, "\xff")},
      {"a table that runs past its segment", withTable(fits, 2 + 10, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Refusal(c.file, "odd.jpg"),
              "odd.jpg is a damaged JPEG: a table of its codes does not add up");
  }
}

TEST(ImageDecoder, AFileThatEndsBeforeItsImageIsCutShort) {
  // Codes are three bits wide, lowest bits first: 0x0144 splits into 4 (clear), 0 (the pixel) and
  // 5 (end).
  const std::string gif_lzw_one_pixel("\x44\x01", 2);  // clear, one pixel, end
  std::string png = PngWithData(8, 8, 8 * 33);
  struct Case {
    const char* what;
    std::string file;
  };
  // At 24 bits a pixel, 4 x 4 takes 48 bytes, so 24 are half. In the run-length TGA, 0x87 is a run
  // of 8 pixels out of 16. The 12 bytes cut from the PNG are its closing chunk.
  const std::vector<Case> cases = {
      {"a BMP header alone", BmpFile(16384, 2048, "")},
      {"a BMP with half its rows", BmpFile(4, 4, std::string(24, '\x7f'))},
      {"a TGA header alone", TgaFile(16384, 2048, "")},
      {"a TGA with half its pixels", TgaFile(4, 4, std::string(24, '\x7f'))},
      {"a run-length TGA short of runs", TgaFile(4, 4, std::string{'\x87', 1, 2, 3}, 10)},
      {"a GIF ending in its image", GifFile(16384, 2048, "", false)},
      {"a GIF whose data gives one pixel of 256", GifFile(16, 16, gif_lzw_one_pixel)},
      {"a JPEG without its last bytes", WithoutLast(JpegFile(SixBlocks()), 4)},
      {"a JPEG ending in its header", JpegFile(SixBlocks()).substr(0, 120)},
      {"a PNG without its end", WithoutLast(png, 12)},
      {"a PNG ending in its data", png.substr(0, 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The name is the same for each format, so a TGA or GIF called photo.bmp must still be
    // recognised by its content.
    EXPECT_EQ(Refusal(c.file, "photo.bmp"), "photo.bmp is cut short");
  }
}

// A JPEG with every segment and its end marker, but too little picture data
// between them, is damaged rather than cut short.
TEST(ImageDecoder, AJpegWhoseDataRunsOutBeforeItsEndIsDamaged) {
  JpegPlan colour = SixBlocks();
  colour.colour = true;
  colour.block = [](int bx, int by) { return Rgb8{40 * bx, 90, 200 - 60 * by}; };
  const std::string whole = JpegFile(colour);
  ASSERT_EQ(whole.substr(whole.size() - 2), "\xff\xd9");
  const std::string short_data = WithoutLast(whole, 2 + 6) + "\xff\xd9";
  EXPECT_EQ(Refusal(short_data, "d.jpg"),
            "d.jpg is a damaged JPEG: its data runs out before its picture is whole");
  EXPECT_EQ(Refusal(WithoutLast(whole, 2), "d.jpg"), "d.jpg is cut short");
}

TEST(ImageDecoder, NamesTheBmpKindsItDoesNotRead) {
  struct Case {
    int bits, compression;
    std::string message;
  };
  const std::vector<Case> cases = {
      {24, 1, "w.bmp is a damaged BMP: its runs are of 8-bit pixels, not 24-bit ones"},
      {8, 2, "w.bmp is a damaged BMP: its runs are of 4-bit pixels, not 8-bit ones"},
      {24, 4, "w.bmp is a BMP holding a JPEG, which import does not read"},
      {24, 5, "w.bmp is a BMP holding a PNG, which import does not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compression);
    EXPECT_EQ(Refusal(BmpFile(4, 4, std::string(64, '\0'), c.bits, c.compression), "w.bmp"),
              c.message);
  }
}

// Images of the kinds a user may bring that no decoder here reads are named,
// so that the user knows to convert them first.
TEST(ImageDecoder, NamesTheImageKindsItDoesNotRead) {
  using namespace std::string_literals;
  struct Case {
    std::string file, kind;
  };
  const std::vector<Case> cases = {
      {"RIFF\x24\0\0\0WEBPVP8 "s, "a WebP image"},
      {"II*\0\x08\0\0\0"s, "a TIFF image"},
      {"MM\0*\0\0\0\x08"s, "a TIFF image"},
      {"\0\0\0\x18"
       "ftypheic\0\0\0\0"s,
       "a HEIF image"},
      {"\0\0\0\x1c"
       "ftypavif\0\0\0\0"s,
       "an AVIF image"},
      {"\0\0\0\x0cJXL \x0d\x0a\x87\x0a"s, "a JPEG XL image"},
      {"\0\0\1\0\1\0\x10\x10"s, "an icon file"},
      {"8BPS\0\1"s, "a Photoshop image"},
      {"P6\n70 46\n255\n"s, "a Netpbm image"},
      {"P1 2 2 0 1 1 0"s, "a Netpbm image"},
      {"P5\n# made here\n640 480\n255\n"s, "a Netpbm image"},
      {"<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>"s, "an SVG drawing"},
      {"\n  <svg width=\"4\" height=\"4\"></svg>"s, "an SVG drawing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(
        Refusal(c.file, "pic"),
        "pic is " + c.kind + ", which import does not read: it reads PNG, JPEG, GIF, BMP and TGA");
  }
  // A web page, words, or a few bytes are no image of any kind.
  for (const std::string& file : {"<!DOCTYPE html><html><svg/></html>"s, "P3 is a plan\n"s,
                                  "P2 3 apples\n"s, "B\0"s, "P6"s, "\0\0\1\0"s}) {
    EXPECT_EQ(Refusal(file, "pic"),
              "pic is not an image this command reads (PNG, JPEG, GIF, BMP or TGA)");
  }
}

// ---- what comes in ----------------------------------------------------------------

void ExpectGrey(const RgbaImage& image, int x, int y, int grey) {
  // Callers check the width and height first, because this index is not checked. The tolerance
  // allows for JPEG loss; alpha has none and must be exact.
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  EXPECT_NEAR(p[0], grey, 2) << "at " << x << "," << y;
  EXPECT_NEAR(p[1], grey, 2) << "at " << x << "," << y;
  EXPECT_NEAR(p[2], grey, 2) << "at " << x << "," << y;
  EXPECT_EQ(p[3], 255) << "at " << x << "," << y;
}

TEST(ImageDecoder, AJpegComesInUprightWhateverItsOrientation) {
  // Where each stored block (bx, by) of the 3 x 2 lands, in blocks, once upright.
  struct Case {
    int orientation;
    bool big_endian;
    int width, height;
    int (*x)(int bx, int by);
    int (*y)(int bx, int by);
  };
  // Orientations 5 to 8 swap width and height. With 6, stored block (0, 0) lands at (1, 0), the
  // top right, and (2, 1) lands at (0, 2), the bottom left. A value outside the EXIF range of 1 to
  // 8, such as 9, leaves the picture as stored.
  const std::vector<Case> cases = {
      {0, false, 24, 16, [](int bx, int) { return bx; }, [](int, int by) { return by; }},
      {1, false, 24, 16, [](int bx, int) { return bx; }, [](int, int by) { return by; }},
      {2, false, 24, 16, [](int bx, int) { return 2 - bx; }, [](int, int by) { return by; }},
      {3, true, 24, 16, [](int bx, int) { return 2 - bx; }, [](int, int by) { return 1 - by; }},
      {4, false, 24, 16, [](int bx, int) { return bx; }, [](int, int by) { return 1 - by; }},
      {5, false, 16, 24, [](int, int by) { return by; }, [](int bx, int) { return bx; }},
      {6, true, 16, 24, [](int, int by) { return 1 - by; }, [](int bx, int) { return bx; }},
      {6, false, 16, 24, [](int, int by) { return 1 - by; }, [](int bx, int) { return bx; }},
      {7, false, 16, 24, [](int, int by) { return 1 - by; }, [](int bx, int) { return 2 - bx; }},
      {8, false, 16, 24, [](int, int by) { return by; }, [](int bx, int) { return 2 - bx; }},
      {9, false, 24, 16, [](int bx, int) { return bx; }, [](int, int by) { return by; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "orientation " << c.orientation << (c.big_endian ? " (big-endian)" : ""));
    JpegPlan plan = SixBlocks();
    plan.orientation = c.orientation;
    plan.big_endian_exif = c.big_endian;
    const RgbaImage image = Decode(JpegFile(plan));
    // A wrong size has to stop the test here, or the probes below could index past the pixels.
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    for (int by = 0; by < 2; ++by) {
      for (int bx = 0; bx < 3; ++bx) {
        // Probing the middle of each 8-pixel block keeps clear of its edges: block column 1 is
        // read at x 12.
        ExpectGrey(image, c.x(bx, by) * 8 + 4, c.y(bx, by) * 8 + 4, BlockGrey(bx, by));
      }
    }
  }
}

TEST(ImageDecoder, ReadsEachFormatsPixels) {
  JpegPlan colour;
  colour.colour = true;
  colour.block = [](int bx, int) { return bx == 0 ? Rgb8{200, 30, 40} : Rgb8{20, 90, 220}; };
  // One colour: with no AC scans the decoder smooths from block to block.
  JpegPlan progressive = colour;
  progressive.progressive = true;
  progressive.block = [](int, int) { return Rgb8{200, 30, 40}; };
  const std::string gif_two_pixels("\x44\x0a", 2);  // clear, colour 0, colour 1, end
  // BMP rows run bottom up, each padded to four bytes; its colours are BGR.
  const std::string bmp_rows{0,      0, '\xff', 0,      '\xff', 0,      0, 0,
                             '\xff', 0, 0,      '\xff', '\xff', '\xff', 0, 0};
  struct Case {
    const char* what;
    std::string file;
    int width, height;
    // The two lists run in parallel: pixels[i] is the colour expected at at[i], so they need equal
    // lengths.
    std::vector<Rgb8> pixels;  // at the given points, row by row
    std::vector<std::pair<int, int>> at;
  };
  // The BMP's first eight bytes are its bottom row, red and green plus two bytes of padding, so
  // blue and white are expected on top. TGA pixels are BGR too. In the run-length one, 0x81
  // repeats green for two pixels, then 0 announces a single literal pixel, whose bytes 1, 2, 3
  // come out as {3, 2, 1}.
  const std::vector<Case> cases = {
      {"a colour JPEG", JpegFile(colour), 16, 8, {{200, 30, 40}, {20, 90, 220}}, {{3, 3}, {12, 4}}},
      {"a progressive JPEG",
       JpegFile(progressive),
       16,
       8,
       {{200, 30, 40}, {200, 30, 40}},
       {{3, 3}, {12, 4}}},
      {"a BMP",
       BmpFile(2, 2, bmp_rows),
       2,
       2,
       {{0, 0, 255}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}},
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"a TGA",
       TgaFile(2, 1, std::string{'\xff', 0, 0, 0, 0, '\xff'}),
       2,
       1,
       {{0, 0, 255}, {255, 0, 0}},
       {{0, 0}, {1, 0}}},
      {"a run-length TGA",
       TgaFile(3, 1, std::string{'\x81', 0, '\xff', 0, 0, 1, 2, 3}, 10),
       3,
       1,
       {{0, 255, 0}, {0, 255, 0}, {3, 2, 1}},
       {{0, 0}, {1, 0}, {2, 0}}},
      {"a GIF",
       GifFile(2, 1, gif_two_pixels),
       2,
       1,
       {{0, 0, 0}, {255, 255, 255}},
       {{0, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RgbaImage image = Decode(c.file);
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    // The result is four bytes a pixel with no row padding, whatever padding the file had; the
    // index below relies on that.
    ASSERT_EQ(image.rgba.size(), static_cast<size_t>(c.width) * c.height * 4);
    for (size_t i = 0; i < c.at.size(); ++i) {
      const auto [x, y] = c.at[i];
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      EXPECT_NEAR(p[0], c.pixels[i].r, 3) << x << "," << y;
      EXPECT_NEAR(p[1], c.pixels[i].g, 3) << x << "," << y;
      EXPECT_NEAR(p[2], c.pixels[i].b, 3) << x << "," << y;
      EXPECT_EQ(p[3], 255) << x << "," << y;
    }
  }
}

// ---- rows and runs ------------------------------------------------------------

// A palette BMP with `colours` in its table (4 bytes each, BGR and a spare)
// and `data` after it, as ImageMagick writes palette BMPs: compression 1 packs
// 8-bit indices in runs, 2 packs 4-bit ones.
std::string PaletteBmp(int width, int height, const std::vector<Rgb8>& colours,
                       const std::string& data, int bits, int compression) {
  std::string table;
  for (const Rgb8& c : colours) {
    table += {static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r), 0};
  }
  std::string file = BmpFile(width, height, table + data, bits, compression);
  const size_t offset = 54 + table.size();
  for (size_t i = 0; i < 4; ++i) file[10 + i] = static_cast<char>(offset >> (8 * i) & 0xff);
  for (size_t i = 0; i < 4; ++i) {
    file[46 + i] = static_cast<char>(colours.size() >> (8 * i) & 0xff);  // colours used
  }
  return file;
}

const std::vector<Rgb8> kFour = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// What a decoded image holds, a letter a pixel row by row: the index of its
// colour in kFour, or '.' for a transparent pixel.
std::string Letters(const RgbaImage& image) {
  std::string out;
  for (int y = 0; y < image.height; ++y) {
    if (y > 0) out += '/';
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      char letter = '?';
      if (p[3] == 0) letter = '.';
      for (size_t i = 0; i < kFour.size(); ++i) {
        if (p[3] == 255 && p[0] == kFour[i].r && p[1] == kFour[i].g && p[2] == kFour[i].b) {
          letter = static_cast<char>('0' + i);
        }
      }
      out += letter;
    }
  }
  return out;
}

// Run-length BMPs come in: runs, pixels as they are (padded to a word), line
// ends, jumps and the end mark, from the bottom row up; what the runs skip is
// transparent, as a browser shows it.
TEST(ImageDecoder, ReadsRunLengthBmps) {
  const std::string s(1, '\0');
  struct Case {
    const char* what;
    std::string file;
    std::string letters;  // top row first
  };
  const std::vector<Case> cases = {
      {"RLE8 runs and line ends",
       PaletteBmp(4, 3, kFour, std::string{4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 0, 0, 1}, 8, 1),
       "0000/2233/1111"},
      {"RLE8 pixels as they are, an odd count padded",
       PaletteBmp(4, 2, kFour, std::string{0, 3, 1, 2, 3, 0, 1, 0, 0, 0, 0, 4, 3, 2, 1, 0, 0, 1}, 8,
                  1),
       "3210/1230"},
      {"RLE8 a line ended early, a jump, an early end",
       PaletteBmp(4, 3, kFour, std::string{2, 1, 0, 0, 0, 2, 1, 1, 1, 3, 0, 1}, 8, 1),
       ".3../..../11.."},
      {"RLE4 runs take two indices in turn",
       PaletteBmp(5, 2, kFour, std::string{5, '\x12', 0, 0, 4, '\x33', 0, 1}, 4, 2), "3333./12121"},
      {"RLE4 pixels as they are, an odd count padded",
       PaletteBmp(5, 1, kFour, std::string{0, 5, '\x01', '\x23', '\x10', 0, 0, 1}, 4, 2), "01231"},
      {"RLE8 without its end mark once every pixel is drawn",
       PaletteBmp(2, 2, kFour, std::string{2, 1, 0, 0, 2, 3}, 8, 1), "33/11"},
      {"a run past the line is cut at its edge",
       PaletteBmp(2, 2, kFour, std::string{9, 2, 0, 0, 2, 1, 0, 1}, 8, 1), "11/22"},
      {"an index past the table is black",
       PaletteBmp(2, 1, {kFour[0], kFour[1]}, std::string{1, 1, 1, 9, 0, 1}, 8, 1), "10"},
      {"rows stored top first (a negative height)",
       PaletteBmp(2, -2, kFour, std::string{2, 1, 0, 0, 2, 3, 0, 1}, 8, 1), "11/33"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Letters(Decode(c.file, "r.bmp")), c.letters);
  }
  EXPECT_EQ(Refusal(PaletteBmp(4, 3, kFour, std::string{4, 1, 0, 0, 4, 2}, 8, 1), "r.bmp"),
            "r.bmp is cut short");
  EXPECT_EQ(Refusal(PaletteBmp(4, 1, kFour, std::string{0, 4, 1, 2}, 8, 1), "r.bmp"),
            "r.bmp is cut short");
}

// A 32-bit BMP whose header's masks name an alpha channel, over `data` (BGRA
// bytes, rows bottom up): a 108-byte header, or Photoshop's 56-byte one that
// ends with the masks.
std::string AlphaMaskBmp(int width, int height, const std::string& data, int header = 108) {
  std::string file = BmpFile(width, height, data, 32, 3);
  std::string more;
  for (unsigned long mask : {0x00ff0000ul, 0x0000ff00ul, 0x000000fful, 0xff000000ul}) {
    Put32le(more, mask);
  }
  if (header == 108) {
    more += "BGRs";                 // the colour space: sRGB
    more += std::string(48, '\0');  // its end points and gammas, unused
  }
  file.insert(54, more);
  file[10] = static_cast<char>(54 + more.size());
  file[14] = static_cast<char>(40 + more.size());
  return file;
}

// A BMP's alpha counts where some pixel uses it; alpha 0 everywhere is a
// channel written and never used, and the picture is opaque.
TEST(ImageDecoder, ABmpWhoseAlphaIsNeverUsedIsOpaque) {
  // Two pixels of one row: red, then blue.
  auto row = [](char alphaRed, char alphaBlue) {
    return std::string{0, 0, '\xff', alphaRed, '\xff', 0, 0, alphaBlue};
  };
  struct Case {
    const char* what;
    std::string file;
    std::string letters;
  };
  const std::vector<Case> cases = {
      {"an alpha mask, alpha 0 everywhere", AlphaMaskBmp(2, 1, row(0, 0)), "13"},
      {"no mask, alpha 0 everywhere", BmpFile(2, 1, row(0, 0), 32), "13"},
      {"an alpha mask, one pixel transparent", AlphaMaskBmp(2, 1, row('\xff', 0)), "1."},
      {"Photoshop's header, one pixel transparent", AlphaMaskBmp(2, 1, row('\xff', 0), 56), "1."},
      {"Photoshop's header, alpha 0 everywhere", AlphaMaskBmp(2, 1, row(0, 0), 56), "13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Letters(Decode(c.file, "a.bmp")), c.letters);
  }
}

// Uncompressed BMPs and TGAs say in their headers which row comes first, and
// a TGA which column.
TEST(ImageDecoder, BmpAndTgaRowsComeInTheOrderTheirHeadersSay) {
  // Two rows of one pixel: red stored first, then blue (BGR, BMP rows padded).
  const std::string bmpRows{0, 0, '\xff', 0, '\xff', 0, 0, 0};
  const std::string tgaRows{0, 0, '\xff', '\xff', 0, 0};
  std::string tgaBottomUp = TgaFile(1, 2, tgaRows);
  tgaBottomUp[17] = 0;  // origin at the bottom left
  // One row of two pixels, red stored first.
  std::string tgaRightToLeft = TgaFile(2, 1, tgaRows);
  tgaRightToLeft[17] = 0x30;  // origin at the top right
  struct Case {
    const char* what;
    std::string file;
    std::string letters;
  };
  const std::vector<Case> cases = {
      {"a BMP, bottom row first", BmpFile(1, 2, bmpRows), "3/1"},
      {"a BMP, top row first", BmpFile(1, -2, bmpRows), "1/3"},
      {"a TGA, top row first", TgaFile(1, 2, tgaRows), "1/3"},
      {"a TGA, bottom row first", tgaBottomUp, "3/1"},
      {"a TGA, left to right", TgaFile(2, 1, tgaRows), "13"},
      {"a TGA, right to left", tgaRightToLeft, "31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Letters(Decode(c.file)), c.letters);
  }
}

// ---- gamma ----------------------------------------------------------------------

// A 2 x 1 grey PNG (samples 64 and 128) with the chunks given before its data.
std::string GreyPng(const std::string& chunks) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Put32be(ihdr, 2);
  Put32be(ihdr, 1);
  ihdr += std::string{8, 0, 0, 0, 0};
  PngChunk(s, "IHDR", ihdr);
  s += chunks;
  const std::string raw{0, 64, static_cast<char>(128)};
  std::string idat(64, '\0');
  uLongf size = idat.size();
  compress(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           raw.size());
  idat.resize(size);
  PngChunk(s, "IDAT", idat);
  PngChunk(s, "IEND", "");
  return s;
}

std::string Chunk(const char* type, const std::string& data) {
  std::string s;
  PngChunk(s, type, data);
  return s;
}

std::string Gamma(unsigned long hundredThousandths) {
  std::string data;
  Put32be(data, hundredThousandths);
  return Chunk("gAMA", data);
}

// A PNG's gAMA says how its samples are stored: one other than sRGB's comes in
// as a browser shows it, while an sRGB or ICC profile chunk outranks it.
TEST(ImageDecoder, APngComesInWithTheGammaItsChunkSays) {
  struct Case {
    const char* what;
    std::string chunks;
    int dark, mid;  // what samples 64 and 128 become
  };
  const std::vector<Case> cases = {
      {"no gAMA", "", 64, 128},
      {"sRGB's own gamma, 1/2.2", Gamma(45455), 64, 128},
      // Samples in linear light: 0.251 and 0.502 in sRGB.
      {"linear samples", Gamma(100000), 137, 188},
      // Samples for a gamma of 1.8: 64 is 0.0829 linear, 128 is 0.2871.
      {"an old Mac's 1/1.8", Gamma(55556), 81, 146},
      {"gAMA and an sRGB chunk", Gamma(100000) + Chunk("sRGB", std::string(1, '\0')), 64, 128},
      {"an sRGB chunk before gAMA", Chunk("sRGB", std::string(1, '\0')) + Gamma(100000), 64, 128},
      {"a gAMA of 0", Gamma(0), 64, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RgbaImage image = Decode(GreyPng(c.chunks), "g.png");
    ASSERT_EQ(image.width, 2);
    ExpectGrey(image, 0, 0, c.dark);
    ExpectGrey(image, 1, 0, c.mid);
  }
}

}  // namespace
