// Reading other tools' ANSI art: UTF-8 and code page 437, the bright and the
// extended colours, characters code page 437 lacks, and where full lines wrap.
#include "frontend/batch/ansi_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_layer.h"
#include "formats/sauce.h"
#include "platform/colour_measure.h"
#include "platform/cp437.h"

namespace {

using frontend::batch::ArtEncoding;
using frontend::batch::ArtReading;
using frontend::batch::ReadAnsiArt;
using platform::colour::NearestPaletteColour;

const std::string E = "\x1b[";

ArtReading Read(std::string_view art, ArtEncoding encoding = ArtEncoding::Guess) {
  return ReadAnsiArt({reinterpret_cast<const uint8_t*>(art.data()), art.size()}, encoding);
}

std::pair<int, int> PixelPair(const ArtReading& r, int col, int line) {
  return {r.canvas.at(col, 2 * line), r.canvas.at(col, 2 * line + 1)};
}

// The first cell of a one-cell file, drawn as pixels.
TEST(ReadAnsiArtColours, EveryFormOfColourReachesThePixels) {
  struct Case {
    std::string art;
    std::pair<int, int> pixels;  // top, bottom
  };
  const int sky = NearestPaletteColour(0, 0, 170), fire = NearestPaletteColour(255, 0, 0);
  const Case cases[] = {
      // Bright foregrounds and backgrounds, with or without bold.
      {E + "91;104m\u2580", {12, 9}},
      {E + "97;100m\u2584", {8, 15}},
      {E + "1;90;47m\u2580", {8, 7}},
      // Old colours stay as they were: bold brightens 30..37 and stays with the
      // foreground when reversed.
      {E + "1;31;44m\u2580", {12, 1}},
      {E + "1;7;31;44m\u2580", {9, 4}},
      {E + "7;91;44m\u2580", {1, 12}},
      // What turns attributes off.
      {E + "1;31m" + E + "22m\u2580", {4, 0}},
      {E + "31;44m" + E + "39;49m\u2580", {7, 0}},
      {E + "7;31;44m" + E + "27m\u2580", {4, 1}},
      // 256 colours: the 16 in ANSI order, the cube and the greys.
      {E + "38;5;9;48;5;4m\u2580", {12, 1}},
      {E + "38;5;3;48;5;14m\u2580", {6, 11}},
      {E + "38;5;196;48;5;19m\u2580", {fire, NearestPaletteColour(0, 0, 175)}},
      {E + "38;5;244;48;5;232m\u2580",
       {NearestPaletteColour(128, 128, 128), NearestPaletteColour(8, 8, 8)}},
      // 24-bit colours, in one sequence longer than any the program writes.
      {E + "0;1;38;2;255;0;0;48;2;0;0;170m\u2580", {fire, sky}},
      // The colon forms, with and without the colour space.
      {E + "38:2::255:0:0;48:2:0:0:170m\u2580", {fire, sky}},
      {E + "38:5:196m\u2588", {fire, fire}},
      // Colours out of range change nothing, and what follows still counts.
      {E + "31;38;5;300;44m\u2580", {4, 1}},
      {E + "31;38;2;256;0;0;44m\u2580", {4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art);
    EXPECT_EQ(r.encoding, ArtEncoding::Utf8);
    EXPECT_EQ(PixelPair(r, 0, 0), c.pixels);
    EXPECT_TRUE(r.layer->IsEmpty(1, 1));
    EXPECT_EQ(r.charactersWithoutForm, 0);
  }
}

// What the art editors of the PC's successors write: PabloDraw's 24-bit
// colours, and the mode that shows blink as a bright background.
TEST(ReadAnsiArtColours, ArtEditorsColoursAndIceMode) {
  struct Case {
    std::string art;
    std::pair<int, int> pixels;  // top, bottom of cell 1, 1
    core::TextCell cell;         // cell 2, 1
  };
  const int sky = NearestPaletteColour(0, 0, 170), fire = NearestPaletteColour(255, 0, 0);
  const core::TextCell none{};
  const Case cases[] = {
      {E + "1;255;0;0t" + E +
           "0;0;0;170t\xDF"
           "A",
       {fire, sky},
       core::EncodeCell(fire, sky % 8, 'A')},
      // The colours stay until a colour sequence changes them.
      {E + "1;255;0;0t" + E + "44m\xDC" + E + "0mB", {1, fire}, core::EncodeCell(7, 0, 'B')},
      // Not four values, or a value out of range: nothing changes.
      {E + "1;255;0t" + E + "0;0;0;300t\xDF", {7, 0}, none},
      {E + "2;255;0;0t\xDF", {7, 0}, none},
      {E + "?33h" + E + "5;44m A", {9, 9}, core::EncodeCell(7, 1, 'A')},
      {E + "?33h" + E + "?33l" + E + "5;44m A", {1, 1}, core::EncodeCell(7 + 16, 1, 'A')},
      {E + "33h" + E + "5;44m A", {1, 1}, core::EncodeCell(7 + 16, 1, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art);
    EXPECT_EQ(r.encoding, ArtEncoding::Cp437);
    EXPECT_EQ(PixelPair(r, 0, 0), c.pixels);
    EXPECT_EQ(r.layer->at(2, 1), c.cell);
  }
}

TEST(ReadAnsiArtColours, TextCellsKeepADarkBackgroundAndShowThroughThePixels) {
  struct Case {
    std::string art;
    core::TextCell cell;
    std::pair<int, int> pixels;  // under the cell: what it shows most of
  };
  const Case cases[] = {
      {E + "30;103mA", core::EncodeCell(0, 6, 'A'), {14, 14}},
      {E + "5;93;41mB", core::EncodeCell(14 + 16, 4, 'B'), {4, 4}},
      {E + "5m" + E + "25mC", core::EncodeCell(7, 0, 'C'), {0, 0}},
      {E + "38;2;255;0;0;48;5;12m\u2502",
       core::EncodeCell(NearestPaletteColour(255, 0, 0), 1, 179),
       {9, 9}},
      // A dark shade is mostly its foreground.
      {E + "31;44m\u2593", core::EncodeCell(4, 1, 178), {4, 4}},
      {E + "31;44m\u2591", core::EncodeCell(4, 1, 176), {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art, ArtEncoding::Utf8);
    EXPECT_EQ(r.layer->at(1, 1), c.cell);
    EXPECT_EQ(PixelPair(r, 0, 0), c.pixels);
  }
}

// The first text row, cell by cell: a blank is an empty cell, anything else a
// grey-on-black cell of that character.
void ExpectFirstRow(const ArtReading& r, const std::string& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const uint8_t ch = static_cast<uint8_t>(cells[i]);
    const int col = static_cast<int>(i) + 1;
    if (ch == ' ') {
      EXPECT_TRUE(r.layer->IsEmpty(col, 1)) << col;
    } else {
      EXPECT_EQ(r.layer->at(col, 1), core::EncodeCell(7, 0, ch)) << col;
    }
  }
}

TEST(ReadAnsiArtCharacters, UnicodeBecomesItsCodePage437Form) {
  struct Case {
    std::string art;
    std::string cells;  // the characters of line 1, code page 437
    int withoutForm;
  };
  const Case cases[] = {
      // Letters, box lines, shades and half blocks have their own bytes; heavy
      // and rounded box lines are shown as light ones.
      {"\u00e9\u00c7\u00bd\u2554\u2550\u256c\u2591\u258c\u2590\u00a0",
       "\x82\x80\xAB\xC9\xCD\xCE\xB0\xDD\xDE\xFF", 0},
      {"\u2501\u256d\u2503", "\xC4\xDA\xB3", 0},
      // A mark that joins the letter before it takes no cell.
      {"e\u0301x\u2588", "ex", 0},
      // No form: a blank, counted; an invalid byte too.
      {"\U0001F600\u2571a\u2588", "  a", 2},
      {"\xFFz\u2588", " z", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art, ArtEncoding::Utf8);
    EXPECT_EQ(r.charactersWithoutForm, c.withoutForm);
    ExpectFirstRow(r, c.cells);
  }
}

// Each half of a cell shows the foreground when more than half of it is inked.
TEST(ReadAnsiArtCharacters, BlockElementsCodePage437LacksBecomeTheNearestBlock) {
  struct Ink {
    int x0, y0, x1, y1;  // in eighths of the cell, y down
  };
  struct Case {
    char32_t code;
    std::vector<Ink> ink;
  };
  const Ink ul{0, 0, 4, 4}, ur{4, 0, 8, 4}, ll{0, 4, 4, 8}, lr{4, 4, 8, 8};
  std::vector<Case> cases;
  for (int n : {1, 2, 3, 5, 6, 7}) cases.push_back({char32_t(0x2580 + n), {{0, 8 - n, 8, 8}}});
  for (int n : {1, 2, 3, 5, 6, 7}) cases.push_back({char32_t(0x2590 - n), {{0, 0, n, 8}}});
  cases.push_back({0x2594, {{0, 0, 8, 1}}});
  cases.push_back({0x2595, {{7, 0, 8, 8}}});
  const std::vector<Ink> quadrants[] = {{ll},     {lr},         {ul},         {ul, ll, lr},
                                        {ul, lr}, {ul, ur, ll}, {ul, ur, lr}, {ur},
                                        {ur, ll}, {ur, ll, lr}};
  for (int i = 0; i < 10; ++i) cases.push_back({char32_t(0x2596 + i), quadrants[i]});

  for (const Case& c : cases) {
    auto shows = [&](int top) {
      int inked = 0;
      for (const Ink& k : c.ink)
        inked += (k.x1 - k.x0) * std::max(0, std::min(k.y1, top + 4) - std::max(k.y0, top));
      return inked > 16 ? 4 : 1;  // red on blue
    };
    std::string art = E + "31;44m";
    platform::AppendUtf8(art, c.code);
    art += "\u2588";  // a full block makes the file UTF-8 by itself
    SCOPED_TRACE(testing::PrintToString(art));
    const ArtReading r = Read(art);
    EXPECT_EQ(PixelPair(r, 0, 0), std::make_pair(shows(0), shows(4)));
    EXPECT_TRUE(r.layer->IsEmpty(1, 1));
    EXPECT_EQ(r.charactersWithoutForm, 1);
  }
}

// A terminal draws East Asian wide characters over two cells, so what follows
// one stays in its column; one that no longer fits goes to the next line.
TEST(ReadAnsiArtCharacters, WideCharactersTakeTwoCells) {
  struct Case {
    std::string art;
    std::string cells;  // line 1, code page 437; blanks are empty cells
    int withoutForm;
    int xAt = 0;  // where on line 2 an x lands, 0 for nowhere
  };
  const Case cases[] = {
      {"\u30d7x\u2588", "  x", 1},
      {"\u4e00\uac00\u3000y\u2502", "      y\xB3", 3},
      // Full-width letters are the letters drawn wider.
      {"\uff21\uff42\uff01\u2588", "A b !", 0},
      // Emoji stay one cell wide.
      {"\U0001F600x\u2588", " x", 1},
      {std::string(79, '.') + "\u30d7x\u2588", std::string(78, '.'), 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art);
    EXPECT_EQ(r.encoding, ArtEncoding::Utf8);
    EXPECT_EQ(r.charactersWithoutForm, c.withoutForm);
    ExpectFirstRow(r, c.cells);
    if (c.xAt != 0) {
      EXPECT_EQ(r.layer->at(c.xAt, 2), core::EncodeCell(7, 0, 'x'));
    }
  }
}

// Control bytes: in code page 437 art the PC's glyphs (0 an empty one), in
// UTF-8 art what a terminal does with them, never a character of their own.
TEST(ReadAnsiArtCharacters, ControlBytesAreWhatTheirScreenMakesOfThem) {
  struct Case {
    std::string art;
    ArtEncoding encoding;
    std::string cells;                // line 1, code page 437; blanks are empty cells
    std::pair<int, int> firstPixels;  // column 1 of line 2
  };
  const std::string red = E + "0;44m" + std::string(1, '\0') + "a" + E + "31m\xDB";
  const Case cases[] = {
      {red + "\x03\x07\x08\x7F", ArtEncoding::Cp437, " a\xDB\x03\x07\x08\x7F", {0, 0}},
      {std::string("ab") + '\0' + "c\x07\x08\x08" + "d\x7F" + "e\u2588\x0B\u2588\x0C\u2588",
       ArtEncoding::Utf8,
       "ade",
       {7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art);
    EXPECT_EQ(r.encoding, c.encoding);
    EXPECT_EQ(r.charactersWithoutForm, 0);
    for (size_t i = 0; i < c.cells.size(); ++i) {
      const uint8_t ch = static_cast<uint8_t>(c.cells[i]);
      const int col = static_cast<int>(i) + 1;
      if (ch == ' ' || ch == 0xDB) {
        EXPECT_TRUE(r.layer->IsEmpty(col, 1)) << col;
      } else {
        EXPECT_EQ(r.layer->at(col, 1).back(), ch) << col;
      }
    }
    EXPECT_EQ(PixelPair(r, 0, 1), c.firstPixels);
  }
  // The empty glyph shows its background.
  EXPECT_EQ(PixelPair(Read(red), 0, 0), std::make_pair(1, 1));
}

// A terminal's control strings (pictures, window titles) and its other escapes
// show nothing and take no cell; the art around them stays where it was.
TEST(ReadAnsiArtCharacters, ControlStringsAndEscapesAreSkippedWhole) {
  const std::string esc = "\x1b";
  struct Case {
    std::string art;
    int strings;
  };
  const Case cases[] = {
      {"a" + esc + "Pq#0;2;0;0;0#0~~-" + esc + "\\b", 1},
      {"a" + esc + "]0;a title\x07" + esc + "]8;;x" + esc + "\\b", 2},
      {"a" + esc + "_Ga=T,f=32;AAAA" + esc + "\\" + esc + "^x" + esc + "\\b", 2},
      {"a" + esc + "Xsos" + esc + "\\b" + esc + "Pq never ends", 2},
      // The character set's designation that tput writes with every reset.
      {"a" + esc + "(B" + esc + "[mb" + esc + ")0", 0},
      // The cursor saved and restored.
      {esc + "7" + esc + "[5Cx" + esc + "8ab", 0},
      // In a terminal's art the byte after another ESC goes with it.
      {"a" + esc + "=b\u2588", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art);
    EXPECT_EQ(r.controlStrings, c.strings);
    EXPECT_EQ(r.layer->at(1, 1), core::EncodeCell(7, 0, 'a'));
    EXPECT_EQ(r.layer->at(2, 1), core::EncodeCell(7, 0, 'b'));
    EXPECT_TRUE(r.layer->IsEmpty(3, 1));
    EXPECT_EQ(r.lines, 1);
  }
}

// Erasing in a line: a terminal blanks the cells in the background colour, the
// PC's art (as ansilove draws it) leaves them.
TEST(ReadAnsiArtCharacters, EraseInLineBlanksInTheBackgroundInATerminalsArt) {
  struct Case {
    std::string art;
    std::vector<std::pair<int, int>> pixels;  // columns 1 to 4
    bool textAt1;
  };
  const std::string red = E + "0;41m";
  const std::string start = E + "0;32m\u2588A\u2588\u2588";  // green, a letter, green
  const Case cases[] = {
      {start + E + "2D" + red + E + "K", {{2, 2}, {0, 0}, {4, 4}, {4, 4}}, true},
      {start + E + "2D" + red + E + "0K", {{2, 2}, {0, 0}, {4, 4}, {4, 4}}, true},
      {start + E + "2D" + red + E + "1K", {{4, 4}, {4, 4}, {4, 4}, {2, 2}}, false},
      {start + red + E + "2K", {{4, 4}, {4, 4}, {4, 4}, {4, 4}}, false},
      // Code page 437 art keeps what it drew.
      {E + "0;32m\xDB" + "A\xDB\xDB" + E + "3D" + red + E + "K",
       {{2, 2}, {0, 0}, {2, 2}, {2, 2}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art);
    for (int col = 0; col < 4; ++col) {
      EXPECT_EQ(PixelPair(r, col, 0), c.pixels[static_cast<size_t>(col)]) << col;
    }
    EXPECT_EQ(r.layer->IsEmpty(2, 1), !c.textAt1);
  }
}

TEST(ReadAnsiArtEncoding, ChosenFromTheFileOrForced) {
  struct Case {
    std::string art;
    ArtEncoding asked, read;
    uint8_t first;  // the character of cell 1, 1
  };
  const Case cases[] = {
      // Valid UTF-8 with a block or a box line, or after a byte-order mark.
      {"\u00e9\u2580", ArtEncoding::Guess, ArtEncoding::Utf8, 0x82},
      {"\u00e9\u2502", ArtEncoding::Guess, ArtEncoding::Utf8, 0x82},
      {"\xEF\xBB\xBF\u00e9", ArtEncoding::Guess, ArtEncoding::Utf8, 0x82},
      // Without one, the same bytes are code page 437 characters.
      {"\u00e9", ArtEncoding::Guess, ArtEncoding::Cp437, 0xC3},
      // Not valid UTF-8: an overlong form, a lone continuation byte.
      {"\xC1\x81\u2580", ArtEncoding::Guess, ArtEncoding::Cp437, 0xC1},
      {"\x80\u2580", ArtEncoding::Guess, ArtEncoding::Cp437, 0x80},
      {"\xDC\xDFHi", ArtEncoding::Guess, ArtEncoding::Cp437, 0},
      // Forced either way.
      {"\u00e9", ArtEncoding::Utf8, ArtEncoding::Utf8, 0x82},
      {"\u00e9\u2580", ArtEncoding::Cp437, ArtEncoding::Cp437, 0xC3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art, c.asked);
    EXPECT_EQ(r.encoding, c.read);
    if (c.first != 0) {
      EXPECT_EQ(r.layer->at(1, 1), core::EncodeCell(7, 0, c.first));
    }
  }
}

// Code page 437 art wraps as the PC's screen does, at once after the 80th
// column; UTF-8 art as a terminal does, at the next character.
TEST(ReadAnsiArtWrapping, FullLinesWrapAsTheirScreenDoes) {
  struct Case {
    std::string art;
    int line;  // where the red full block after the full line lands
  };
  const std::string full437 = E + "44m" + std::string(80, ' ');
  std::string fullUtf8 = E + "44m";
  for (int i = 0; i < 80; ++i) fullUtf8 += "\u2584";
  const std::string block437 = E + "31m\xDB", blockUtf8 = E + "31m\u2588";
  const Case cases[] = {
      {full437 + "\r\n" + block437, 2},   {full437 + "\n" + block437, 2},
      {full437 + "\r" + block437, 1},     {full437 + block437, 1},
      {fullUtf8 + "\r\n" + blockUtf8, 1}, {fullUtf8 + "\n" + blockUtf8, 1},
      {fullUtf8 + "\r" + blockUtf8, 0},   {fullUtf8 + blockUtf8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art);
    for (int line = 0; line < 4; ++line) {
      EXPECT_EQ(PixelPair(r, 0, line).first, line == c.line ? 4 : line == 0 ? 1 : 0) << line;
    }
    EXPECT_EQ(r.lines, c.line + 1);
  }
}

// Terminal art drawn with other symbols than blocks and box lines, or in
// colours no PC had, is UTF-8 even where code page 437 could spell the bytes.
TEST(ReadAnsiArtEncoding, TerminalSymbolsAndColoursMakeUtf8) {
  struct Case {
    std::string art;
    ArtEncoding read;
  };
  const Case cases[] = {
      // Braille, geometric shapes, technical signs, wedges and sextants.
      {E + "31m\u2800\u28ff", ArtEncoding::Utf8},
      {"\u25e2\u25e3", ArtEncoding::Utf8},
      {"\u23ba\u23bd", ArtEncoding::Utf8},
      {"\U0001fb3c\U0001fb00", ArtEncoding::Utf8},
      // Letters alone in a terminal's colours: bright, 256 colours, 24-bit.
      {E + "0;1;31;91m\u00e9", ArtEncoding::Utf8},
      {E + "5;44;104mx", ArtEncoding::Utf8},
      {E + "38;5;2mx", ArtEncoding::Utf8},
      {E + "1;48:2::0:0:255mx", ArtEncoding::Utf8},
      // In the PC's own colours they stay code page 437, and so does art with
      // a byte that is no UTF-8.
      {E + "1;31;44m\u00e9", ArtEncoding::Cp437},
      {E + "0;37;40m" + E + "9Cx", ArtEncoding::Cp437},
      {E + "91m\xDB\xDC", ArtEncoding::Cp437},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    EXPECT_EQ(Read(c.art).encoding, c.read);
  }
}

// img2txt's UTF-8 of an image 80 characters wide is plain ASCII in bright
// colours; each of its lines is one line, as in the terminal it was made for.
TEST(ReadAnsiArtWrapping, FullAsciiLinesInTerminalColoursStayOneLine) {
  std::string art;
  for (int line = 0; line < 3; ++line) {
    art += E + "0;1;31;91;5;44;104m" + std::string(79, 'X') + E + "0;32m" +
           std::string(1, static_cast<char>('a' + line)) + E + "0m\n";
  }
  const ArtReading r = Read(art);
  EXPECT_EQ(r.encoding, ArtEncoding::Utf8);
  EXPECT_EQ(r.lines, 3);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(r.layer->at(1, row), core::EncodeCell(12 + 16, 1, 'X')) << row;
    EXPECT_EQ(PixelPair(r, 0, row - 1), std::make_pair(9, 9)) << row;
  }
}

// A file whose only line ends are carriage returns keeps its lines apart; one
// return alone still goes back to the start of its line.
TEST(ReadAnsiArtWrapping, CarriageReturnsAloneEndLinesOfAFileWithoutLineFeeds) {
  struct Case {
    std::string art;
    std::vector<std::pair<int, int>> firstCells;  // column 1 of lines 1, 2, 3
  };
  const std::string red = E + "0;31m\xDB", green = E + "0;32m\xDB", blue = E + "0;34m\xDB";
  const Case cases[] = {
      {red + "\r" + green + "\r" + blue + "\r", {{4, 4}, {2, 2}, {1, 1}}},
      {red + "\r" + green + "\r" + blue, {{4, 4}, {2, 2}, {1, 1}}},
      {red + "\r" + green, {{2, 2}, {0, 0}, {0, 0}}},
      // With a line feed anywhere, a return goes back along its line.
      {red + "\r" + green + "\r\n" + blue + "\r", {{2, 2}, {1, 1}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    const ArtReading r = Read(c.art);
    for (int line = 0; line < 3; ++line) {
      EXPECT_EQ(PixelPair(r, 0, line), c.firstCells[static_cast<size_t>(line)]) << line;
    }
  }
}

std::string WithSauce(const std::string& art, uint8_t flags, uint8_t dataType = 1) {
  std::string record = formats::sauce::Record({"Ice", "Me", "Us"}, "20270103", art.size(), 1);
  record[94] = static_cast<char>(dataType);
  record[105] = static_cast<char>(flags);
  return art + "\x1A" + record;
}

// A SAUCE record that asks for iCE colours turns blink into a bright
// background: for blocks and blanks, reversed too, and under a text cell,
// which keeps its background's dark form and does not blink.
TEST(ReadAnsiArtColours, SauceIceColoursBrightenTheBackgroundInsteadOfBlinking) {
  struct Case {
    std::string art;
    std::pair<int, int> pixels;
    core::TextCell cell;  // of cell 1, 1; empty for a block
  };
  const core::TextCell none{};
  const Case cases[] = {
      {E + "0;5;44m ", {9, 9}, none},
      {E + "0;5;1;31;44m\xDF", {12, 9}, none},
      {E + "0;5;31;40m\xDC", {8, 4}, none},
      {E + "0;5;7;31;44m ", {12, 12}, none},
      {E + "0;5;1;7;31;44m\xDB", {9, 9}, none},
      {E + "0;5;32;46mA", {11, 11}, core::EncodeCell(2, 3, 'A')},
      {E + "0;5;32;46m" + E + "25mA", {3, 3}, core::EncodeCell(2, 3, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    for (const uint8_t flags : {0x01, 0x13}) {
      const ArtReading r = Read(WithSauce(c.art, flags));
      EXPECT_EQ(PixelPair(r, 0, 0), c.pixels);
      EXPECT_EQ(r.layer->at(1, 1), c.cell);
    }
  }
  // Without the flag, or in a record of other data than text, blink blinks.
  for (const std::string& art : {WithSauce(E + "0;5;32;46mA", 0x12),
                                 WithSauce(E + "0;5;32;46mA", 0x01, 5), E + "0;5;32;46mA"}) {
    SCOPED_TRACE(testing::PrintToString(art));
    const ArtReading r = Read(art);
    EXPECT_EQ(PixelPair(r, 0, 0), std::make_pair(3, 3));
    EXPECT_EQ(r.layer->at(1, 1), core::EncodeCell(2 + 16, 3, 'A'));
  }
}

}  // namespace
