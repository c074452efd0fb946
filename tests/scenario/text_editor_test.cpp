// The text editor and its block dialog ("Tiny") driven through the keys: what the
// keys leave in the text layer, the screen they edit on, the help and the tables,
// and the graphics screen put back afterwards.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ansi/ansi_writer.h"
#include "core/text_layer.h"
#include "core/working_screen.h"
#include "platform/keys.h"
#include "support/editor_scenario.h"

namespace {

using namespace testing_support;

// Every block of the key table sits at layer column 3, row 2.
constexpr int kLeft = 3;
// Mind the two orders of arguments: Block takes rows, columns, top row and left column, while
// TextLayer.at and LayerText take the column before the row. Starting away from column 1 leaves a
// layer cell to the left of the block that can be checked for stray writes.
constexpr int kTop = 2;

// Reads a file from the run's own folder, so the EditorRun must still exist. The bytes become
// chars so that they compare directly with literals such as "\xDB".
std::string FileBytes(const EditorRun& run, const std::string& name) {
  const std::vector<uint8_t> bytes = ReadBytes(run.folder.path() / name);
  return {bytes.begin(), bytes.end()};
}

TEST(TextEditor, ATypedBlockIsCommittedAndConvertedAsATextRun) {
  // One row of three cells at layer column 5, row 1: "Hi" in yellow on blue, the
  // third cell untouched.
  EditorRun run(Block(1, 3, 1, 5) + "{F2}14{Enter}{F3}1{Enter}Hi{F8}y");
  // A run whose keys leave the editor is checked with `returned`; one that stops with the editor
  // still open is checked with `scriptUsedUp`.
  ASSERT_TRUE(run.returned) << run.endMessage;
  run.ExpectScreensRestored();
  const core::TextLayer& layer = run.s->document.TextLayer;
  // The colour string holds two digits of foreground and one of background: "141" is 14 on 1, and
  // the "150" below is 15 on 0.
  EXPECT_EQ(layer.at(5, 1), Cell("141", 'H'));
  EXPECT_EQ(layer.at(6, 1), Cell("141", 'i'));
  EXPECT_EQ(layer.at(7, 1), Cell("150", ' ')) << "the initial fill: a blank, white on black";
  EXPECT_TRUE(layer.IsEmpty(4, 1));
  EXPECT_TRUE(layer.IsEmpty(8, 1));
  EXPECT_TRUE(layer.IsEmpty(5, 2));
  EXPECT_EQ(run.s->session.textRowLimit, 1);
  EXPECT_EQ(run.s->session.textColLimit, 3);
  // The same keys up to the commit, the editor still open: its readout shows the
  // cursor after the second character.
  EditorRun open(Block(1, 3, 1, 5) + "{F2}14{Enter}{F3}1{Enter}Hi");
  EXPECT_TRUE(open.scriptUsedUp) << open.endMessage;
  // The readout gives column x row within the block, not the place in the layer. TextRow counts
  // rows from 1 but returns a string indexed from 0, so offset 63 is screen column 64.
  EXPECT_EQ(open.TextRow(5).substr(63, 7), " 3 x 1 ") << "the cursor after the second character";

  // The first ANSI line: four white pixel cells, then the three cells as a run.
  ansi::AnsiWriter(*run.m, *run.s, "OUT.ANS", 0, 2);
  const std::string file = FileBytes(run, "OUT.ANS");
  // Layer columns 1 to 4 are empty and come out as pixels. Then 14 on 1 becomes 1;44;33 and the
  // untouched third cell 15 on 0 becomes 1;40;37, so its blank is written in its own colours. The
  // comparison stops after that blank.
  const std::string start = "\x1b[1;37m\xDB\xDB\xDB\xDB\x1b[1;44;33mHi\x1b[1;40;37m ";
  EXPECT_EQ(file.substr(0, start.size()), start);
}

// A block of 5 columns by `rows` rows at (kLeft, kTop); the keys are followed by
// F8 and Y. `want` is the committed text of each block row ('#' empty).
struct KeyCase {
  const char* what;
  int rows;
  std::string keys;
  // Needs at least `rows` strings of five characters, since the loop indexes it by block row and
  // compares whole rows.
  std::vector<std::string> want;
};

TEST(TextEditor, KeysLeaveTheirCharactersInTheLayer) {
  // Some of these are easier to follow step by step. With "abcdefghijkl" in two rows, a to e fill
  // row 1 and f to i the first four cells of row 2; then j, k and l each land on the last cell,
  // which gives "fghil". With "{Left}x{Up}y", Left goes from column 1 to column 5 of the same row,
  // x is printed there and the cursor wraps to row 2, column 1, so Up brings y to row 1, column 1.
  const KeyCase cases[] = {
      {"typing advances and wraps to the next row", 2, "abcdefg", {"abcde", "fg   "}},
      {"typing at the last position prints there each time", 1, "abcdefgh", {"abcdh"}},
      {"... also at the last row", 2, "abcdefghijkl", {"abcde", "fghil"}},
      {"Backspace removes the character left of the cursor",
       1,
       "abcd{Left}{Left}{Backspace}",
       {"acd  "}},
      {"Backspace at column 1 removes the character under it",
       1,
       "abc{Home}{Backspace}",
       {"bc   "}},
      {"Del is Backspace", 1, "abcd{Left}{Left}{Del}", {"acd  "}},
      {"Del at column 1", 1, "abc{Home}{Del}", {"bc   "}},
      {"Ins opens a blank at the cursor", 1, "abc{Home}{Ins}x", {"xabc "}},
      {"Ins at the last column only blanks it", 1, "abcde{End}{Ins}", {"abcd "}},
      {"Ins loses the last column's character", 1, "abcde{Home}{Ins}", {" abcd"}},
      {"Enter goes to the start of the next row", 2, "ab{Enter}c", {"ab   ", "c    "}},
      {"Enter on the last row stays there", 2, "a{Enter}{Enter}b{Enter}c", {"a    ", "c    "}},
      {"Left from column 1 wraps to the last column", 2, "{Left}x{Up}y", {"y   x", "     "}},
      {"Right from the last column wraps to column 1", 1, "{End}{Right}z", {"z    "}},
      {"Down from the last row wraps to row 1", 2, "{Down}{Down}x", {"x    ", "     "}},
      {"PgDn, PgUp, Home and End", 2, "{PgDn}a{PgUp}{Home}b{End}c", {"b   c", "a    "}},
      {"an answer other than Y to F8 goes on editing", 1, "ab{F8}nc", {"abc  "}},
      {"an answer other than Y to Esc goes on editing", 1, "ab{Esc}{Esc}c", {"abc  "}},
      {"Alt-F1 to Alt-F5 print the shades and the blank",
       1,
       "x{Home}{Alt-F1}{Alt-F2}{Alt-F3}{Alt-F4}{Alt-F5}",
       {"\xDB\xB2\xB1\xB0 "}},
      {"F1 prints character 146 until F4 changes it",
       1,
       "{F1}{F4}65{Enter}{F1}{F4}7{Enter}{F1}",
       {"\x92"
        "A   "}},
      {"Alt-F9 takes the character under the cursor for F1",
       1,
       "q{Home}{Alt-F9}{End}{F1}",
       {"q   q"}},
      {"control keys, Tab and characters above 126 print nothing",
       1,
       "a{Tab}\xC3\xA9"  // e acute, code 130
       "b",
       {"ab   "}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The closing F8 and Y commit the block; before that the typed text is in the editor and not
    // yet in the layer. A case that leaves a question open would have these two keys taken as its
    // answer.
    EditorRun run(Block(c.rows, 5, kTop, kLeft) + c.keys + "{F8}y");
    ASSERT_TRUE(run.returned) << run.endMessage;
    for (int r = 0; r < c.rows; ++r) {
      EXPECT_EQ(LayerText(*run.s, kLeft, kTop + r, 5), c.want[static_cast<size_t>(r)])
          << "row " << r + 1;
    }
    // The row just under the block and the cell to its left must still be empty, which catches a
    // commit that is off by one or too large.
    EXPECT_EQ(LayerText(*run.s, kLeft, kTop + c.rows, 5), "#####") << "below the block";
    EXPECT_EQ(LayerText(*run.s, kLeft - 1, kTop, 1), "#") << "left of the block";
  }
}

// Colours picked up and set: the foreground, background and character of the
// block's last cell after the keys (then F8 and Y).
struct ColourCase {
  const char* what;
  std::string keys;
  // For example "206" is foreground 20 on background 6. Foregrounds of 16 and more blink: 20 is
  // colour 4 blinking, and 31 is colour 15 blinking.
  const char* colours;  // the TextCell's three colour bytes
};

TEST(TextEditor, ColourKeys) {
  // The pick-up cases type a in the colours to be taken, change the edit colours, go Home onto the
  // a, pick up and then type b at the end. Alt-F6 keeps 31 whole but turns 20 into 20 - 16 = 4,
  // hence "040". Alt-F7 on a blinking cell with background 2 must give 2; with the blink bit left
  // in, it would be 2 + 8 = 10.
  const ColourCase cases[] = {
      {"typed characters take the edit colours", "{F2}20{Enter}{F3}6{Enter}{End}b", "206"},
      {"Alt-F6 on blinking white gives 31", "{F2}31{Enter}a{Home}{F2}2{Enter}{Alt-F6}{End}b",
       "310"},
      {"Alt-F6 on another blinking colour gives it without blinking",
       "{F2}20{Enter}a{Home}{F2}2{Enter}{Alt-F6}{End}b", "040"},
      {"Alt-F6 on a plain colour", "{F2}12{Enter}a{Home}{F2}2{Enter}{Alt-F6}{End}b", "120"},
      {"Alt-F7 takes the background", "{F3}3{Enter}a{Home}{F3}0{Enter}{Alt-F7}{End}b", "073"},
      {"Alt-F7 on a blinking character: its background without the blink bit",
       "{F2}20{Enter}{F3}2{Enter}a{Home}{F2}7{Enter}{F3}0{Enter}{Alt-F7}{End}b", "072"},
      {"Alt-F8 takes both",
       "{F2}31{Enter}{F3}5{Enter}a{Home}{F2}1{Enter}{F3}0{Enter}{Alt-F8}{End}b", "315"},
      {"F2 and F3 clamp to their bounds", "{F2}99{Enter}{F3}9{Enter}{End}b", "317"},
      {"F5 recolours the block", "{End}b{F2}4{Enter}{F3}1{Enter}{F5}y", "041"},
      {"F5 answered otherwise changes nothing", "{End}b{F2}4{Enter}{F3}1{Enter}{F5}n", "070"},
      {"shifting keeps the moved character's colours",
       "{F2}13{Enter}{F3}2{Enter}{End}{Left}b{F2}7{Enter}{F3}0{Enter}{Home}{Ins}", "132"},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.what);
    EditorRun run(Block(1, 5, kTop, kLeft) + c.keys + "{F8}y");
    ASSERT_TRUE(run.returned) << run.endMessage;
    // Column kLeft + 4 is the fifth and last of the block, where each case leaves its b. In the
    // shifting case b is typed in column 4 and the Ins at Home pushes it there.
    EXPECT_EQ(run.s->document.TextLayer.at(kLeft + 4, kTop), Cell(c.colours, 'b'));
  }
}

TEST(TextEditor, ShiftsEndTheLineInAGreyBlank) {
  // The first keys pull the line to the left and the second blank the last cell in place; both
  // must leave 7 on 0 in that cell, not the initial 15 on 0.
  for (const char* keys : {"abc{Home}{Backspace}", "abcde{End}{Ins}"}) {
    SCOPED_TRACE(keys);
    EditorRun run(Block(1, 5, kTop, kLeft) + keys + "{F8}y");
    EXPECT_EQ(run.s->document.TextLayer.at(kLeft + 4, kTop), Cell("070", ' '));
    // Index 0 is the tens digit of the foreground: 07 gives '0', where the initial 15 would give
    // '1'.
    EXPECT_EQ(run.s->document.TextLayer.at(kLeft + 1, kTop)[0], '0') << "typed in 7 on 0 too";
  }
  // Ins blanks the cursor's cell in grey, the rest keeps the initial white.
  EditorRun run(Block(1, 5, kTop, kLeft) + "{Right}{Ins}{F8}y");
  EXPECT_EQ(run.s->document.TextLayer.at(kLeft, kTop), Cell("150", ' '));
  EXPECT_EQ(run.s->document.TextLayer.at(kLeft + 1, kTop), Cell("070", ' '));
}

// Layer cells that the block covers before the editor starts.
void FillBlockCells(core::State& s) {
  // Fills exactly the five cells of a one-row block, in colours and with a character that the keys
  // do not produce, so a cell left alone can be told from a rewritten one.
  for (int c = kLeft; c < kLeft + 5; ++c) s.document.TextLayer.at(c, kTop) = Cell("123", 'Z');
}

TEST(TextEditor, MarksAndRecall) {
  struct Case {
    const char* what;
    std::string keys;
    std::string want;  // the committed row, '#' empty
    // The first cell with its colours, which `want` cannot show: a recalled or skipped Z must
    // still be 12 on 3.
    core::TextCell first;
  };
  const core::TextCell kZ = Cell("123", 'Z');
  // In "{F9}a{F10}{F9}b" the five cells are kept, typed, emptied, kept and typed, which gives
  // "Za#Zb". Cells that were neither typed nor marked are committed as blanks, so they wipe the Z
  // below them, as in "ab   ". After a recolouring the marks must still act as marks and not be
  // written as characters.
  const Case cases[] = {
      {"F9 marks leave the cells as they were", "{F9}{F9}{F9}{F9}{F9}{F8}y", "ZZZZZ", kZ},
      {"F10 marks empty the cells", "{F10}{F10}{F10}{F10}{F10}{F8}y", "#####", core::TextCell{}},
      {"marks and characters mixed", "{F9}a{F10}{F9}b{F8}y", "Za#Zb", kZ},
      {"recolouring keeps the marks' meaning", "{F9}{F10}{F2}4{Enter}{F5}y{F8}y", "Z#   ", kZ},
      {"Esc and Y commit nothing", "abcde{Esc}y", "ZZZZZ", kZ},
      {"recall brings the cells back", "abcde{F7}y{F8}y", "ZZZZZ", kZ},
      {"recall answered otherwise", "ab{F7}n{F8}y", "ab   ", Cell("070", 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // FillBlockCells runs on the state before the editor opens, so the layer already holds the Z
    // cells that F9 keeps and F7 brings back.
    EditorRun run(Block(1, 5, kTop, kLeft) + c.keys, FillBlockCells);
    ASSERT_TRUE(run.returned) << run.endMessage;
    EXPECT_EQ(LayerText(*run.s, kLeft, kTop, 5), c.want);
    EXPECT_EQ(run.s->document.TextLayer.at(kLeft, kTop), c.first);
    run.ExpectScreensRestored();
  }
}

// Recall followed by a save is not neutral for empty cells: they come back as code 0 in 0 on 0,
// and the commit stores that as a filled cell, for which IsEmpty is false.
TEST(TextEditor, RecallOfEmptyCellsCommitsFilledBlackCells) {
  EditorRun recall(Block(2, 3, kTop, kLeft) + "{F7}y{F8}y");
  ASSERT_TRUE(recall.returned);
  for (int r = kTop; r < kTop + 2; ++r) {
    for (int c = kLeft; c < kLeft + 3; ++c) {
      EXPECT_FALSE(recall.s->document.TextLayer.IsEmpty(c, r));
      EXPECT_EQ(recall.s->document.TextLayer.at(c, r), Cell("000", 0)) << c << ", " << r;
    }
  }
  // The recalled cells show character 0 in black on black.
  EditorRun shown(Block(2, 3, kTop, kLeft) + "{F7}y");
  ASSERT_TRUE(shown.scriptUsedUp);
  // The explicit length of 5 is needed because the text holds zero bytes, at which a plain literal
  // would end. The border stands on both sides of the three cells.
  EXPECT_EQ(shown.TextRow(8).substr(0, 5), std::string("\xDB\0\0\0\xDB", 5));
  EXPECT_EQ(shown.Attr(8, 2), 0);
  EXPECT_EQ(shown.Attr(9, 4), 0);
}

TEST(TextEditor, CodesZeroAnd255AreRecalledTypedAndStored) {
  auto prepare = [](core::State& s) {
    // Foreground 20 is 4 plus 16 for blinking, on background 1; the conversion below writes it as
    // 5;44;31.
    s.document.TextLayer.at(kLeft + 1, kTop) = Cell("201", 255);
  };
  // Recall: cell 1 empty (code 0), cell 2 code 255 blinking blue on blue. Alt-F9
  // takes each code for F1 in the last two cells.
  EditorRun run(Block(1, 4, kTop, kLeft) +
                    "{F7}y{Alt-F9}{Right}{Right}{F1}{Home}{Right}{Alt-F9}{End}{F1}{F8}y",
                prepare);
  ASSERT_TRUE(run.returned) << run.endMessage;
  // The first two cells keep their recalled colours, while the two printed with F1 take the edit
  // colours, 7 on 0. So Alt-F9 passes on the code alone.
  EXPECT_EQ(run.s->document.TextLayer.at(kLeft, kTop), Cell("000", 0));
  EXPECT_EQ(run.s->document.TextLayer.at(kLeft + 1, kTop), Cell("201", 255));
  EXPECT_EQ(run.s->document.TextLayer.at(kLeft + 2, kTop), Cell("070", 0));
  EXPECT_EQ(run.s->document.TextLayer.at(kLeft + 3, kTop), Cell("070", 255));
  // The conversion writes both codes as they are.
  ansi::AnsiWriter(*run.m, *run.s, "OUT.ANS", 2, 2);
  const std::string file = FileBytes(run, "OUT.ANS");
  // The lengths 11 and 2 keep the zero bytes in the strings. After ESC[0m the colours are back at
  // 7 on 0, so the last two codes follow without another sequence.
  EXPECT_NE(file.find(std::string("\x1b[0;40;30m\0", 11) + "\x1b[0;5;44;31m\xFF" + "\x1b[0m" +
                      std::string("\0\xFF", 2)),
            std::string::npos);
}

TEST(TextEditor, EndingLeavesTheGraphicsScreenAsItWas) {
  for (const char* ending : {"{Esc}y", "{F8}y", "{F8}n{Esc}Y"}) {
    SCOPED_TRACE(ending);
    // The keys open and leave the other screens on the way: a and b turn the two pages of the F6
    // table, c ends the help, and none of them is typed. Ins then opens a blank at column 4 and
    // Del removes the z left of the cursor, so a saved block reads "xy ".
    EditorRun run(Block(3, 10, 5, 5) + "xyz{F6}ab{Alt-H}c{Ins}{Del}" + ending);
    ASSERT_TRUE(run.returned) << run.endMessage;
    run.ExpectScreensRestored();
    // Of the three endings just "{F8}y" commits. The last one first turns the save down and then
    // leaves with a capital Y, which must count as yes too.
    EXPECT_EQ(LayerText(*run.s, 5, 5, 3), std::string(ending) == "{F8}y" ? "xy " : "###");
  }
}

TEST(TextEditor, FunctionKeysDeliverTheirCodesForTheRestOfTheRun) {
  EditorRun run(Block(1, 1, 1, 1) + "{Esc}y");
  ASSERT_TRUE(run.returned);
  for (int n = 1; n <= 10; ++n) {
    // After the editor has returned, F1 to F10 still arrive as one character with code 201 to 210,
    // so code that runs later must expect these and not the usual two-byte keys.
    run.m->PushKey(platform::keys::FunctionKey(n));
    EXPECT_EQ(run.m->PollKey(), std::string(1, static_cast<char>(200 + n)));
  }
}

// ---- the screen -----------------------------------------------------------------------

const std::vector<std::string> kRegularMenu = {
    "F1 - Uze Current Ascii Char       F6 - List ASCii Characters  ",
    "F2 - Change Text Color            F7 - Recover Preveyus Text  ",
    "F3 - Change Background Color      F8 - Exit Text and Save     ",
    "F4 - Change Current ASCii Char    F9 - Invizibul Char         ",
    "F5 - Set Block to current colors  F10 - Erase Char            ",
};
// Row for row the counterpart of kRegularMenu. The lengths matter as well: the toggle test works
// out from them how much of the regular line stays visible.
const std::vector<std::string> kAltMenu = {
    "Alt-F1 - \xDB  Alt-F6 - Get Forgrnd Color frum Cursor Pozishun",
    "Alt-F2 - \xB2  Alt-F7 - Get Backgrnd Color frum Cursor Pozishun",
    "Alt-F3 - \xB1  Alt-F8 - Get both Colorz frum Cursor Pozishun",
    "Alt-F4 - \xB0  Alt-F9 - Get current char frum cursor pozishun",
    std::string("Alt-F5 - ") + ' ' + "  Alt-F10 - Toggle Menu Display (Regular/Alt) Menu",
};

// Row and column count from 1. `attr` is background x 16 + foreground, so 0x4F is 15 on 4. The
// ASSERT ends this helper at the first wrong cell but not the test that called it, which keeps one
// bad line from reporting every column.
void ExpectText(const EditorRun& run, int row, int col, const std::string& text, int attr,
                int page = 0) {
  EXPECT_EQ(run.TextRow(row, page).substr(static_cast<size_t>(col - 1), text.size()), text)
      << "row " << row;
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(run.Attr(row, col + static_cast<int>(i), page), attr)
        << "row " << row << " column " << col + i;
  }
}

TEST(TextEditorScreen, Layout) {
  EditorRun run(Block(2, 4, 1, 1) + "ab");
  ASSERT_TRUE(run.scriptUsedUp);
  for (int i = 0; i < 5; ++i) ExpectText(run, i + 1, 1, kRegularMenu[static_cast<size_t>(i)], 0x0C);
  // The last digit of the seconds is left open, because the clock may have moved on a little by
  // the time the screen is read.
  EXPECT_TRUE(std::regex_match(run.TextRow(1).substr(64, 10), std::regex(R"(12:00:0\dpm)")))
      << run.TextRow(1);
  EXPECT_EQ(run.Attr(1, 65), 0x07);
  ExpectText(run, 3, 65, "Text", 0x07);
  ExpectText(run, 4, 65, "Coordinates", 0x07);
  ExpectText(run, 5, 64, " 3 x 1 ", 0x07);
  ExpectText(run, 6, 2, "Foreground Color", 0x07);
  ExpectText(run, 6, 25, " Background Color ", 0x0F);
  ExpectText(run, 6, 50, "Current ASCii Char is \x92", 0x0F);
  // The frame is two wider than the block: 4 columns + 2 sides = 6. The 2 block rows lie on screen
  // rows 8 and 9, between the bars on rows 7 and 10.
  const std::string bar(6, '\xDB');
  ExpectText(run, 7, 1, bar, 0x0F);
  ExpectText(run, 10, 1, bar, 0x0F);
  EXPECT_EQ(run.TextRow(7)[6], ' ');
  for (int row = 8; row <= 10; ++row) {
    ExpectText(run, row, 1, "\xDB", 0x0F);
    ExpectText(run, row, 6, "\xDB", 0x0F);
  }
  // Typed characters show the edit colour 7, while untouched cells still show the initial 15.
  ExpectText(run, 8, 2, "ab", 0x07);
  ExpectText(run, 8, 4, "  ", 0x0F);
  ExpectText(run, 9, 2, "    ", 0x0F);
  ExpectText(run, 25, 1, "Esc = Exit without saving this text block      Alt-H = Breif Help ",
             0x07);
  EXPECT_EQ(run.TextRow(24), std::string(80, ' '));
  // The third block column is screen column 4, because the frame takes column 1.
  EXPECT_EQ(run.m->textCursorShown(), (std::pair<int, int>{8, 4}));
}

TEST(TextEditorScreen, PositionAndLabelsFollowTheKeys) {
  // PgDn and two Ups give row 12 - 2 = 10, End and two Lefts give column 12 - 2 = 10, and the last
  // Home goes to column 1. The readout so shrinks from " 10 x 10 " to " 1 x 10 ", one character
  // less, and needs a second blank at its end.
  EditorRun run(Block(12, 12, 1, 1) + "{PgDn}{Up}{Up}{End}{Left}{Left}{F2}9{Enter}" +
                "{F3}4{Enter}{F4}200{Enter}{Home}");
  ASSERT_TRUE(run.scriptUsedUp);
  // A narrower position wipes the wider one shown before.
  ExpectText(run, 5, 64, " 1 x 10  ", 0x07);
  ExpectText(run, 6, 2, "Foreground Color", 0x09);
  ExpectText(run, 6, 25, " Background Color ", 0x4F);
  ExpectText(run, 6, 50, "Current ASCii Char is \xC8", 0x07);
}

TEST(TextEditorScreen, AltF10TogglesTheMenus) {
  EditorRun once(Block(1, 1, 1, 1) + "{Alt-F10}");
  ASSERT_TRUE(once.scriptUsedUp);
  for (int i = 0; i < 5; ++i) {
    const std::string& alt = kAltMenu[static_cast<size_t>(i)];
    const std::string& regular = kRegularMenu[static_cast<size_t>(i)];
    // The alternative text over the start of the regular line, whose end stays.
    const std::string want = regular.size() > alt.size() ? alt + regular.substr(alt.size()) : alt;
    ExpectText(once, i + 1, 1, want, 0x0C);
  }
  EXPECT_EQ(once.TextRow(1).substr(59, 3), "s  ") << "one letter of the regular row 1";

  EditorRun twice(Block(1, 1, 1, 1) + "{Alt-F10}{Alt-F10}");
  ASSERT_TRUE(twice.scriptUsedUp);
  for (int i = 0; i < 5; ++i)
    ExpectText(twice, i + 1, 1, kRegularMenu[static_cast<size_t>(i)], 0x0C);
}

TEST(TextEditorScreen, QuestionsOnRow24) {
  struct Case {
    std::string keys;
    std::string question;
    int attr;
  };
  // The keys stop at the question, so it is still up when the run ends. The first four set the
  // edit colours to 4 on 1: three questions take them over as 0x14, while the recolouring question
  // stays in 0x0F.
  const Case cases[] = {
      {"{F2}4{Enter}{F3}1{Enter}{F8}", "Save this text?(Y/N):", 0x14},
      {"{F2}4{Enter}{F3}1{Enter}{Esc}", "Quit without saving this block uv text?(Y/N):", 0x14},
      {"{F2}4{Enter}{F3}1{Enter}{F7}", "Recall From Text?(Y/N):", 0x14},
      {"{F2}4{Enter}{F3}1{Enter}{F5}", "Set block to current culerz; are you shur?(Y/N)", 0x0F},
      {"{F2}", "New Foreground Color:(0-31[7])> ", 0x0F},
      {"{F3}", "New Background Color:(0-7[0])> ", 0x0F},
      {"{F4}", "New Ascii Char:(32-254[146])> ", 0x0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    EditorRun run(Block(1, 1, 1, 1) + c.keys);
    ASSERT_TRUE(run.scriptUsedUp);
    ExpectText(run, 24, 1, c.question, c.attr);
  }
  // The answer clears 78 columns of the row in the same colours.
  EditorRun answered(Block(1, 1, 1, 1) + "{F2}4{Enter}{F3}1{Enter}{F8}n");
  ASSERT_TRUE(answered.scriptUsedUp);
  ExpectText(answered, 24, 1, std::string(78, ' '), 0x14);
}

TEST(TextEditorScreen, HelpPage) {
  const std::vector<std::string> help = {
      "F1 - Uze Current Ascii Char       F6 - List ASCii Character codes ",
      "F2 - Change Text Color            F7 - Recover Preveyus Text      ",
      "F3 - Change Background Color      F8 - Exit Text and Save         ",
      "F4 - Change Current ASCii Char    F9 - Invizibul Char             ",
      "F5 - Set Block to current colors  F10 - Erase Char                ",
      "",
      "Alt-H - This Help Screen ",
      "Alt-F1 - \xDB     Alt-F6 - Get Forground Color frum Cursor Pozishun",
      "Alt-F2 - \xB2     Alt-F7 - Get Background Color frum Cursor Pozishun",
      "Alt-F3 - \xB1     Alt-F8 - Get both Colorz frum Cursor Pozishun",
      "Alt-F4 - \xB0     Alt-F9 - Get current character frum cursor pozishun",
      std::string("Alt-F5 - ") + ' ' + "     Alt-F10 - Toggle Menu Display (Regular Menu/Alt Menu)",
      "",
      "Ins - Shift current line to tha Rite 1 space",
      "Del - Shift current line to tha Left 1 space",
      "",
      "Home - Start of line    Up - Up one line       Pg Up - Jump to top line",
      "Left - Left one callum                         Rite  - Rite one callum",
      "End -  End of line      Down - Down one Line   Pg Dn - Jump to bottom line",
      "",
      "Esc - Go back to drawing without saving text",
      "",
      "    Press a key to exit help.",
  };
  // The edit colours are set to 2 on 1 first, to show that the help is drawn in them, 0x12, and
  // not in fixed ones.
  EditorRun run(Block(1, 1, 1, 1) + "{F2}2{Enter}{F3}1{Enter}{Alt-H}");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.m->shownPage(), 3);
  for (size_t i = 0; i < help.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    ExpectText(run, row, 1, help[i], 0x12, 3);
    // Checks the rest of the row up to column 80. For the empty entries this is the whole test,
    // since ExpectText has nothing to compare there.
    EXPECT_EQ(run.TextRow(row, 3).substr(help[i].size()), std::string(80 - help[i].size(), ' '));
  }
  EXPECT_EQ(run.TextRow(24, 3), std::string(80, ' '));
  EXPECT_EQ(run.TextRow(25, 3), std::string(80, ' '));
  ExpectText(run, 1, 1, kRegularMenu[0], 0x0C);  // the editor's page is untouched

  // A key ends it: back to the block on page 0, page 3 cleared.
  EditorRun back(Block(1, 1, 1, 1) + "{Alt-H}xq");
  ASSERT_TRUE(back.scriptUsedUp);
  EXPECT_EQ(back.m->shownPage(), 0);
  EXPECT_EQ(back.TextRow(1, 3), std::string(80, ' '));
  EXPECT_EQ(back.TextRow(8).substr(0, 3), "\xDBq\xDB") << "the key after the help is typed";
}

TEST(TextEditorScreen, CharacterTables) {
  const std::vector<std::string> low = {
      "  ASCii 32 - 127",
      "032 sp  042 *  052 4  062 >  093 ]  124 |",
      "033 !   043 +  053 5  063 ?  094 ^  125 }",
      "034 \"   044 ,  054 6  064 @  095 _  126 ~",
      "035 #   045 -  055 7  065 A  096 `  127 \x7F  ",
      "036 $   046 .  056 8   .     097 a      ",
      "037 %   047 /  057 9   .      .         ",
      "038 &   048 0  058 :   .      .         ",
      "039 '   049 1  059 ;  090 Z   .         ",
      "040 (   050 2  060 <  091 [  122 z      ",
      "041 )   051 3  061 =  092 \\  123 {      ",
      "Press a Key ta continyew",
  };
  EditorRun first(Block(1, 1, 1, 1) + "{F6}");
  ASSERT_TRUE(first.scriptUsedUp);
  EXPECT_EQ(first.m->shownPage(), 3);
  // Padding to 80 columns checks the whole row, so leftovers behind a short line would show.
  for (size_t i = 0; i < low.size(); ++i) {
    ExpectText(first, static_cast<int>(i) + 1, 1, low[i] + std::string(80 - low[i].size(), ' '),
               0x07, 3);
  }

  EditorRun second(Block(1, 1, 1, 1) + "{F6}x");
  ASSERT_TRUE(second.scriptUsedUp);
  ExpectText(second, 1, 1, "  Extended ASCii  ", 0x07, 3);
  // The codes run down the columns, 16 to each: row 2 starts them at 128, 144 and so on up to 240,
  // and row 17 ends them at 128 + 15 = 143 up to 255.
  ExpectText(second, 2, 1,
             "128 \x80      144 \x90      160 \xA0    176 \xB0    192 \xC0    208 \xD0    224 "
             "\xE0   240 \xF0",
             0x07, 3);
  ExpectText(second, 3, 1,
             "129 \x81      145 \x91      161 \xA1    177 \xB1    193 \xC1    209 \xD1    225 "
             "\xE1   241 \xF1",
             0x07, 3);
  ExpectText(second, 17, 1,
             "143 \x8F      159 \x9F      175 \xAF    191 \xBF    207 \xCF    223 \xDF    239 "
             "\xEF   255 ",
             0x07, 3);
  EXPECT_EQ(second.TextRow(18, 3), std::string(80, ' '));
  ExpectText(second, 25, 1, "Press a key to continue ", 0x07, 3);

  // Two keys go to the two tables, x to the first and y to the second; q is then typed into the
  // block on page 0.
  EditorRun done(Block(1, 1, 1, 1) + "{F6}xyq");
  ASSERT_TRUE(done.scriptUsedUp);
  EXPECT_EQ(done.m->shownPage(), 0);
  EXPECT_EQ(done.TextRow(8).substr(0, 3), "\xDBq\xDB");
}

// ---- bad input ---------------------------------------------------------------------------

TEST(TextEditor, TheBlockDialogKeepsTheBlockInsideTheLayer) {
  struct Case {
    std::string dialog;
    // The values expected after the limits are applied. The block fits the screen: 15 rows from
    // row 8 end at row 22, with the frame on 23 above the question row 24, and 78 columns plus two
    // sides fill the 80.
    float rows, cols, top, left;
  };
  // The position gives way to the size so that the block ends at row 75 and column 78 at the
  // latest: 15 rows start at 75 - 14 = 61, and for 5 x 70 the corner is 75 - 4 = 71 and 78 - 69 =
  // 9.
  const Case cases[] = {
      {Block(99, 99, 99, 99), 15, 78, 61, 1},
      {Block(0, 0, 0, 0), 1, 1, 1, 1},
      {Block(5, 70, 99, 99), 5, 70, 71, 9},
      {"{Enter}{Enter}{Enter}{Enter}", 15, 78, 38, 1},  // the cursor's cell is too low
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    auto prepare = [](core::State& s) {
      // Fills row 76, just below the lowest row the dialog lets a block reach, so that a commit
      // one row too far would be seen.
      for (int col = 1; col <= 78; ++col) s.document.TextLayer.at(col, 76) = Cell("011", '!');
    };
    // PgDn and End go to the block's last cell, so where z ends up in the layer proves the size
    // and the position at once.
    EditorRun run(c.dialog + "{PgDn}{End}z{F8}y", prepare);
    ASSERT_TRUE(run.returned) << run.endMessage;
    EXPECT_EQ(run.s->session.textRowLimit, c.rows);
    EXPECT_EQ(run.s->session.textColLimit, c.cols);
    EXPECT_EQ(run.s->document.TextLayer.at(static_cast<int>(c.left + c.cols - 1),
                                           static_cast<int>(c.top + c.rows - 1)),
              Cell("070", 'z'));
    for (int col = 1; col <= 78; ++col)
      ASSERT_EQ(run.s->document.TextLayer.at(col, 76), Cell("011", '!'));
    run.ExpectScreensRestored();
  }
}

TEST(TextEditor, ABlockHandedInOutOfBoundsStaysOnTheScreenAndInTheLayer) {
  // Calls the editor without the dialog, which would have limited the values. The text screen has
  // to be set up first, as the editor draws on it. Top row 70 is given before left column -3.
  auto body = [](platform::Machine& m, core::State& s) {
    core::LeaveForTextScreen(m, s);
    s.session.textRowLimit = 40;
    s.session.textColLimit = 300;
    text::TextEditor(m, s, 70, -3, text::kEditTextLayer);
  };
  auto prepare = [](core::State& s) {
    s.document.TextLayer.at(5, 72) = Cell("999", 'x');
  };  // damaged
  EditorRun run("{F7}y{PgDn}{End}z{F8}y", prepare, body);
  ASSERT_TRUE(run.returned) << run.endMessage;
  // The size is limited as in the dialog but the position is left as it is, so parts of the block
  // lie outside the layer and are dropped when it is committed.
  EXPECT_EQ(run.s->session.textRowLimit, 15);
  EXPECT_EQ(run.s->session.textColLimit, 78);
  // Block column c lies over layer column c - 4: columns 5..78 of the block reach
  // layer columns 1..74, rows 70..76.
  EXPECT_EQ(run.s->document.TextLayer.at(1, 70), Cell("000", 0));
  // Layer row 76 is block row 7. The z was typed in block row 15, which would be layer row 84, so
  // it is stored nowhere and this cell holds what the recall gave.
  EXPECT_EQ(run.s->document.TextLayer.at(74, 76), Cell("000", 0));
  EXPECT_TRUE(run.s->document.TextLayer.IsEmpty(75, 76));
  // The foreground 99 is limited to 31 and the background 9 to 7, the same bounds that F2 and F3
  // keep; the character itself is unchanged.
  EXPECT_EQ(run.s->document.TextLayer.at(5, 72), Cell("317", 'x'))
      << "the damaged colours, clamped";
  run.ExpectScreensRestored();
}

}  // namespace
