// The shell's terminal without a shell: bytes in, text-screen cells out; key texts
// in, terminal bytes out.
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "platform/colour_measure.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace {

using platform::kTextCols;
using platform::Terminal;
using platform::TextPage;
namespace keys = platform::keys;

// A terminal with the page it draws on. Feed redraws the page after the bytes go in, so At and Row
// show the current state; a test that calls the terminal directly, as with Seed, has to call
// DrawInto itself.
struct Screen {
  Terminal terminal;
  TextPage page{};

  Screen& Feed(std::string_view bytes) {
    terminal.Feed(bytes);
    terminal.DrawInto(page);
    return *this;
  }
  // Rows and columns count from 1 as in the terminal's own sequences, so At(1, 1) is page[0].
  // Column 0 would read the end of the row above.
  const platform::TextCellAttr& At(int row, int col) const {
    return page[(row - 1) * kTextCols + (col - 1)];
  }
  // Trailing blanks are cut. On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0,
  // so the result is an empty string.
  std::string Row(int row) const {
    std::string text;
    for (int col = 1; col <= kTextCols; ++col) text += static_cast<char>(At(row, col).ch);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

struct AttrCase {
  const char* what;
  const char* sgr;
  int attr;  // foreground | background << 4 | blink << 7
};

// Bold adds 8 to the colour: red 4 becomes 0x0C. Reverse swaps the two halves, so green on red,
// 0x42, becomes 0x24. The top bit is taken by blink, which leaves no room for a bright background:
// bright yellow drops to brown, 6.
TEST(Terminal, ColoursBecomeTextScreenAttributes) {
  const AttrCase cases[] = {
      {"default", "", 0x07},
      {"red on the PC is colour 4", "\x1b[31m", 0x04},
      {"blue is colour 1", "\x1b[34m", 0x01},
      {"yellow is brown, 6", "\x1b[33m", 0x06},
      {"bold brightens", "\x1b[1;31m", 0x0C},
      {"bold default is white", "\x1b[1m", 0x0F},
      {"bright foreground", "\x1b[96m", 0x0B},
      {"background", "\x1b[37;44m", 0x17},
      {"bright background shows dim", "\x1b[30;103m", 0x60},
      {"reverse", "\x1b[7m", 0x70},
      {"reverse with colours", "\x1b[7;32;41m", 0x24},
      {"blink", "\x1b[5;35m", 0x85},
      {"256 colours to the nearest", "\x1b[38;5;203m", 0x0C},
      {"256-colour grey", "\x1b[38;5;240m", 0x08},
      {"24-bit to the nearest", "\x1b[38;2;250;250;90;48;2;0;0;160m", 0x1E},
      {"reset", "\x1b[1;31;44m\x1b[0m", 0x07},
  };
  for (const AttrCase& c : cases) {
    Screen s;
    s.Feed(std::string(c.sgr) + "X");
    EXPECT_EQ(s.At(1, 1).ch, 'X') << c.what;
    EXPECT_EQ(s.At(1, 1).attr, c.attr) << c.what;
  }
}

// A shell program's 24-bit colours take the palette colour an .ANS file's or an
// imported picture's would: one measure for every colour from outside.
TEST(Terminal, TrueColoursTakeTheProgramsOneColourMeasure) {
  const std::array<std::array<uint8_t, 3>, 6> colours = {{{32, 32, 32},
                                                          {128, 128, 128},
                                                          {200, 30, 40},
                                                          {20, 60, 200},
                                                          {90, 140, 60},
                                                          {250, 240, 200}}};
  for (const auto& [r, g, b] : colours) {
    Screen s;
    s.Feed("\x1b[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) +
           "mX");
    EXPECT_EQ(s.At(1, 1).attr & 0x0F, platform::colour::NearestPaletteColour(r, g, b))
        << int{r} << "," << int{g} << "," << int{b};
  }
}

struct CharCase {
  const char* what;
  const char* utf8;
  std::basic_string<uint8_t> cells;
};

TEST(Terminal, UnicodeShowsAsCodePage437) {
  const CharCase cases[] = {
      {"ASCII", "Az~", {'A', 'z', '~'}},
      {"light box lines",
       "\u250c\u2500\u2510\u2502\u2514\u2518\u253c",
       {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, 0xC5}},
      {"double box lines", "\u2554\u2550\u2557\u2551", {0xC9, 0xCD, 0xBB, 0xBA}},
      {"blocks and shades", "\u2588\u2580\u2584\u2591\u2593", {0xDB, 0xDF, 0xDC, 0xB0, 0xB2}},
      {"accents and symbols", "\u00e9\u00c7\u00a3\u03c0\u00b0", {0x82, 0x80, 0x9C, 0xE3, 0xF8}},
      {"the control-code glyphs", "\u263a\u2022\u2192", {0x01, 0x07, 0x1A}},
      {"rounded and heavy lines as light", "\u256d\u2501\u256e\u2503", {0xDA, 0xC4, 0xBF, 0xB3}},
      {"typographic quotes and dashes", "\u201chi\u201d \u2014", {'"', 'h', 'i', '"', ' ', '-'}},
      {"no form in code page 437", "a\u0416b", {'a', platform::kCp437StandIn, 'b'}},
      {"a wide character takes two cells", "\u4e2d!", {platform::kCp437StandIn, ' ', '!'}},
      {"invalid UTF-8",
       "a\xff\xc3(b",
       {'a', platform::kCp437StandIn, platform::kCp437StandIn, '(', 'b'}},
      {"a combining accent stays on its letter", "e\u0301x", {'e', 'x'}},
  };
  for (const CharCase& c : cases) {
    Screen s;
    s.Feed(c.utf8);
    for (size_t i = 0; i < c.cells.size(); ++i) {
      EXPECT_EQ(s.At(1, static_cast<int>(i) + 1).ch, c.cells[i]) << c.what << " cell " << i;
    }
    // The cell after the expected ones must be blank; without this check an extra character would
    // go unnoticed.
    EXPECT_EQ(s.At(1, static_cast<int>(c.cells.size()) + 1).ch, ' ') << c.what;
  }
}

// The round trip holds only while no two bytes from 1 to 255 share a character in the table: the
// second of such a pair would come back as the first, or the other way round. Byte 0 is left out.
TEST(Terminal, EveryCodePage437CharacterComesBackAsItself) {
  for (int b = 1; b < 256; ++b) {
    ASSERT_EQ(platform::Cp437FromUnicode(platform::kCp437ToUnicode[b]), b) << b;
  }
  EXPECT_FALSE(platform::Cp437FromUnicode(0x0416));
}

TEST(Terminal, EraseScrollAndCursorMovesWorkAsOnATerminal) {
  Screen s;
  std::string lines;
  for (int i = 1; i <= 30; ++i) lines += "line " + std::to_string(i) + "\r\n";
  s.Feed(lines);
  EXPECT_EQ(s.Row(1), "line 7");
  EXPECT_EQ(s.Row(24), "line 30");
  EXPECT_EQ(s.Row(25), "");
  EXPECT_EQ(s.terminal.cursor().row, 25);
  EXPECT_EQ(s.terminal.cursor().col, 1);

  // The text fills columns 5 to 10 of row 3; erasing from column 7 to the end of the row leaves
  // only "ab" behind the four blanks.
  s.Feed("\x1b[2J\x1b[3;5Habcdef\x1b[3;7H\x1b[K");
  EXPECT_EQ(s.Row(1), "");
  EXPECT_EQ(s.Row(3), "    ab");
  Terminal::Cursor c = s.terminal.cursor();
  EXPECT_EQ(c.row, 3);
  EXPECT_EQ(c.col, 7);
  EXPECT_TRUE(c.visible);
  s.Feed("\x1b[?25l");
  EXPECT_FALSE(s.terminal.cursor().visible);
}

// Mode 1049 switches to the alternate screen and back, so the clearing in between must not touch
// the prompt. Row drops the blank after the dollar sign.
TEST(Terminal, AFullScreenProgramGivesTheScreenBack) {
  Screen s;
  s.Feed("prompt$ ");
  s.Feed("\x1b[?1049h\x1b[2J\x1b[Hpager text");
  EXPECT_EQ(s.Row(1), "pager text");
  s.Feed("\x1b[?1049l");
  EXPECT_EQ(s.Row(1), "prompt$");
}

TEST(Terminal, SeedingKeepsWhatTheScreenShowed) {
  TextPage before{};
  before.fill(platform::TextCellAttr{});
  std::string message = "Type EXIT";
  for (size_t i = 0; i < message.size(); ++i) {
    before[i] = {static_cast<uint8_t>(message[i]), 0x0F};
  }
  // The bottom right cell is the one where writing could scroll a terminal; comparing the whole
  // page below shows that seeding it moved nothing. 0x9E is blink 0x80, background 0x10 and
  // foreground 0x0E.
  before[kTextCols * 24 + 79] = {0xDB, 0x9E};  // last cell: blinking yellow on blue
  Screen s;
  s.terminal.Seed(before, 3, 1);
  s.terminal.DrawInto(s.page);
  EXPECT_EQ(s.page, before);
  EXPECT_EQ(s.terminal.cursor().row, 3);
  EXPECT_EQ(s.terminal.cursor().col, 1);
  // Lands on row 3, where Seed put the cursor, and in plain colours instead of the 0x0F or 0x9E of
  // the seeded cells.
  s.Feed("$ ");
  EXPECT_EQ(s.Row(1), "Type EXIT");
  EXPECT_EQ(s.Row(3), "$");
  EXPECT_EQ(s.At(3, 1).attr, 0x07);  // the shell starts in plain colours
}

TEST(Terminal, UnknownAndBrokenSequencesAreSkipped) {
  Screen s;
  // Only the letters a to F between the sequences may show. The literal is split after \x07
  // because c is a hex digit and would otherwise be read as part of that escape.
  s.Feed(
      "a\x1b[99;99zb\x1b]777;junk\x07"
      "c\x1bP1$zzz\x1b\\d\x1b[?9999hE\x1b["
      "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27;28;29;30;31;32;"
      "33mF\x1b(0");
  EXPECT_EQ(s.Row(1).substr(0, 6), "abcdEF");
}

// Sequences that crash or hang libvterm itself.
TEST(Terminal, SequencesThatBreakTheEmulatorAreDefused) {
  // Builds a sequence of 41 parameters. Below, substr(1) drops its ESC and substr(2) drops ESC and
  // the bracket, so that other bytes can be put in between.
  std::string many = "\x1b[1";
  for (int i = 0; i < 40; ++i) many += ";1";
  std::string colons = "\x1b[38";
  for (int i = 0; i < 40; ++i) colons += ":5";
  const std::string cases[] = {
      many + "mA", colons + "mA", "\x1b[?" + many.substr(2) + "hA",
      // Control codes and other bytes inside a sequence leave it open.
      "\x1b\x01\xcb\x88" + many.substr(1) + "mA", "\x1b[\x01" + many.substr(2) + "mA",
      "\x1b[99999bA",  // repeat, with no character before it
  };
  for (const std::string& c : cases) {
    Screen s;
    s.Feed(c);
    // Where the A lands is left open; the cell left of the cursor must hold it, which shows that
    // the sequence ended and plain text was printed again.
    Terminal::Cursor at = s.terminal.cursor();
    EXPECT_EQ(s.At(at.row, at.col - 1).ch, 'A') << c;
  }
}

// A C1 control written in UTF-8 (0xC2 0x80..0x9F) shows nothing and leaves the
// cursor where it was, and a broken character shows as one stand-in: the
// emulator would step the cursor left past column 0 for a C1 control, where the
// next character or tab stop lands outside the screen's memory.
TEST(Terminal, C1ControlsInUtf8LeaveTheCursorAlone) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"AB\r\xc2\x94\xc2\x94\xc2\x9fX"}, "XB"},
      {{"AB\r\xc2", "\x94X"}, "XB"},  // cut between two reads
      {{"\xc2\x9b"
        "5DX"},
       "5DX"},  // an 8-bit CSI in UTF-8 is not one
      {{"\r\xc2\x94\x1bHX\tY"}, "X       Y"},
      {{"\xc2", "\xb0!"}, "\xf8!"},  // a real character cut between reads
      {{"\xc2\xc2\xb0"}, "?\xf8"},
      // A character begun, then a control code or a letter, then a stray
      // continuation byte: two broken characters, never a C1 control.
      {{"AB\r\xc2\r\x94X"}, "?X"},
      {{"AB\r\xc2", "8", "\x96X"}, "?8?X"},
      {{"\xe0\x80\x80\xed\xa0\x80\xf4\x90\x80\x80!"}, "..........!"},
  };
  for (const auto& [pieces, row] : cases) {
    Screen s;
    for (const std::string& piece : pieces) s.Feed(piece);
    std::string want = row;
    for (char& c : want) {
      if (c == '?' || c == '.') c = static_cast<char>(platform::kCp437StandIn);
    }
    EXPECT_EQ(s.Row(1), want) << pieces.front();
    EXPECT_GE(s.terminal.cursor().col, 1);
  }
}

TEST(Terminal, FloodsOfRandomBytesNeverBreakIt) {
  Screen s;
  // The fixed seed gives the same bytes on each run, so a failure can be repeated. The terminal is
  // kept over the four rounds, so a sequence cut off at the end of one goes on into the next.
  std::mt19937 random(7);
  std::string bytes(1 << 18, '\0');
  for (int round = 0; round < 4; ++round) {
    for (char& b : bytes) b = static_cast<char>(random());
    s.Feed(bytes);
  }
  // Whatever state the junk left, a reset brings plain text back.
  s.Feed(
      "\x1b"
      "c"
      "back");
  // ESC c is the full reset, so the text starts at the top left in the default colours whatever
  // the noise had set.
  EXPECT_EQ(s.Row(1), "back");
  EXPECT_EQ(s.At(1, 1).attr, 0x07);
}

// F1 to F4 use the short ESC O form and F5 on the numbered one. Alt puts ESC before the letter,
// and an extended key with no terminal sequence sends nothing.
TEST(Terminal, KeysSendWhatATerminalSends) {
  const std::pair<std::string, std::string> cases[] = {
      {"a", "a"},
      {"Z", "Z"},
      {std::string(keys::kEnter), "\r"},
      {std::string(keys::kTab), "\t"},
      {std::string(keys::kBackspace), "\x7f"},
      {std::string(keys::kEsc), "\x1b"},
      {"\x03", "\x03"},  // Ctrl-C
      {"\x04", "\x04"},  // Ctrl-D
      {std::string(keys::kUp), "\x1b[A"},
      {std::string(keys::kDown), "\x1b[B"},
      {std::string(keys::kRight), "\x1b[C"},
      {std::string(keys::kLeft), "\x1b[D"},
      {std::string(keys::kHome), "\x1b[H"},
      {std::string(keys::kEnd), "\x1b[F"},
      {std::string(keys::kPgUp), "\x1b[5~"},
      {std::string(keys::kPgDn), "\x1b[6~"},
      {std::string(keys::kIns), "\x1b[2~"},
      {std::string(keys::kDel), "\x1b[3~"},
      {keys::FunctionKey(1), "\x1bOP"},
      {keys::FunctionKey(4), "\x1bOS"},
      {keys::FunctionKey(5), "\x1b[15~"},
      {keys::FunctionKey(10), "\x1b[21~"},
      {keys::AltLetterKey('b'),
       "\x1b"
       "b"},
      {"\x82", "\u00e9"},  // a code page 437 key types its character in UTF-8
      {keys::Extended('\x01'), ""},
  };
  for (const auto& [key, sent] : cases) {
    // A new terminal for each key keeps the output of one from running into the next.
    Terminal t;
    t.TypeKey(key);
    EXPECT_EQ(t.TakeOutput(), sent) << "key " << static_cast<int>(key.back());
  }
}

TEST(Terminal, QueriesAreAnswered) {
  Terminal t;
  // Moves the cursor to row 4, column 9 and asks for its position. The reply waits in the output
  // until TakeOutput hands it over, and taking it empties the output, so the second call gives
  // nothing.
  t.Feed("\x1b[4;9H\x1b[6n");
  EXPECT_EQ(t.TakeOutput(), "\x1b[4;9R");
  EXPECT_EQ(t.TakeOutput(), "");
}

}  // namespace
