// zuvenator render, import, export and open through the real executable, and
// what every batch command does with bad input and bad options.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/text_layer.h"
#include "support/batch_cli.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const std::string kEsc = "\x1b";

// The shell's own lookup decides: command -v exits with 0 when the program is on the path, and
// std::system then returns 0. Both output streams go to /dev/null so that the test log stays
// clear.
bool HaveAnsilove() {
  return std::system("command -v ansilove > /dev/null 2>&1") == 0;
}

// A picture with its text layer, converted by the command line.
struct Converted {
  // The picture has to stay declared before the layer: members are initialised in the order of
  // their declaration, and the layer is built from the finished picture.
  Picture picture = BusyPicture();
  core::TextLayer layer = TextOver(picture);
};

// ---- render ----------------------------------------------------------------------

TEST(BatchRender, DrawsWhatTheAnsiloveProgramDraws) {
  if (!HaveAnsilove()) GTEST_SKIP() << "the ansilove program is not installed";
  TempDir dir;
  Converted c;
  WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(c.picture));
  WriteBytes(dir.path() / "T.ZTX", ZtxFile(c.layer));
  // Art that did not come from convert: bright yellow text on blue, then half and full blocks in
  // the default colours, on a last line that has no line end.
  WriteBytes(dir.path() / "HAND.ANS", kEsc + "[1;33;44mHello" + kEsc + "[0m\r\n\xDC\xDF\xDB");
  ASSERT_EQ(RunZuv(dir.path(), "convert PIC.ZUV --text T.ZTX -o ART.ANS --seed 1").status, 0);
  ASSERT_EQ(RunZuv(dir.path(), "convert PIC.ZUV -o SAUCED.ANS --seed 1 --sauce 'A,B,C'").status, 0);
  for (const char* name : {"ART.ANS", "SAUCED.ANS", "HAND.ANS"}) {
    SCOPED_TRACE(name);
    const Cli cli = RunZuv(dir.path(), std::string("render ") + name + " -o OURS.png");
    ASSERT_EQ(cli.status, 0) << cli.err;
    // The shell changes into the temporary folder first, so both file names can stay relative. The
    // status must be 0 before THEIRS.png is read, or the comparison below would have nothing valid
    // to compare with.
    ASSERT_EQ(std::system(("cd '" + dir.path().string() + "' && ansilove -q -o THEIRS.png " + name +
                           " > /dev/null 2>&1")
                              .c_str()),
              0);
    const std::vector<uint8_t> ours = ReadBytes(dir.path() / "OURS.png");
    // A PNG signature alone takes 8 bytes. Without this check two empty results would count as
    // equal.
    ASSERT_GT(ours.size(), 8u);
    // The files are compared byte for byte, so the compression and the chunks of the PNG must
    // agree too, not just the pixels.
    EXPECT_EQ(ours, ReadBytes(dir.path() / "THEIRS.png"));
  }
  // Without -o the picture is named after the file.
  ASSERT_EQ(RunZuv(dir.path(), "render ART.ANS").status, 0);
  EXPECT_TRUE(fs::exists(dir.path() / "ART.png"));
}

// A terminal's UTF-8 art is drawn byte for byte as ansilove draws it, with a
// note that says so and what shows it as a terminal does; code page 437 art,
// ours included, gets no note.
TEST(BatchRender, SaysThatUtf8ArtIsDrawnAsCodePage437) {
  if (!HaveAnsilove()) GTEST_SKIP() << "the ansilove program is not installed";
  TempDir dir;
  WriteBytes(dir.path() / "TERM.ANS", kEsc + "[91;104m\u2580\u2584 \u2588" + kEsc + "[0m\n");
  WriteBytes(dir.path() / "PC.ANS", kEsc + "[1;31;44m\xDF\xDC \xDB" + kEsc + "[0m\r\n");
  WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(BusyPicture()));
  ASSERT_EQ(RunZuv(dir.path(), "convert PIC.ZUV -o OURS.ANS --seed 1").status, 0);
  ASSERT_EQ(RunZuv(dir.path(), "convert PIC.ZUV -o OURS8.ANS --seed 1 --utf8").status, 0);
  const struct {
    const char* file;
    bool noted;
  } cases[] = {{"TERM.ANS", true}, {"OURS8.ANS", true}, {"PC.ANS", false}, {"OURS.ANS", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Cli cli = RunZuv(dir.path(), std::string("render ") + c.file + " -o R.png --force");
    ASSERT_EQ(cli.status, 0) << cli.err;
    ASSERT_EQ(std::system(("cd '" + dir.path().string() + "' && ansilove -q -o THEIRS.png " +
                           c.file + " > /dev/null 2>&1")
                              .c_str()),
              0);
    EXPECT_EQ(ReadBytes(dir.path() / "R.png"), ReadBytes(dir.path() / "THEIRS.png"));
    EXPECT_EQ(cli.err, c.noted ? "zuvenator render: " + std::string(c.file) +
                                     " is UTF-8 art for a terminal, drawn as code page 437 as "
                                     "ansilove draws it; zuvenator show prints it as a terminal "
                                     "shows it\n"
                               : "");
  }
}

// ---- import and export --------------------------------------------------------------

const std::vector<std::string> kDithers = {"floyd", "ordered", "none"};

// Each colour of the image is already in the palette, so the right choice leaves no error. Floyd
// then has nothing to spread, and the ordered pattern must not push an exact colour to a
// neighbour.
TEST(BatchImport, AnImageInThePaletteComesInPixelForPixel) {
  TempDir dir;
  const Picture picture = BusyPicture();
  ASSERT_TRUE(WritePng(dir.path() / "exact.png", PaletteImage(picture)));
  for (const std::string& dither : kDithers) {
    SCOPED_TRACE(dither);
    // Without -o the output takes the image's name, so the second and third passes meet the
    // exact.zuv of the pass before; --force is given for that.
    const Cli cli = RunZuv(dir.path(), "import exact.png --force --dither " + dither);
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(Differences(ZuvPicture(dir.path() / "exact.zuv"), picture), 0);
  }
}

// Linear light of a palette colour, as the eye adds dithered pixels up.
double Luminance(int colour) {
  // The sRGB curve turned back into linear light, 0 to 1. A byte of 0x55 is 0.333 of full scale
  // but gives about 0.091, and 0xAA gives about 0.402. Averaging the bytes themselves would make
  // mixed pixels look darker than they are.
  auto lin = [](uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const platform::Rgb c = platform::kPalette[colour];
  // The three weights add up to 1, so black gives 0 and white gives 1, the same scale as the
  // gradient's position from left to right.
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

TEST(BatchImport, AGradientIsDitheredIntoThePalette) {
  TempDir dir;
  // Black to white from left to right, in linear light, three times the shown
  // part of the Canvas.
  Rgba gradient{231, 453, std::vector<uint8_t>(231 * 453 * 4)};
  for (int y = 0; y < gradient.height; ++y) {
    for (int x = 0; x < gradient.width; ++x) {
      // The centre of the pixel is taken, which keeps the value strictly between 0 and 1. Column
      // 115 gives 115.5 / 231 = 0.5, which becomes the byte 188. Column 0 gives 0.0022 and is the
      // one column on the straight part of the curve; its byte is 7.
      const double linear = (x + 0.5) / gradient.width;
      const double srgb =
          linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
      uint8_t* px = &gradient.pixels[(static_cast<size_t>(y) * gradient.width + x) * 4];
      px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(srgb * 255));
      px[3] = 255;
    }
  }
  ASSERT_TRUE(WritePng(dir.path() / "grad.png", gradient));
  for (const std::string& dither : kDithers) {
    SCOPED_TRACE(dither);
    ASSERT_EQ(RunZuv(dir.path(), "import grad.png --force --dither " + dither).status, 0);
    const Picture p = ZuvPicture(dir.path() / "grad.zuv");
    // Exported, every pixel is one of the palette's colours.
    ASSERT_EQ(RunZuv(dir.path(), "export grad.zuv -o shown.png").status, 0);
    const Rgba shown = ReadPng(dir.path() / "shown.png");
    ASSERT_EQ(shown.width, kCanvasW);
    // A set of colour triples makes the check below a plain lookup. Alpha is left out of it.
    std::set<std::array<uint8_t, 3>> palette;
    for (const platform::Rgb& c : platform::kPalette) palette.insert({c.r, c.g, c.b});
    for (size_t i = 0; i < shown.pixels.size(); i += 4) {
      ASSERT_EQ(palette.count({shown.pixels[i], shown.pixels[i + 1], shown.pixels[i + 2]}), 1u)
          << i;
    }
    // Columns in bands of 8: how bright each looks, against the gradient.
    double previous = -1;
    int mixedColumns = 0;
    // Nine bands of 8 measure columns 0 to 71. The last two columns of the Canvas stay blank after
    // an import and would darken a band that took them in.
    for (int band = 0; band < 9; ++band) {
      double sum = 0;
      int n = 0;
      for (int x = band * 8; x < std::min(kCanvasW, band * 8 + 8); ++x) {
        std::set<int> colours;
        for (int y = 0; y < kCanvasH; ++y) {
          sum += Luminance(p[y * kCanvasW + x]);
          colours.insert(p[y * kCanvasW + x]);
          ++n;
        }
        // A column counts as mixed when its 151 pixels hold more than one colour. The source is
        // constant down each column, so a mixture can come only from the dither.
        mixedColumns += colours.size() > 1;
      }
      // The wanted light is the middle of the band over the 77 columns the image fills: band 0
      // gives 4 / 77 = 0.052 and band 8 gives 68 / 77 = 0.883.
      const double shownLight = sum / n,
                   wanted = (band * 8 + std::min(8, kCanvasW - band * 8) / 2.0) / 77;
      // Floyd carries the error on to later pixels, so its average must follow the gradient
      // closely. The ordered dither is held to the weaker rule below, that no band is darker than
      // the one before it; plain nearest colours are held to neither.
      if (dither == "floyd") {
        EXPECT_NEAR(shownLight, wanted, 0.06) << "band " << band;
      }
      if (dither != "none") {
        EXPECT_GE(shownLight, previous) << "band " << band;
      }
      previous = shownLight;
    }
    // The nearest colour alone gives solid columns; a dither mixes them.
    if (dither == "none") {
      EXPECT_EQ(mixedColumns, 0);
    } else {
      // At least 31 of the 72 measured columns must be mixed. Columns close to a palette colour
      // may stay solid, so not all of them are asked for.
      EXPECT_GT(mixedColumns, 30);
    }
  }
}

// The hidden pixels carry full red on purpose: an import that dropped the alpha would show red on
// the left instead of 0. The image is 77 by 151, so no scaling blends the two halves.
TEST(BatchImport, TransparentPixelsBecomeColourZero) {
  TempDir dir;
  // Left half see-through red, right half opaque yellow, as wide as the
  // columns a conversion shows.
  Rgba image{77, kCanvasH, std::vector<uint8_t>(77 * kCanvasH * 4)};
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < 77; ++x) {
      uint8_t* px = &image.pixels[(static_cast<size_t>(y) * 77 + x) * 4];
      const bool left = x < 40;
      px[0] = 0xFF;
      px[1] = left ? 0x00 : 0xFF;
      px[2] = left ? 0x00 : 0x55;
      px[3] = left ? 0 : 255;
    }
  }
  ASSERT_TRUE(WritePng(dir.path() / "glass.png", image));
  ASSERT_EQ(RunZuv(dir.path(), "import glass.png -o GLASS.ZUV").status, 0);
  const Picture p = ZuvPicture(dir.path() / "GLASS.ZUV");
  // Expected across each row: 0 in columns 0 to 39, colour 14 in 40 to 76, and 0 in the last two,
  // which the image does not reach.
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x)
      ASSERT_EQ(p[y * kCanvasW + x], x < 40 || x >= 77 ? 0 : 14) << x << "," << y;
  }
}

struct FitCase {
  const char* fit;
  // Both ends are included. For contain the scale is 77 / 158, so 151 rows shrink to 73.6, taken
  // as 74. Centring leaves 77 rows over, 38 above and 39 below, which gives rows 38 to 111. Cover
  // and stretch fill the whole height.
  int firstRow, lastRow;  // rows the image covers; the rest stay 0
};

// An image twice as wide as the Canvas, red on the left, blue on the right,
// laid into the 77 columns a conversion shows.
TEST(BatchImport, FitPlacesTheImage) {
  TempDir dir;
  Rgba image{158, 151, std::vector<uint8_t>(158 * 151 * 4)};
  for (int y = 0; y < 151; ++y) {
    for (int x = 0; x < 158; ++x) {
      uint8_t* px = &image.pixels[(static_cast<size_t>(y) * 158 + x) * 4];
      px[0] = x < 79 ? 0xAA : 0;
      px[1] = 0;
      px[2] = x < 79 ? 0 : 0xAA;
      px[3] = 255;
    }
  }
  ASSERT_TRUE(WritePng(dir.path() / "wide.png", image));
  for (const FitCase& c :
       {FitCase{"contain", 38, 111}, FitCase{"cover", 0, 150}, FitCase{"stretch", 0, 150}}) {
    SCOPED_TRACE(c.fit);
    ASSERT_EQ(
        RunZuv(dir.path(), std::string("import wide.png --force --dither none --fit ") + c.fit)
            .status,
        0);
    const Picture p = ZuvPicture(dir.path() / "wide.zuv");
    for (int y = 0; y < kCanvasH; ++y) {
      const bool inside = y >= c.firstRow && y <= c.lastRow;
      for (int x = 0; x < kCanvasW; ++x) {
        // The column where red meets blue; the last two stay as a new Canvas has them.
        if (x == 38 && c.fit != std::string("cover")) continue;
        // Contain and stretch put the border at 79 * 77 / 158 = 38.5, so column 38 mixes red and
        // blue and is skipped. Cover keeps the scale at 1 and cuts 81 columns. Column 38 must be
        // blue there, which fixes the cut on the left at 41: 38 + 41 = 79 is the first blue
        // column.
        ASSERT_EQ(p[y * kCanvasW + x], !inside || x >= 77 ? 0 : x < 38 ? 4 : 1) << x << "," << y;
      }
    }
  }
}

// A round trip through a PNG must lose nothing. At scale 3 each Canvas pixel becomes a block of 9
// equal pixels, and the import has to bring the block back to the one colour.
TEST(BatchExport, ExportThenImportWithoutDitherGivesTheSamePicture) {
  TempDir dir;
  const Picture picture = BusyPicture();
  WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(picture));
  for (int scale : {1, 3}) {
    SCOPED_TRACE(scale);
    const std::string s = std::to_string(scale);
    ASSERT_EQ(RunZuv(dir.path(), "export PIC.ZUV -o big.png --scale " + s).status, 0);
    const Rgba png = ReadPng(dir.path() / "big.png");
    ASSERT_EQ(png.width, kCanvasW * scale);
    ASSERT_EQ(png.height, kCanvasH * scale);
    const platform::Rgb c = platform::kPalette[picture[75 * kCanvasW + 10]];
    // The sample is the lower left corner of the block for Canvas pixel (10,75). At scale 3 that
    // is row 225 + 2 = 227 and column 30, so a scaling that drew only the first row of each block
    // would be noticed.
    const uint8_t* px = &png.pixels[((75 * scale + scale - 1) * png.width + 10 * scale) * 4];
    EXPECT_EQ(std::vector<int>({px[0], px[1], px[2]}), std::vector<int>({c.r, c.g, c.b}));

    ASSERT_EQ(RunZuv(dir.path(), "import big.png --dither none -o BACK.ZUV").status, 0);
    // Whole files are compared, so the import must also write the same file layout as the helper
    // that made PIC.ZUV.
    EXPECT_EQ(ReadBytes(dir.path() / "BACK.ZUV"), ReadBytes(dir.path() / "PIC.ZUV"));
  }
  // Without -o the PNG is named after the picture.
  ASSERT_EQ(RunZuv(dir.path(), "export PIC.ZUV").status, 0);
  EXPECT_EQ(ReadPng(dir.path() / "PIC.png").width, kCanvasW);
}

// ---- open ---------------------------------------------------------------------------

TEST(BatchOpen, OurOwnFilesComeBackAsTheyWere) {
  TempDir dir;
  Converted c;
  WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(c.picture));
  WriteBytes(dir.path() / "T.ZTX", ZtxFile(c.layer));
  // With its built-in tag line, and with a SAUCE record; in code page 437 and
  // in UTF-8, whose tag line is in Unicode too.
  for (const std::string& options :
       {std::string(""), std::string("--sauce 'Sunset,Me,Us'"), std::string("--utf8"),
        std::string("--utf8 --sauce 'Sunset,Me,Us'")}) {
    SCOPED_TRACE(options);
    ASSERT_EQ(RunZuv(dir.path(), "convert PIC.ZUV --text T.ZTX -o ART.ANS " + options).status, 0);
    const Cli cli = RunZuv(dir.path(), "open ART.ANS -o BACK.ZUV --text BACK.ZTX");
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(cli.err, "");
    EXPECT_EQ(Differences(ZuvPicture(dir.path() / "BACK.ZUV"), c.picture), 0);
    EXPECT_EQ(ReadBytes(dir.path() / "BACK.ZUV"), ReadBytes(dir.path() / "PIC.ZUV"));
    EXPECT_EQ(ReadBytes(dir.path() / "BACK.ZTX"), ReadBytes(dir.path() / "T.ZTX"));
  }
  // Without -o and --text the files are named after the ANSI file.
  ASSERT_EQ(RunZuv(dir.path(), "open ART.ANS").status, 0);
  EXPECT_EQ(ReadBytes(dir.path() / "ART.ZUV"), ReadBytes(dir.path() / "PIC.ZUV"));
  EXPECT_EQ(ReadBytes(dir.path() / "ART.ZTX"), ReadBytes(dir.path() / "T.ZTX"));
}

TEST(BatchOpen, ReadsHandWrittenArt) {
  TempDir dir;
  std::string art;
  // Line 1, short: ten blue blanks, two yellow-over-blue upper halves, text.
  art += kEsc + "[0;44m" + std::string(10, ' ') + kEsc + "[1;33m\xDF\xDFHi" + kEsc + "[0m\r\n";
  // Line 2, all 80 columns: grey lower halves on red; the 80th has no Canvas. As
  // ansilove draws it, the full line wraps at once and its line end leaves line 3 empty.
  art += kEsc + "[41m" + std::string(80, '\xDC') + kEsc + "[0m\r\n";
  // Line 4: a blinking bright cyan letter on green, then a full block in white.
  art += kEsc + "[5;1;36;42mX" + kEsc + "[0;1;37m\xDB\r\n";
  // Line 5: 85 red blanks, the last five wrapping into line 6.
  art += kEsc + "[0;41m" + std::string(85, ' ') + kEsc + "[0m\r\n";
  // 7 + 5 + 116 = 128 bytes, the size of a SAUCE record. Its number fields are filled with blanks
  // instead of real values.
  const std::string sauce = "SAUCE00" + std::string("Title") + std::string(116, ' ');
  WriteBytes(dir.path() / "HAND.ANS", art + "\x1a" + sauce);

  const Cli cli = RunZuv(dir.path(), "open HAND.ANS");
  ASSERT_EQ(cli.status, 0) << cli.err;
  // The 80th cell of line 2 and the 80th red blank of line 5.
  EXPECT_EQ(cli.err,
            "zuvenator open: 2 cells outside the Canvas or the text layer were left out\n");

  const Picture p = ZuvPicture(dir.path() / "HAND.ZUV");
  auto px = [&](int x, int y) { return static_cast<int>(p[y * kCanvasW + x]); };
  for (int x = 0; x < 10; ++x)
    EXPECT_EQ(std::make_pair(px(x, 0), px(x, 1)), std::make_pair(1, 1)) << x;
  // An upper half block shows its foreground above and its background below: yellow 14 over blue
  // 1. Columns 12 and 13 hold the letters, which are looked up in the text layer further down.
  for (int x : {10, 11}) EXPECT_EQ(std::make_pair(px(x, 0), px(x, 1)), std::make_pair(14, 1)) << x;
  for (int x = 14; x < kCanvasW; ++x) EXPECT_EQ(px(x, 0), 0) << x;  // the short line's rest
  // A lower half block is the other way round: the red background, 4, is above and the default
  // grey, 7, below.
  for (int x = 0; x < kCanvasW; ++x)
    EXPECT_EQ(std::make_pair(px(x, 2), px(x, 3)), std::make_pair(4, 7)) << x;
  for (int x = 0; x < kCanvasW; ++x) EXPECT_EQ(px(x, 4), 0) << x;
  EXPECT_EQ(std::make_pair(px(1, 6), px(1, 7)), std::make_pair(15, 15));
  for (int x = 0; x < kCanvasW; ++x) EXPECT_EQ(px(x, 8), 4) << x;
  for (int x = 0; x < kCanvasW; ++x) EXPECT_EQ(px(x, 10), x < 5 ? 4 : 0) << x;

  const std::vector<uint8_t> ztx = ReadBytes(dir.path() / "HAND.ZTX");
  // The cells follow 7 bytes at the start of the file. The size has to be asserted before the copy
  // below, because std::copy does not check that the target has room.
  ASSERT_EQ(ztx.size(), 7 + core::kZtxBytes);
  core::TextLayer layer;
  std::copy(ztx.begin() + 7, ztx.end(), layer.ZtxBytes().begin());
  // Columns and rows of the layer count from 1. Ten blanks and two half blocks come first, so H is
  // in column 13 of row 1, and it keeps the yellow on blue that was set for the blocks.
  EXPECT_EQ(layer.at(13, 1), core::EncodeCell(14, 1, 'H'));
  EXPECT_EQ(layer.at(14, 1), core::EncodeCell(14, 1, 'i'));
  // Bright cyan is 3 + 8 = 11, and blinking adds 16 to the foreground. The background is green, 2.
  EXPECT_EQ(layer.at(1, 4), core::EncodeCell(11 + 16, 2, 'X'));
  int filled = 0;
  // The whole layer is counted, so text that landed in a wrong cell would show as well. H, i and X
  // are the three letters.
  for (int row = 1; row <= 75; ++row) {
    for (int col = 1; col <= 78; ++col) filled += !layer.IsEmpty(col, row);
  }
  // Nothing of the SAUCE record became text.
  EXPECT_EQ(filled, 3);
}

// ---- bad input, bad options ---------------------------------------------------------

struct BadCase {
  const char* args;
  // In the cases below, 1 stands for files that cannot be read, used or written, and 2 for a
  // command line that is wrong in itself.
  int status;
  const char* message;  // a part of the one line on standard error
};

TEST(BatchErrors, EveryCommandRefusesClearlyAndWritesNothing) {
  TempDir dir;
  WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(BusyPicture()));
  WriteBytes(dir.path() / "T.ZTX", ZtxFile(core::TextLayer{}));
  WriteBytes(dir.path() / "ART.ANS", kEsc + "[44m  \r\n");
  WriteBytes(dir.path() / "LONG.ANS", kEsc + "[99999Bx");
  // One byte more than 2 MiB.
  WriteBytes(dir.path() / "HUGE.ANS", std::string((2 << 20) + 1, ' '));
  WriteBytes(dir.path() / "notes.txt", "just some words\n");
  ASSERT_TRUE(WritePng(dir.path() / "IMG.PNG", PaletteImage(BusyPicture())));
  fs::create_directories(dir.path() / "folder");
  // A PNG header that claims 100,000 x 100,000 pixels, and a GIF one of 65,535 x 65,535.
  std::string ihdr =
      std::string("IHDR") + std::string("\x00\x01\x86\xA0\x00\x01\x86\xA0\x08\x06\x00\x00\x00", 13);
  // The checksum of a PNG chunk covers its type and its data but not its length, so the string
  // starts at IHDR. With a correct checksum the header counts as intact, and the refusal has to
  // come from the size it claims.
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), static_cast<uInt>(ihdr.size()));
  // The lengths 12 and 13 are given because these strings hold zero bytes, at which a plain
  // literal would end. PNG numbers have the high byte first: 00 01 86 A0 is 100000.
  WriteBytes(dir.path() / "vast.png",
             std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0D", 12) + ihdr +
                 std::string({static_cast<char>(crc >> 24), static_cast<char>(crc >> 16),
                              static_cast<char>(crc >> 8), static_cast<char>(crc)}));
  WriteBytes(dir.path() / "vast.gif", std::string("GIF89a\xFF\xFF\xFF\xFF\x00\x00\x00", 13));

  const std::vector<BadCase> cases = {
      {"convert NOPE.ZUV", 1, "cannot read NOPE.ZUV"},
      {"convert folder", 1, "not a file"},
      {"convert IMG.PNG", 1,
       "IMG.PNG is a PNG image, not a picture file: zuvenator import reads it"},
      {"convert T.ZTX", 1,
       "is a text layer file, not a picture file: zuvenator convert reads it with --text"},
      {"convert PIC.ZUV --text PIC.ZUV", 1, "is a picture file, not a text layer file"},
      {"convert PIC.ZUV --top 140", 2, "--top takes a whole number from 0 to 139"},
      {"convert PIC.ZUV --top 100 --height 51", 2, "--height"},
      {"convert PIC.ZUV --seed -1", 2, "--seed"},
      {"convert PIC.ZUV --stipple 0", 2, "--stipple"},
      {"convert PIC.ZUV --symbol 3=31", 2, "--symbol"},
      {"convert PIC.ZUV --tag-colors 3,8", 2, "--tag-colors"},
      {"convert PIC.ZUV --autotag NOPE.ANS", 1, "cannot read"},
      {"convert PIC.ZUV --autotag ART.ANS --no-autotag", 2, "exclude each other"},
      {"convert PIC.ZUV --top", 2, "--top needs a value"},
      {"convert PIC.ZUV --top 4 --top 6", 2, "more than once"},
      {"convert PIC.ZUV T.ZTX", 2, "one input file only"},
      {"convert PIC.ZUV --frobnicate", 2, "unknown option --frobnicate"},
      {"convert PIC.ZUV -o missing/OUT.ANS", 1, "cannot write missing/OUT.ANS"},
      {"convert PIC.ZUV -o folder", 1, "cannot write folder"},
      {"render NOPE.ANS", 1, "cannot read"},
      {"render IMG.PNG -o R.png", 1, "is a PNG image, not an ANSI file"},
      {"render PIC.ZUV -o R.png", 1, "not an ANSI file"},
      {"render LONG.ANS", 1, "reaches line 100000"},
      {"render HUGE.ANS", 1, "is too large"},
      {"import notes.txt", 1, "is not an image"},
      {"import vast.png", 1, "100000 x 100000 pixels"},
      {"import vast.gif", 1, "65535 x 65535 pixels"},
      {"import IMG.PNG --dither best", 2, "--dither takes one of floyd, ordered, none"},
      {"import IMG.PNG --fit crop", 2, "--fit takes one of contain, cover, stretch"},
      {"export PIC.ZUV --scale 0", 2, "--scale"},
      {"export PIC.ZUV --scale 17", 2, "--scale"},
      {"export ART.ANS", 1, "ART.ANS is ANSI art, not a picture file: zuvenator open"},
      {"open PIC.ZUV -o O.ZUV", 1, "not an ANSI file"},
      {"open NOPE.ANS", 1, "cannot read"},
      {"open ART.ANS -o missing/O.ZUV", 1, "cannot write"},
      {"frobnicate", 2, "usage"},
  };
  // Taken after all the inputs are written, so each case is measured against the same set of
  // names. A leftover output or temporary file from one case would fail that case and those after
  // it.
  const std::set<std::string> before = FileNames(dir.path());
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.args);
    const Cli cli = RunZuv(dir.path(), c.args);
    EXPECT_EQ(cli.status, c.status);
    EXPECT_NE(cli.err.find(c.message), std::string::npos) << cli.err;
    // An unknown command prints the usage text, which may take several lines. The other cases must
    // explain themselves in exactly one.
    if (std::string(c.args) != "frobnicate") {
      EXPECT_EQ(std::count(cli.err.begin(), cli.err.end(), '\n'), 1) << cli.err;
    }
    EXPECT_EQ(cli.out, "");
    EXPECT_EQ(FileNames(dir.path()), before);
  }
}

TEST(BatchErrors, AFailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(BusyPicture()));
  WriteBytes(dir.path() / "OUT.ANS", "the old art");
  ::chmod((dir.path() / "OUT.ANS").c_str(), 0444);
  const std::set<std::string> before = FileNames(dir.path());
  const Cli cli = RunZuv(dir.path(), "convert PIC.ZUV -o OUT.ANS");
  EXPECT_EQ(cli.status, 1);
  EXPECT_NE(cli.err.find("cannot write OUT.ANS"), std::string::npos) << cli.err;
  EXPECT_EQ(ReadByteString(dir.path() / "OUT.ANS"), "the old art");
  // No temporary file is left behind.
  EXPECT_EQ(FileNames(dir.path()), before);
}

TEST(BatchHelp, ListsEveryCommandAndOption) {
  TempDir dir;
  const Cli help = RunZuv(dir.path(), "--help");
  EXPECT_EQ(help.status, 0);
  for (const char* word :
       {"convert", "render",     "import",    "export",       "open",     "--text",
        "--top",   "--height",   "--autotag", "--no-autotag", "--no-tag", "--seed",
        "--sauce", "--stipple",  "--symbol",  "--tag-colors", "--dither", "floyd",
        "ordered", "none",       "--fit",     "contain",      "cover",    "stretch",
        "--scale", "--headless", "--version"}) {
    // The help must go to standard output, and each word may stand anywhere in it, so the layout
    // of the text is free to change.
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  const Cli version = RunZuv(dir.path(), "--version");
  EXPECT_EQ(version.status, 0);
  // The version is compared in full, line end included, so a new version number has to be entered
  // here as well.
  EXPECT_EQ(version.out, "zuvenator 2.10\n");
}

}  // namespace
