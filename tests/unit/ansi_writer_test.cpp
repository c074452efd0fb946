// Golden bytes of the ANSI conversion: pixels drawn on page 0, cells in the text
// layer, the file read back byte for byte.
#include "ansi/ansi_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/text_layer.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "support/conversion_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kEsc = "\x1b";
const std::string kLineEnd = "\x1b[0m\r\n";
constexpr float kSeed = 4321.5f;

std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// The random numbers the conversion draws, replayed from the same seed.
class Replay {
 public:
  Replay() { rng_.Seed(kSeed); }
  int Draw(int n) { return static_cast<int>(std::floor(static_cast<float>(n) * rng_.Next())); }
  void Skip(int count) {
    for (int i = 0; i < count; ++i) rng_.Next();
  }

 private:
  platform::Random rng_;
};

class AnsiWriterTest : public ::testing::Test, protected testing_support::Conversion {
 protected:
  void SetUp() override {
    m->SeedRandom(kSeed);
    // Only the picture lines: the tags have tests of their own.
    PictureLinesOnly();
    ArmPictureHandler();
  }

  // One cell: the pixel pair of output column col on the line starting at Canvas row.
  void Pair(int col, int row, int top, int bottom) {
    m->SetPixel(119 + col, row + 10, top);
    m->SetPixel(119 + col, row + 11, bottom);
  }
  void Text(int col, int textRow, int fore, int back, char ch) {
    s->document.TextLayer.at(col, textRow) = core::EncodeCell(fore, back, static_cast<uint8_t>(ch));
  }

  std::string Convert(float top, float height) { return ConvertTo("OUT.ANS", top, height); }
  std::string FirstLine(float top = 0, float height = 10) { return Lines(Convert(top, height))[0]; }
};

// A line of black: the reset at its start, 77 blanks, the line end.
const std::string kBlackLine = kEsc + "[40;37m" + Blanks(77) + "\x1b[0m";

TEST_F(AnsiWriterTest, MixedPairsAndATextRunAreWrittenByteForByte) {
  const int pairs[][2] = {{1, 1}, {1, 1}, {12, 1}, {1, 12}, {14, 9}, {15, 15}, {0, 0}};
  for (int c = 0; c < 7; ++c) Pair(c + 1, 0, pairs[c][0], pairs[c][1]);
  s->document.TextLayer.at(8, 1) = {'1', '4', '1', 'H'};
  s->document.TextLayer.at(9, 1) = {'1', '4', '1', 'i'};

  const std::string expected =
      Bytes({0x1B, 0x5B, 0x34, 0x34, 0x3B, 0x33, 0x37, 0x6D, 0x20, 0x20, 0x1B, 0x5B, 0x31, 0x3B,
             0x34, 0x34, 0x3B, 0x33, 0x31, 0x6D, 0xDF, 0xDC, 0x1B, 0x5B, 0x34, 0x34, 0x3B, 0x33,
             0x33, 0x6D, 0xDF, 0x1B, 0x5B, 0x33, 0x37, 0x6D, 0xDB, 0x1B, 0x5B, 0x30, 0x3B, 0x34,
             0x30, 0x6D, 0x20, 0x1B, 0x5B, 0x31, 0x3B, 0x34, 0x34, 0x3B, 0x33, 0x33, 0x6D, 0x48,
             // The bright run left bold on: the pixels after it start from a reset.
             0x69, 0x1B, 0x5B, 0x30, 0x3B, 0x34, 0x30, 0x3B, 0x33, 0x37, 0x6D, 0x20, 0x20}) +
      Blanks(66) + Bytes({0x1B, 0x5B, 0x30, 0x6D, 0x0D, 0x0A});
  const std::string file = Convert(0, 10);
  ASSERT_GE(file.size(), expected.size());
  EXPECT_EQ(file.substr(0, expected.size()), expected);
}

struct PixelCase {
  const char* name;
  std::vector<std::array<int, 2>> pairs;    // top/bottom of columns 1, 2, ...
  std::vector<int> stippled;                // colours with StippleFlags set
  std::vector<std::array<int, 2>> symbols;  // colour, ColorSymbolMap code
  std::string expected;                     // the line's start
};

class PixelCells : public AnsiWriterTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelCells, LineStartsWith) {
  const PixelCase& p = GetParam();
  for (size_t c = 0; c < p.pairs.size(); ++c) {
    Pair(static_cast<int>(c) + 1, 0, p.pairs[c][0], p.pairs[c][1]);
  }
  for (int colour : p.stippled) s->document.StippleFlags[colour] = 1;
  for (auto [colour, code] : p.symbols)
    s->document.ColorSymbolMap[colour] = static_cast<float>(code);
  const std::string line = FirstLine();
  EXPECT_EQ(line.substr(0, p.expected.size()), p.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Golden, PixelCells,
    ::testing::Values(
        PixelCase{"SolidBrightWritesOnlyItsForeground",
                  {{15, 15}, {0, 0}},
                  {},
                  {},
                  "\x1b[1;37m\xDB\x1b[0;40m "},
        PixelCase{"TwoBrightColoursDarkenTheLower", {{10, 12}}, {}, {}, "\x1b[1;42;31m\xDC"},
        PixelCase{"BlueThenRed", {{1, 1}, {4, 4}}, {}, {}, "\x1b[44;37m \x1b[41m "},
        PixelCase{"BlueBlueRedRepeatsTheForeground",
                  {{1, 1}, {1, 1}, {4, 4}},
                  {},
                  {},
                  "\x1b[44;37m  \x1b[41;37m "},
        PixelCase{"DarkOverBrightIsALowerHalf", {{2, 11}}, {}, {}, "\x1b[1;42;36m\xDC"},
        PixelCase{"SymbolOnDarkIsBlackOnTheColour",
                  {{1, 1}, {1, 1}},
                  {},
                  {{1, 219}},
                  "\x1b[44;30m\xDB\xDB"},
        PixelCase{"SymbolOnBrightUsesTheColour", {{14, 14}}, {}, {{14, 65}}, "\x1b[1;33mA"},
        PixelCase{"SymbolDoesNotChangeAHalfBlock", {{3, 0}}, {}, {{3, 42}}, "\x1b[40;36m\xDF"},
        PixelCase{"BoldOffAfterBrightWithChangedForeground",
                  {{9, 9}, {2, 2}},
                  {},
                  {},
                  "\x1b[1;34m\xDB\x1b[0;42;37m "}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

TEST_F(AnsiWriterTest, LineOfOneDarkColourIsOneSequence) {
  m->FillBox(120, 10, 198, 21, 1);
  const std::vector<std::string> lines = Lines(Convert(0, 10));
  ASSERT_EQ(lines.size(), 6u);
  for (const std::string& line : lines) EXPECT_EQ(line, kEsc + "[44;37m" + Blanks(77) + "\x1b[0m");
}

TEST_F(AnsiWriterTest, ColumnsRightOfColumn77NeverReachTheFile) {
  m->FillBox(197, 10, 198, 21, 14);
  s->document.TextLayer.at(78, 1) = core::EncodeCell(14, 1, 'X');
  for (const std::string& line : Lines(Convert(0, 10))) EXPECT_EQ(line, kBlackLine);
}

// The reset before the blue cell gives the terminal's grey foreground back, so
// the black of its shade or symbol is named again even though the dark grey
// before it was written with 30 too.
TEST_F(AnsiWriterTest, DarkGreyThenStippledBlueNamesForeground30AfterTheReset) {
  Pair(1, 0, 8, 8);
  Pair(2, 0, 1, 1);
  s->document.StippleFlags[1] = 1;
  Replay replay;
  replay.Skip(2 * 12);  // the reading ticks of rows 0..11
  const char shade[] = {0,         32,        32,        32,        32,       char(178),
                        char(177), char(176), char(176), char(177), char(178)};
  const std::string expected =
      kEsc + "[1;30m\xDB" + kEsc + "[0;44;30m" + shade[replay.Draw(10) + 1] + kEsc + "[40;37m ";
  EXPECT_EQ(FirstLine().substr(0, expected.size()), expected);
}

// The second black cell writes nothing and records 30 while the terminal still
// shows the first one's grey: the symbol after it names its black.
TEST_F(AnsiWriterTest, SymbolAfterASilentDarkCellNamesForeground30) {
  Pair(1, 0, 0, 0);
  Pair(2, 0, 0, 0);
  Pair(3, 0, 6, 6);
  s->document.ColorSymbolMap[6] = 'A';
  Pair(4, 0, 1, 1);  // plain blue after it names its grey again
  const std::string expected = kEsc + "[40;37m  " + kEsc + "[43;30mA" + kEsc + "[44;37m ";
  EXPECT_EQ(FirstLine().substr(0, expected.size()), expected);
}

TEST_F(AnsiWriterTest, DarkGreyThenSymbolMappedBlueNamesForeground30AfterTheReset) {
  Pair(1, 0, 8, 8);
  Pair(2, 0, 1, 1);
  Pair(3, 0, 1, 1);
  s->document.ColorSymbolMap[1] = 3;
  // A plain grey target after the reset is what the terminal shows anyway.
  Pair(4, 0, 15, 15);
  Pair(5, 0, 4, 4);
  const std::string expected =
      kEsc + "[1;30m\xDB" + kEsc + "[0;44;30m\x03\x03" + kEsc + "[1;37m\xDB" + kEsc + "[0;41m ";
  EXPECT_EQ(FirstLine().substr(0, expected.size()), expected);
}

// The shade characters of a band of stippled cells follow the replayed draws:
// redrawn while equal to the previous draw, carried across lines, text runs and
// half blocks, with the two ticks of every line end drawn in between.
TEST_F(AnsiWriterTest, StippleNeverRepeatsItsDrawAndCarriesAcrossLines) {
  m->FillBox(120, 10, 196, 21, 9);
  m->FillBox(120, 14, 196, 15, 2);  // line 3: dark green, stippled too
  Pair(5, 0, 9, 1);                 // a half block: draws, but shows no shade
  for (int c = 30; c <= 32; ++c) Text(c, 2, 7, 1, 'T');
  s->document.StippleFlags[9] = 1;
  s->document.StippleFlags[2] = 1;
  const std::vector<std::string> lines = Lines(Convert(0, 10));
  ASSERT_EQ(lines.size(), 6u);

  const uint8_t brightShade[] = {0, 219, 219, 219, 219, 178, 177, 176, 177, 176, 178};
  const uint8_t darkShade[] = {0, 32, 32, 32, 32, 178, 177, 176, 176, 177, 178};
  Replay replay;
  replay.Skip(2 * 12);
  int last = 0;
  int repeatsSeen = 0;
  for (int line = 0; line < 3; ++line) {
    std::string shades;
    for (int c = 1; c <= 77; ++c) {
      if (line == 1 && c >= 30 && c <= 32) continue;
      int d = replay.Draw(10) + 1;
      while (d == last) {
        ++repeatsSeen;
        d = replay.Draw(10) + 1;
      }
      last = d;
      if (line == 0 && c == 5) continue;
      shades += static_cast<char>(line == 2 ? darkShade[d] : brightShade[d]);
    }
    replay.Skip(2);  // the line's ticks
    std::string written;
    for (size_t i = 0; i < lines[line].size(); ++i) {
      if (lines[line][i] == '\x1b') {
        i = lines[line].find('m', i);
        continue;
      }
      const uint8_t b = static_cast<uint8_t>(lines[line][i]);
      if (b == 'T' || b == 0xDF) continue;
      written += static_cast<char>(b);
    }
    EXPECT_EQ(written, shades) << "line " << line + 1;
  }
  EXPECT_GT(repeatsSeen, 0) << "the band is too small to show the redraw";
}

struct TextCase {
  const char* name;
  std::vector<std::array<int, 3>> cells;  // fore, back, character from column 1
  std::string expected;                   // the line's start
};

class TextRuns : public AnsiWriterTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextRuns, LineStartsWith) {
  const TextCase& p = GetParam();
  for (size_t c = 0; c < p.cells.size(); ++c) {
    Text(static_cast<int>(c) + 1, 1, p.cells[c][0], p.cells[c][1],
         static_cast<char>(p.cells[c][2]));
  }
  const std::string line = FirstLine();
  EXPECT_EQ(line.substr(0, p.expected.size()), p.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Golden, TextRuns,
    ::testing::Values(
        TextCase{"GreyOnBlackIsAPlainReset", {{7, 0, 'a'}}, "\x1b[0ma\x1b[40;37m "},
        TextCase{"GreyOnBlueNamesItsColours", {{7, 1, 'a'}}, "\x1b[0;44;37ma"},
        TextCase{"BlinkingRedOnBlue", {{20, 1, 'x'}}, "\x1b[0;5;44;31mx"},
        TextCase{"BlinkingRunRepeatsItsSequence",
                 {{20, 1, 'x'}, {20, 1, 'y'}},
                 "\x1b[0;5;44;31mx\x1b[0;5;44;31my"},
        TextCase{"BlinkingBright", {{30, 2, 'b'}}, "\x1b[5;1;42;33mb"},
        TextCase{"SameColoursWriteOneSequence",
                 {{3, 4, 'a'}, {3, 4, 'b'}, {3, 5, 'c'}},
                 "\x1b[0;41;36mab\x1b[0;45;36mc"},
        // A bright cell after blinking resets first, or it would blink as well.
        TextCase{"BrightAfterBlinkResets",
                 {{20, 1, 'x'}, {12, 1, 'y'}},
                 "\x1b[0;5;44;31mx\x1b[0;1;44;31my"},
        // A steady cell after a blinking one of the same colours writes its
        // own sequence, resetting the blink (and bold where it has none).
        TextCase{"SteadyBrightAfterBlinkingBrightResets",
                 {{28, 0, 'K'}, {12, 0, 'y'}},
                 "\x1b[5;1;40;31mK\x1b[0;1;40;31my"},
        TextCase{"SteadyDarkAfterBlinkingDarkResets",
                 {{17, 2, 'a'}, {1, 2, 'b'}},
                 "\x1b[0;5;42;34ma\x1b[0;42;34mb"},
        TextCase{"SteadyRunAfterBlinkWritesOneSequence",
                 {{17, 2, 'a'}, {1, 2, 'b'}, {1, 2, 'c'}, {1, 2, 'd'}},
                 "\x1b[0;5;42;34ma\x1b[0;42;34mbcd"},
        TextCase{"BlinkingAfterSteadyOfTheSameColours",
                 {{12, 0, 'a'}, {28, 0, 'b'}, {12, 0, 'c'}},
                 "\x1b[1;40;31ma\x1b[5;1;40;31mb\x1b[0;1;40;31mc"},
        TextCase{"BrightAfterPlainJustBolds",
                 {{4, 1, 'x'}, {12, 1, 'y'}},
                 "\x1b[0;44;31mx\x1b[1;44;31my"},
        // A run that left bold or blink on: the next pixel cell resets
        // first, and is bright only by its own "1;".
        TextCase{"PixelCellAfterBrightRun", {{14, 1, 'H'}}, "\x1b[1;44;33mH\x1b[0;40;37m "},
        TextCase{"PixelCellAfterBlinkingRun", {{20, 1, 'x'}}, "\x1b[0;5;44;31mx\x1b[0;40;37m "},
        TextCase{
            "PixelCellAfterBlinkingBrightRun", {{30, 2, 'b'}}, "\x1b[5;1;42;33mb\x1b[0;40;37m "},
        // Ended by a plain reset: the full sequence, but no "0;".
        TextCase{"PixelCellAfterDarkRun",
                 {{14, 1, 'H'}, {3, 1, 'i'}},
                 "\x1b[1;44;33mH\x1b[0;44;36mi\x1b[40;37m "},
        TextCase{"PixelCellAfterGreyOnBlackRun",
                 {{14, 1, 'H'}, {7, 0, 'i'}},
                 "\x1b[1;44;33mH\x1b[0mi\x1b[40;37m "},
        // Bytes that would break the line or start a sequence of their
        // own are written as blanks in the cell's colours.
        TextCase{"EscapeByteBecomesABlank",
                 {{4, 1, 27}, {4, 1, '['}, {4, 1, 'J'}},
                 "\x1b[0;44;31m [J\x1b[40;37m "},
        TextCase{"LineEndBytesBecomeBlanks",
                 {{4, 1, 13}, {4, 1, 10}, {4, 1, 26}, {4, 1, 'x'}},
                 "\x1b[0;44;31m   x\x1b[40;37m "},
        // Bell, backspace and tab would ring, step back or jump to a tab stop.
        TextCase{"CursorMovingBytesBecomeBlanks",
                 {{4, 1, 7}, {4, 1, 8}, {4, 1, 9}, {12, 1, 9}, {4, 1, 'z'}},
                 "\x1b[0;44;31m   \x1b[1;44;31m \x1b[0;44;31mz\x1b[40;37m "}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(AnsiWriterTest, TextRunReachingColumn77EndsTheLine) {
  for (int c = 70; c <= 78; ++c) Text(c, 1, 10, 0, static_cast<char>('a' + c - 70));
  const std::string line = FirstLine();
  EXPECT_EQ(line, kEsc + "[40;37m" + Blanks(69) + kEsc + "[1;40;32mabcdefgh\x1b[0m");
}

TEST_F(AnsiWriterTest, TextOverPixelsReplacesThemAndResumesAfter) {
  Pair(1, 0, 1, 1);
  Pair(2, 0, 1, 1);
  Pair(3, 0, 1, 1);
  Text(2, 1, 15, 1, 'Z');
  const std::string expected =
      kEsc + "[44;37m " + kEsc + "[1;44;37mZ" + kEsc + "[0;44;37m " + kEsc + "[40m ";
  EXPECT_EQ(FirstLine().substr(0, expected.size()), expected);
}

TEST_F(AnsiWriterTest, OddBandTopReadsTextRowsInPairs) {
  for (int r = 69; r <= 76; ++r) Text(1, r, 7, 0, static_cast<char>('A' + r - 69));
  const std::vector<std::string> lines = Lines(Convert(137, 13));
  // Lines at rows 137, 139, ... 149: text rows 70, 70, 72, 72, 74, 74, 76.
  const std::string expected = "BBDDFFH";
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, 5), kEsc + "[0m" + expected[i]) << "line " << i;
  }
}

TEST_F(AnsiWriterTest, BandHeightsGiveTheirLineCounts) {
  EXPECT_EQ(Lines(Convert(0, 10)).size(), 6u);
  EXPECT_EQ(Lines(Convert(0, 9)).size(), 5u);
  EXPECT_EQ(Lines(Convert(139, 11)).size(), 6u);
  // The full Canvas: 76 lines, the last reading row 151 (below the Canvas) as
  // its bottom pixels.
  m->SetPixel(120, 161, 4);
  const std::vector<std::string> lines = Lines(Convert(0, 150));
  ASSERT_EQ(lines.size(), 76u);
  const std::string lastStart = kEsc + "[40;31m\xDC" + kEsc + "[40;37m ";
  EXPECT_EQ(lines[75].substr(0, lastStart.size()), lastStart);
  EXPECT_EQ(lines[74], kBlackLine);
}

TEST_F(AnsiWriterTest, ProgressTicksAreErasedAndTheFrameKept) {
  m->DrawBox(118, 8, 200, 162, 12);
  Convert(0, 150);
  const platform::GraphicsPage& page = m->graphicsPage(0);
  for (int y = 10; y <= 162; ++y) {
    for (int x : {112, 113, 114, 115, 116, 202, 203, 204}) {
      ASSERT_EQ(page[y * 320 + x], 0) << x << "," << y;
    }
    ASSERT_EQ(page[y * 320 + 118], 12);
    ASSERT_EQ(page[y * 320 + 200], 12);
  }
}

TEST_F(AnsiWriterTest, ReplacesAnExistingFileOfAnyCase) {
  {
    std::ofstream old(dir() / "out.ans", std::ios::binary);
    old << std::string(20000, 'x');
  }
  ansi::AnsiWriter(*m, *s, "OUT.ANS", 0, 10);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir())) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(fs::file_size(files[0]), 6 * (kBlackLine.size() + 2));
}

TEST(ProgressText, ThreeDigitsTwoDecimals) {
  EXPECT_EQ(ansi::ProgressText(8.3333f), "  8.33% Complete");
  EXPECT_EQ(ansi::ProgressText(100), "100.00% Complete");
  EXPECT_EQ(ansi::ProgressText(25), " 25.00% Complete");
  EXPECT_EQ(ansi::ProgressText(0.5f), "  0.50% Complete");
}

}  // namespace
