/*
 * Edits a block of text directly on the text screen, where the screen cells themselves hold its
 * characters and colours. TextEditor runs an Editor, which draws the frame, menus and labels and
 * then handles keys until F8 or Esc is confirmed. Typing, shifting, recolouring and recalling all
 * rewrite screen cells. A confirmed save reads those cells back, into the TextLayer or through
 * AutoTagWriter into a file, so it has to happen while the text screen is still up. TinyText
 * switches to the text screen, asks for size and position, and opens the editor on the TextLayer.
 */
#include "text/text_editor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/text_layer.h"
#include "core/ticker.h"
#include "core/working_screen.h"
#include "platform/coordinates.h"
#include "platform/keys.h"
#include "platform/number_text.h"
#include "text/autotag_writer.h"
#include "ui/number_field.h"

namespace text {

namespace {

using platform::Machine;
namespace keys = platform::keys;

// Block cell (c, r) is shown at text row r + 7, column c + 1, inside a frame.
constexpr int kRowOffset = 7;
constexpr int kColOffset = 1;
// Fifteen rows fill text rows 8..22, with the frame on 7 and 23. Row 24 stays free for questions
// and row 25 for the key hints.
constexpr int kMaxRows = 15;
// Seventy-eight columns fill screen columns 2..79, leaving 1 and 80 for the frame.
constexpr int kMaxCols = 78;

constexpr uint8_t kFrameChar = 219;
// The marks F9 and F10 leave on the screen: the commit keeps the cell as it was, or
// empties it.
constexpr uint8_t kInvisibleMark = 1;
// Commit reads codes 1 and 2 as marks however they got on the screen, so neither can be saved to
// the layer as a character.
constexpr uint8_t kEraseMark = 2;
// Which menu is up is read from the screen: this character stands at row 2,
// column 10 only in the alternative menu.
constexpr uint8_t kAltMenuMark = 178;

// Padded to 62 columns: wide enough to cover the longest alternative line (60), and short of the
// position and clock that begin at columns 64 and 65.
constexpr std::array<std::string_view, 5> kRegularMenu = {
    "F1 - Uze Current Ascii Char       F6 - List ASCii Characters  ",
    "F2 - Change Text Color            F7 - Recover Preveyus Text  ",
    "F3 - Change Background Color      F8 - Exit Text and Save     ",
    "F4 - Change Current ASCii Char    F9 - Invizibul Char         ",
    "F5 - Set Block to current colors  F10 - Erase Char            ",
};
// Recall has no meaning for an AutoTag, so its line is blank there.
constexpr std::string_view kRegularMenuAutoTag2 =
    "F2 - Change Text Color                                        ";

// In the second line "Alt-F2 - " fills columns 1..9, so character 0xB2 (178) lands on column 10,
// where kAltMenuMark is looked for; the regular line has a "g" there. Shifting this text would
// break the Alt-F10 toggle.
constexpr std::array<std::string_view, 5> kAltMenu = {
    "Alt-F1 - \xDB"
    "  Alt-F6 - Get Forgrnd Color frum Cursor Pozishun",
    "Alt-F2 - \xB2"
    "  Alt-F7 - Get Backgrnd Color frum Cursor Pozishun",
    "Alt-F3 - \xB1"
    "  Alt-F8 - Get both Colorz frum Cursor Pozishun",
    "Alt-F4 - \xB0"
    "  Alt-F9 - Get current char frum cursor pozishun",
    "Alt-F5 - "
    " "
    "  Alt-F10 - Toggle Menu Display (Regular/Alt) Menu",
};

// Each of the 23 lines is printed with a line end, which leaves the cursor on row 24. The page
// can't grow much before the top line scrolls away.
constexpr std::array<std::string_view, 23> kHelpPage = {
    "F1 - Uze Current Ascii Char       F6 - List ASCii Character codes ",
    "F2 - Change Text Color            F7 - Recover Preveyus Text      ",
    "F3 - Change Background Color      F8 - Exit Text and Save         ",
    "F4 - Change Current ASCii Char    F9 - Invizibul Char             ",
    "F5 - Set Block to current colors  F10 - Erase Char                ",
    "",
    "Alt-H - This Help Screen ",
    "Alt-F1 - \xDB"
    "     Alt-F6 - Get Forground Color frum Cursor Pozishun",
    "Alt-F2 - \xB2"
    "     Alt-F7 - Get Background Color frum Cursor Pozishun",
    "Alt-F3 - \xB1"
    "     Alt-F8 - Get both Colorz frum Cursor Pozishun",
    "Alt-F4 - \xB0"
    "     Alt-F9 - Get current character frum cursor pozishun",
    "Alt-F5 - "
    " "
    "     Alt-F10 - Toggle Menu Display (Regular Menu/Alt Menu)",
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
// Replaces the second help line for an AutoTag, where F7 does nothing.
constexpr std::string_view kHelpAutoTag2 =
    "F2 - Change Text Color                                            ";

// Codes run down the columns; the dots stand for the letters B..Y and b..y.
constexpr std::array<std::string_view, 12> kLowTable = {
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

constexpr std::string_view kBottomRow =
    "Esc = Exit without saving this text block      Alt-H = Breif Help ";
constexpr std::string_view kForegroundLabel = "Foreground Color";
constexpr std::string_view kBackgroundLabel = " Background Color ";
constexpr std::string_view kCharLabel = "Current ASCii Char is ";

// n must not be negative: the cast would turn it into an enormous length and the string
// constructor would throw.
std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// The colours a character shown with attribute a was printed in: blinking
// foregrounds are 16..31, the background is bits 4-6.
int ForeOfAttr(int a) {
  // Bit 7 is the blink: 0x9E has low bits 14 and gives 30, while 0x1E gives 14.
  return (a & 0x80) ? (a & 15) + 16 : a & 15;
}
int BackOfAttr(int a) {
  // The mask drops the blink bit that the shift brings down: 0x9E >> 4 is 9, and 9 & 7 is 1.
  return (a >> 4) & 7;
}

// One code line of the extended table: the codes 128 + i, 144 + i ... 240 + i,
// each with its character, except code 255 on the last line.
std::string ExtendedTableLine(int i) {
  static constexpr std::array<int, 7> kGaps = {6, 6, 4, 4, 4, 4, 3};
  std::string line;
  for (int j = 0; j < 8; ++j) {
    const int code = 128 + 16 * j + i;
    line += std::to_string(code);
    // Reached as 255 only with i = 15 and j = 7 (128 + 112 + 15); that entry ends after its
    // number.
    if (code != 255) {
      line += ' ';
      line += static_cast<char>(code);
    }
    if (j < 7) line += Blanks(kGaps[static_cast<size_t>(j)]);
  }
  return line;
}

// Polls until a key arrives. Unlike NextKey it neither updates the clock nor places the cursor.
std::string WaitKey(Machine& m) {
  std::string key;
  while (key.empty()) key = m.PollKey();
  return key;
}

// One instance serves one edit. It holds the cursor, the current colours and character, and the
// block's place and size, but not the text: whatever prints over the block's cells changes what
// gets saved.
class Editor {
 public:
  // Positions are rounded to whole cells, and any mode other than kEditAutoTag counts as a text
  // layer edit.
  Editor(Machine& m, core::State& s, float blockTop, float blockLeft, float autoTagMode)
      : m_(m),
        s_(s),
        top_(platform::RoundToInt(blockTop)),
        left_(platform::RoundToInt(blockLeft)),
        autoTag_(autoTagMode == kEditAutoTag) {
    // Whatever a caller hands in, the block and its frame stay on the screen.
    s_.session.textRowLimit =
        static_cast<float>(std::clamp(platform::RoundToInt(s_.session.textRowLimit), 1, kMaxRows));
    s_.session.textColLimit =
        static_cast<float>(std::clamp(platform::RoundToInt(s_.session.textColLimit), 1, kMaxCols));
    // Taken after the clamp, so that loops over rows_ and cols_ agree with the cursor moves, which
    // read the limits from the session.
    rows_ = static_cast<int>(s_.session.textRowLimit);
    cols_ = static_cast<int>(s_.session.textColLimit);
  }

  void Run() {
    Start();
    const bool save = Loop();
    if (save && autoTag_) {
      // The writer reads the cells off the screen, and the caller is the one to leave the text
      // screen, so this path skips BackFromTextScreen.
      AutoTagWriter(m_, s_, s_.session.textRowLimit);
      return;
    }
    // Commit must come before the screen is given back, since the text exists only there. After
    // Esc it is skipped and the layer stays as it was.
    if (save) Commit();
    core::BackFromTextScreen(m_, s_);
  }

 private:
  // The cursor is held as float, like the session limits it is compared with; Col and Row turn it
  // into cell numbers.
  int Col() const { return platform::RoundToInt(col_); }
  int Row() const { return platform::RoundToInt(row_); }

  // Alt-F7 and Alt-F8 can leave 8..15 in editBg_ when they pick from a blinking cell; the mask
  // brings 9 back to 1.
  void UseEditColours() { m_.SetTextColor(editFg_, platform::RoundToInt(editBg_) & 7); }

  // Prints in the colours in force, so callers set those first.
  void PrintAtBlock(int c, int r, uint8_t ch) {
    m_.PrintAt(r + kRowOffset, c + kColOffset, std::string(1, static_cast<char>(ch)), true);
  }

  void Start() {
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) PrintAtBlock(c, r, ' ');
    }
    m_.SetTextColor(15);
    const std::string bar(static_cast<size_t>(cols_ + 2), static_cast<char>(kFrameChar));
    m_.PrintAt(kRowOffset, 1, bar, true);
    m_.PrintAt(rows_ + kRowOffset + 1, 1, bar, true);
    // The sides overlap the bottom bar by one row: with 15 rows they run over 8..23, and the bar
    // is on 23.
    for (int row = kRowOffset + 1; row <= rows_ + kRowOffset + 1; ++row) {
      m_.PrintAt(row, 1, std::string(1, static_cast<char>(kFrameChar)), false);
      m_.PrintAt(row, cols_ + 2, std::string(1, static_cast<char>(kFrameChar)), false);
    }
    // F1 then arrives from PollKey as the single character 201 and F10 as 210, the range Loop
    // tests for.
    for (int n = 1; n <= 10; ++n) {
      m_.AssignFunctionKey(n, std::string(1, static_cast<char>(kFirstFunctionCode + n - 1)));
    }

    // These must be set before the labels below, which show the current colours and character.
    col_ = 1;
    row_ = 1;
    editFg_ = 7;
    editBg_ = 0;
    editChar_ = 146;

    ForegroundLabel();
    BackgroundLabel();
    CharLabel(15);
    RegularMenu();
    m_.SetTextColor(7, 0);
    // Row 25 is the last: a line end there would scroll the screen.
    m_.PrintAt(25, 1, kBottomRow, false);
    m_.PrintAt(3, 65, "Text", true);
    m_.PrintAt(4, 65, "Coordinates", true);
  }

  // The label is its own sample of the chosen colour. Like the other labels and the menus it
  // leaves its own colours in force; Loop puts the edit colours back after the next key.
  void ForegroundLabel() {
    m_.SetTextColor(editFg_, 0);
    m_.PrintAt(6, 2, kForegroundLabel, true);
  }
  void BackgroundLabel() {
    m_.SetTextColor(15, platform::RoundToInt(editBg_) & 7);
    m_.PrintAt(6, 25, kBackgroundLabel, true);
  }
  // White at the start, grey once the character has been changed.
  void CharLabel(int foreground = 7) {
    m_.SetTextColor(foreground, 0);
    m_.PrintAt(6, 50, std::string(kCharLabel) + static_cast<char>(EditCharCode()), true);
  }
  // Alt-F9 can pick up any code from the screen, beyond the 32..254 of the F4 field, hence the
  // clamp to a full byte.
  uint8_t EditCharCode() const {
    return static_cast<uint8_t>(std::clamp(platform::RoundToInt(editChar_), 0, 255));
  }

  void RegularMenu() {
    m_.SetTextColor(12, 0);
    for (int i = 0; i < 5; ++i) {
      std::string_view line = kRegularMenu[static_cast<size_t>(i)];
      if (i == 1 && autoTag_) line = kRegularMenuAutoTag2;
      m_.PrintAt(i + 1, 1, line, true);
    }
  }
  // Written over the first columns only: the ends of the longer regular lines stay.
  void AltMenu() {
    m_.SetTextColor(12, 0);
    for (int i = 0; i < 5; ++i) m_.PrintAt(i + 1, 1, kAltMenu[static_cast<size_t>(i)], false);
  }

  void ShowPosition() {
    m_.SetTextColor(7, 0);
    // The position is as wide as its numbers; trailing blanks wipe the digits of a
    // wider one shown before.
    std::string text = " " + platform::NumberText(col_) + " x " + platform::NumberText(row_) + " ";
    // The widest position, 78 x 15, takes nine characters with its blanks and leaves 0 to add.
    // Larger block limits would need a larger width here, or the count goes negative.
    text += Blanks(9 - static_cast<int>(text.size()));
    m_.PrintAt(5, 64, text, true);
  }

  // Blocks until a key arrives, reprinting the clock only when its text changes. That printing
  // replaces the colours in force.
  std::string NextKey() {
    while (true) {
      const std::string clock = core::ClockText(m_);
      if (clock != lastClock_) {
        m_.SetTextColor(7, 0);
        m_.PrintAt(1, 65, clock, false);
        lastClock_ = clock;
      }
      // Shown before the poll, so that the cursor never lags behind the last key.
      m_.ShowTextCursor(Row() + kRowOffset, Col() + kColOffset);
      std::string key = m_.PollKey();
      if (!key.empty()) return key;
    }
  }

  // A question on row 24 answered by any key; only Y or y is yes. The colours are
  // those in force.
  bool Ask(std::string_view question) {
    m_.PrintAt(24, 1, question, false);
    const std::string key = WaitKey(m_);
    m_.PrintAt(24, 1, Blanks(78), false);
    return core::IsYes(key);
  }

  // Wraps to the next row at the right edge. On the last cell the cursor stays put, so further
  // typing overwrites that cell.
  void Advance() {
    if (col_ < s_.session.textColLimit) {
      col_ += 1;
    } else if (row_ < s_.session.textRowLimit) {
      row_ += 1;
      col_ = 1;
    }
  }

  void Type(uint8_t ch) {
    PrintAtBlock(Col(), Row(), ch);
    Advance();
  }

  // Runs until F8 or Esc is confirmed; true for F8.
  bool Loop() {
    while (true) {
      ShowPosition();
      const std::string key = NextKey();
      // Has to follow NextKey and ShowPosition, which both print in grey; everything typed below
      // relies on these colours.
      UseEditColours();
      if (key.size() == 1) {
        const auto code = static_cast<uint8_t>(key[0]);
        // The printable range is tested first; the function key codes 201..210 lie outside it, so
        // the two can't clash.
        if (code >= 32 && code <= 126) {
          Type(code);
        } else if (key == keys::kBackspace) {
          ShiftLeft();
        } else if (key == keys::kEnter) {
          // Enter only moves the cursor; no text is split or pushed down, and on the last row it
          // just returns to column 1.
          col_ = 1;
          if (row_ != s_.session.textRowLimit) row_ += 1;
        } else if (key == keys::kEsc) {
          if (Ask("Quit without saving this block uv text?(Y/N):")) return false;
        } else if (code >= kFirstFunctionCode && code < kFirstFunctionCode + 10) {
          // Code 208 becomes 8, the one key for which FunctionKey can return true.
          if (FunctionKey(code - kFirstFunctionCode + 1)) return true;
        }
        continue;
      }
      ExtendedKey(key);
    }
  }

  // F1..F10 by their delivered characters; true when F8 is confirmed.
  bool FunctionKey(int n) {
    switch (n) {
      case 1:
        Type(EditCharCode());
        break;
      case 2:
        // The fields stand on black whatever colour the editor was typing in.
        m_.SetTextColor(7, 0);
        editFg_ = ui::NumberField(m_, s_,
                                  {.prompt = "New Foreground Color:",
                                   .high = 31,
                                   .deflt = editFg_,
                                   .screen = ui::FieldScreen::Text});
        ForegroundLabel();
        break;
      case 3:
        m_.SetTextColor(7, 0);
        editBg_ = ui::NumberField(m_, s_,
                                  {.prompt = "New Background Color:",
                                   .high = 7,
                                   .deflt = editBg_,
                                   .screen = ui::FieldScreen::Text});
        BackgroundLabel();
        break;
      case 4:
        m_.SetTextColor(7, 0);
        // The lower bound of 32 keeps the mark codes 1 and 2 out of this field.
        editChar_ = ui::NumberField(m_, s_,
                                    {.prompt = "New Ascii Char:",
                                     .low = 32,
                                     .high = 254,
                                     .deflt = editChar_,
                                     .digits = 3,
                                     .screen = ui::FieldScreen::Text});
        CharLabel();
        break;
      case 5:
        Recolour();
        break;
      case 6:
        CharacterTables();
        break;
      case 7:
        if (!autoTag_) Recall();
        break;
      case 8:
        // The answer is the result: yes ends Loop with a save, any other key resumes editing.
        return Ask("Save this text?(Y/N):");
      case 9:
        // Until Commit the mark is a cell like any other: it can be overtyped, and the shifts move
        // it along.
        Type(kInvisibleMark);
        break;
      case 10:
        Type(kEraseMark);
        break;
      default:
        break;
    }
    return false;
  }

  void ExtendedKey(const std::string& key) {
    for (int n = 1; n <= 5; ++n) {
      if (key == keys::AltFunctionKey(n)) {
        // In the order of the alternative menu: Alt-F1 types 219 and Alt-F5 a blank.
        static constexpr std::array<uint8_t, 5> kShades = {219, 178, 177, 176, 32};
        Type(kShades[static_cast<size_t>(n - 1)]);
        return;
      }
    }
    // Read before any branch below prints, so the Alt-F6 to Alt-F8 picks see the cell under the
    // cursor.
    const int attr = m_.ReadScreenAttr(Row() + kRowOffset, Col() + kColOffset);
    if (key == keys::kDel) {
      ShiftLeft();
    } else if (key == keys::kIns) {
      ShiftRight();
    } else if (key == keys::AltFunctionKey(6)) {
      editFg_ = ForegroundPicked(attr);
      ForegroundLabel();
    } else if (key == keys::AltFunctionKey(7)) {
      // Keeps the blink bit, so 0x9E gives 9; the places that print with editBg_ mask it to 1.
      editBg_ = static_cast<float>(attr >> 4);
      BackgroundLabel();
    } else if (key == keys::AltFunctionKey(8)) {
      editFg_ = ForegroundPicked(attr);
      editBg_ = static_cast<float>(attr >> 4);
      ForegroundLabel();
      BackgroundLabel();
    } else if (key == keys::AltFunctionKey(9)) {
      editChar_ = static_cast<float>(m_.ReadScreenChar(Row() + kRowOffset, Col() + kColOffset));
      CharLabel();
    } else if (key == keys::AltFunctionKey(10)) {
      if (m_.ReadScreenChar(2, 10) == kAltMenuMark) {
        RegularMenu();
      } else {
        AltMenu();
      }
    } else if (key == keys::kAltH) {
      HelpPage();
    } else if (key == keys::kUp) {
      // The cursor keys wrap within their own row or column: Up from row 1 goes to the last row,
      // and Right from the last column returns to column 1 of the same row, unlike Advance.
      row_ = row_ <= 1 ? s_.session.textRowLimit : row_ - 1;
    } else if (key == keys::kDown) {
      row_ = row_ >= s_.session.textRowLimit ? 1 : row_ + 1;
    } else if (key == keys::kLeft) {
      col_ = col_ <= 1 ? s_.session.textColLimit : col_ - 1;
    } else if (key == keys::kRight) {
      col_ = col_ >= s_.session.textColLimit ? 1 : col_ + 1;
    } else if (key == keys::kHome) {
      col_ = 1;
    } else if (key == keys::kEnd) {
      col_ = s_.session.textColLimit;
    } else if (key == keys::kPgUp) {
      row_ = 1;
    } else if (key == keys::kPgDn) {
      row_ = s_.session.textRowLimit;
    }
  }

  // Blinking white keeps its blink; any other blinking colour loses it.
  static float ForegroundPicked(int attr) {
    // The mask tests the blink bit and all four colour bits at once: 0x9F passes and gives 31,
    // 0x9E fails and gives 14.
    if ((attr & 0x8F) == 0x8F) return 31;
    return static_cast<float>(attr & 15);
  }

  // Reprints the block character at (fromCol, row) with its own colours at toCol.
  void MoveChar(int fromCol, int toCol, int row) {
    const int r = row + kRowOffset;
    const int a = m_.ReadScreenAttr(r, fromCol + kColOffset);
    const int ch = m_.ReadScreenChar(r, fromCol + kColOffset);
    // Splitting the attribute this way carries the blink along: 0xC7 is reprinted as foreground 23
    // on background 4.
    m_.SetTextColor(ForeOfAttr(a), BackOfAttr(a));
    PrintAtBlock(toCol, row, static_cast<uint8_t>(ch));
  }

  // Both shifts are built on text page 1 and then shown at once.
  template <typename Shift>
  void OnPageOne(Shift shift) {
    // Printing and reading go to page 1 while page 0 stays on view. The copy has to come before
    // the shift, which reads its cells from page 1, and the last call directs printing back to
    // page 0.
    m_.SetScreenPages(1, 0);
    m_.CopyTextPage(0, 1);
    shift();
    m_.CopyTextPage(1, 0);
    m_.SetScreenPages(0, 0);
  }

  void ShiftLeft() {
    OnPageOne([&] {
      // Stepping back first makes this a backspace: from column 5 the cursor goes to 4 and cells 5
      // onward move onto 4 onward. In column 1 the cursor stays and the first character is lost.
      if (col_ > 1) col_ -= 1;
      const int row = Row();
      // Ascending order reads each cell before its right neighbour is moved onto it.
      for (int k = Col() + 1; k <= cols_; ++k) MoveChar(k, k - 1, row);
      m_.SetTextColor(7, 0);
      PrintAtBlock(cols_, row, ' ');
    });
  }

  void ShiftRight() {
    OnPageOne([&] {
      const int row = Row();
      // Descending order keeps cells from being overwritten before they are read. The last
      // column's character drops off; with the cursor in that column nothing moves and the cell is
      // just blanked.
      for (int k = cols_ - 1; k >= Col(); --k) MoveChar(k, k + 1, row);
      m_.SetTextColor(7, 0);
      PrintAtBlock(Col(), row, ' ');
    });
  }

  void Recolour() {
    // Loop has already set the edit colours, so the question gets white on black and
    // UseEditColours is called again after a yes.
    m_.SetTextColor(15, 0);
    if (!Ask("Set block to current culerz; are you shur?(Y/N)")) return;
    UseEditColours();
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) {
        // Each character is printed back over itself, so only colours change and the F9 and F10
        // marks remain marks.
        PrintAtBlock(c, r, static_cast<uint8_t>(m_.ReadScreenChar(r + kRowOffset, c + kColOffset)));
      }
    }
  }

  // The layer cell under block cell (c, r), or nothing for a block reaching past
  // the layer's rows 1..76 and columns 1..78.
  core::TextCell* LayerCell(int c, int r) {
    // Block cell (1, 1) falls on layer cell (left_, top_): with left_ = 5, block column 3 is layer
    // column 7.
    const int col = left_ + c - 1, row = top_ + r - 1;
    // Row 0 is shut out too; Commit copies cell (1, 0) into erased cells, so a block must not
    // write there.
    if (col < 1 || col > core::kLayerCols || row < 1 || row >= core::kLayerRows) return nullptr;
    return &s_.document.TextLayer.at(col, row);
  }

  // Replaces the whole block on the screen, including anything typed, with what the layer holds
  // now. The layer itself changes only in Commit.
  void Recall() {
    if (!Ask("Recall From Text?(Y/N):")) return;
    static const core::TextCell kEmpty{};
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) {
        const core::TextCell* cell = LayerCell(c, r);
        // An empty cell reads as character 0 in black on black.
        const core::CellParts parts = core::DecodeCell(cell ? *cell : kEmpty);
        m_.SetTextColor(parts.fore, parts.back);
        m_.PrintAt(r + kRowOffset, c + kColOffset, std::string(1, static_cast<char>(parts.ch)),
                   false);
      }
    }
  }

  void Commit() {
    m_.SetTextColor(7, 0);
    m_.PrintAt(24, 1, "Saving...", false);
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) {
        const int ch = m_.ReadScreenChar(r + kRowOffset, c + kColOffset);
        const int a = m_.ReadScreenAttr(r + kRowOffset, c + kColOffset);
        core::TextCell* cell = LayerCell(c, r);
        // Parts of the block beyond the layer are dropped. Blank cells are not skipped: an area
        // left untouched is stored as blanks over the old text unless it carries the F9 mark.
        if (cell == nullptr || ch == kInvisibleMark) continue;
        if (ch == kEraseMark) {
          *cell = s_.document.TextLayer.at(1, 0);
        } else {
          *cell = core::EncodeCell(ForeOfAttr(a), BackOfAttr(a), static_cast<uint8_t>(ch));
        }
      }
    }
  }

  // The help and the tables have text page 3 to themselves, printed in the edit
  // colours; the block on page 0 is untouched.
  void WaitOnPage() {
    // The text cursor waits where the printing stopped, not over the hidden block.
    const auto [row, col] = m_.TextCursorPos();
    m_.ShowTextCursor(row, col);
    WaitKey(m_);
  }

  void HelpPage() {
    // Page 3 is both printed on and shown until the last call returns to page 0.
    m_.SetScreenPages(3, 3);
    m_.ClearScreen();
    for (size_t i = 0; i < kHelpPage.size(); ++i) {
      m_.Print(i == 1 && autoTag_ ? kHelpAutoTag2 : kHelpPage[i], true);
    }
    WaitOnPage();
    m_.ClearScreen();
    m_.SetScreenPages(0, 0);
  }

  void CharacterTables() {
    // Shows two screens in turn, the low codes and then 128..255. The page is left uncleared at
    // the end, which works because both users of page 3 clear it before printing.
    m_.SetScreenPages(3, 3);
    m_.ClearScreen();
    for (std::string_view line : kLowTable) m_.Print(line, true);
    WaitOnPage();
    m_.ClearScreen();
    m_.Print("  Extended ASCii  ", true);
    for (int i = 0; i < 16; ++i) m_.Print(ExtendedTableLine(i), true);
    m_.PrintAt(25, 1, "Press a key to continue", false);
    WaitOnPage();
    m_.SetScreenPages(0, 0);
  }

  // Both references must outlive the Editor; the layer and the session limits are changed through
  // s_.
  Machine& m_;
  core::State& s_;
  int top_, left_;
  bool autoTag_;
  int rows_ = 1, cols_ = 1;
  // The cursor inside the block, 1-based; each edit starts it at the top left.
  float col_ = 1, row_ = 1;
  // Kept as float because NumberField takes and returns them that way.
  float editFg_ = 7, editBg_ = 0, editChar_ = 146;
  // Starts empty, so the first NextKey prints the clock.
  std::string lastClock_;
};

}  // namespace

// The Editor is a temporary, so cursor, colours and current character start afresh with each call.
void TextEditor(Machine& m, core::State& s, float blockTop, float blockLeft, float autoTagMode) {
  Editor(m, s, blockTop, blockLeft, autoTagMode).Run();
}

void TinyText(Machine& m, core::State& s) {
  core::LeaveForTextScreen(m, s);
  using ui::FieldScreen;
  // The size is asked first because the bounds of the starting row and column are computed from
  // it.
  s.session.textRowLimit = ui::NumberField(m, s,
                                           {.prompt = "Text Blurb Hite:",
                                            .low = 1,
                                            .high = kMaxRows,
                                            .deflt = 15,
                                            .screen = FieldScreen::Text});
  s.session.textColLimit = ui::NumberField(m, s,
                                           {.prompt = "Text Blurb Width: ",
                                            .low = 1,
                                            .high = kMaxCols,
                                            .deflt = 78,
                                            .screen = FieldScreen::Text});
  // The bounds keep the block inside rows 1..75 and columns 1..78 of the layer.
  const float top = ui::NumberField(m, s,
                                    {.prompt = "Starting row:",
                                     .low = 1,
                                     .high = 76 - s.session.textRowLimit,
                                     .deflt = std::floor(s.settings.cursorY / 2) + 1,
                                     .screen = FieldScreen::Text});
  // At the full width of 78 the bound is 79 - 78 = 1; a width of 10 allows columns up to 69,
  // ending at 78.
  const float left = ui::NumberField(m, s,
                                     {.prompt = "Starting Column:",
                                      .low = 1,
                                      .high = 79 - s.session.textColLimit,
                                      .deflt = s.settings.cursorX + 1,
                                      .screen = FieldScreen::Text});
  // In this mode Run ends with BackFromTextScreen whether the text was saved or not, which pairs
  // with the LeaveForTextScreen above.
  TextEditor(m, s, top, left, kEditTextLayer);
}

}  // namespace text
