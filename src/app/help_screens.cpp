/*
 * Shows a list of the command letters and, for the key pressed, a page that explains the command
 * without running it. The texts are constant tables: kPages ties each page to the characters that
 * open it, and a check at build time proves that the pages and the list fit the screen.
 * HelpScreens drives a loop of list, key, page, key, and PageFor does the lookup between the two
 * waits. Everything is drawn on the scratch page, and the working page is selected again at the
 * end, so the caller's picture is not touched.
 */
#include "app/help_screens.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/layout.h"
#include "platform/keys.h"

namespace app {

namespace {

using Lines = std::span<const std::string_view>;

// The list proper is 40 characters a line, the full width of the text grid.
constexpr std::array<std::string_view, 18> kCommandList = {
    "           Command List                 ",
    "",
    "A)Arc/circle/elipse  B)Box/line/block   ",
    "C)Cursor color/size  D)Dancing fool     ",
    "E)speshul Effex      F)Fill manager     ",
    "G)Generate randum    H)Help             ",
    "I)Invert             J)Jump factor      ",
    "L)Locate point       M)Make/Change Tagz ",
    "N)Non-draw mode      O)Operating system ",
    "P)Pic Save/Load/ect  Q)Quit             ",
    "R)Reejun fill        S)Start over       ",
    "T)Text manager       U)Undo             ",
    "V)View variabulz     X)Copy block       ",
    "Z)Zap Varz           +)Other Keyz       ",
    "",
    "Press a letter for help on itz funkshun ",
    "or Press Space Bar to continue          ",
    "see ZUVEN.DOC for more detailz          ",
};

// One entry of the lookup table. Both members are views, so an entry owns no text; it points at
// the constant arrays, which live as long as the program.
struct HelpPage {
  // Case is not folded anywhere, so a letter needs both its forms here. "Hh?" lets three different
  // keys open the same page.
  std::string_view keys;  // each character is a key that shows the page
  // A span hides the length of the array behind it, so pages of 3 to 18 lines can stand in one
  // table.
  Lines lines;
};

// The size of each page is written out. Too many strings do not compile, but too few leave empty
// views at the end, which print as blank rows, so change the number together with the text.
constexpr std::array<std::string_view, 8> kArcPage = {
    ". Arc/Cirle/Ellipse",
    "Type tha center X and Y, tha color, tha",
    "radius, tha start and end point in",
    "degreez and tha ecentricity. Left and",
    "Rite pick a value, Up and Down change it",
    "while yer shape showz on tha Canvas.",
    "Enter leavz it there. Nuthing iz ever",
    "drawn outside tha Canvas.",
};
constexpr std::array<std::string_view, 8> kBoxPage = {
    ". Box/Line/Block",
    "Pick Line, Box or Block from tha menu,",
    "then type tha Left, Upper, Rite and",
    "Lower Sidez and tha Color. Left and",
    "Rite pick a value, Up and Down change",
    "it while tha shape showz on tha Canvas.",
    "Enter leavz it there. Esc in tha menu",
    "drawz nuthing. U takes a shape back.",
};
constexpr std::array<std::string_view, 3> kCursorPage = {
    ". Changing yer Cursor",
    "Set yer cursor color, or itz hite or",
    "width (1 to 50 pixelz), from tha menu.",
};
constexpr std::array<std::string_view, 5> kFoolPage = {
    ". Dancing Fool",
    "Switchez tha Dancing Fool on and off.",
    "He dancez rite uv tha Canvas while tha",
    "program waits fer a key, and he needz",
    "tha file DFP.PIC to do it.",
};
constexpr std::array<std::string_view, 3> kEffectsPage = {
    ". Speshul Effex",
    "Stipple colorz or turn them to symbolz",
    "in .ANS fiylz; keep colorz out uv G.",
};
// The longest page. Its 18 lines, with the blank line and the two prompt lines HelpScreens adds,
// take 21 rows.
constexpr std::array<std::string_view, 18> kFillPage = {
    ". Fill Manager",
    "New Fill Color setz tha color R fillz",
    "with. New Border Color setz tha color",
    "that stops a fill.",
    "New Fill Pattern askz tha Number uv",
    "Rowz (1 to 15) uv a pattern 8 cellz",
    "wide and opens tha pattern editor:",
    " Cursor keyz move you around tha gridz.",
    " Space bar togglez betwixt tha color",
    " grid and tha pattern grid.",
    " Enter placez tha color on a cell.",
    " ! clearz tha whole pattern.",
    " Hit F when finished.",
    "From then on R fillz with yer pattern",
    "til you pick a New Fill Color again.",
    "Yer pattern stayz fer tha next time,",
    "fewer rowz just hide tha rest uv it.",
    "Z clearz tha pattern and fill colorz.",
};
constexpr std::array<std::string_view, 6> kRandomPage = {
    ". Generate Random objex",
    "Scatterz randum Dots, Circles, Squares,",
    "Rectangles or Triangles in randum",
    "colorz inside a boarder box you type.",
    "Keep colorz out uv it with E (Effex).",
    "U takes back tha whole batch.",
};
constexpr std::array<std::string_view, 5> kHelpPage = {
    ". Help",
    "H, h or ? showz this Command List, in",
    "Non draw mode too. Press a letter to",
    "see itz page, or tha Space Bar to go",
    "back to drawing. Help never runz it.",
};
constexpr std::array<std::string_view, 3> kInvertPage = {
    "I - This will invert a secshun uv yer",
    "pikcher: a mirror image, Horizontaly or",
    "Vertikly, put down where you tell it.",
};
constexpr std::array<std::string_view, 7> kJumpPage = {
    ". Set Jump Factor",
    "Tha jump factor iz how many pixelz yer",
    "cursor movez with each cursor key.",
    "Set tha X jump, tha Y jump or Both",
    "(1 to 50). A big jump getz you across",
    "tha Canvas fast, and yer cursor paintz",
    "only where it landz.",
};
constexpr std::array<std::string_view, 5> kLocatePage = {
    ". Locate",
    "Locate yer Cursor or Locate a point",
    "flashez a cross-hair there til you",
    "press a key. Tha Change itemz move yer",
    "cursor to tha X and Y you type.",
};
constexpr std::array<std::string_view, 4> kTagsPage = {
    ". Make/Change Tagz.",
    "Switch off yer AutoTag or tha TKZ2.10",
    "Tag, force tha Tag Colorz, or type a new",
    "AutoTag in tha text editor.",
};
// Describes the loop in NonDrawMode and has to follow it: the keys named here are the ones tested
// there.
constexpr std::array<std::string_view, 6> kNonDrawPage = {
    ". Non draw mode",
    "Move yer cursor without painting: it",
    "shrinkz to one pixel and puts back what",
    "it coverz. Cursor keyz move it, H showz",
    "help, and Enter or N takes you back to",
    "drawing at tha new spot.",
};
constexpr std::array<std::string_view, 6> kShellPage = {
    ". Operating System",
    "Takes you to tha command shell to copy,",
    "rename or delete fiylz. Type EXIT to",
    "return to Tha ZUVENator. Yer pikcher,",
    "tha Dancing Fool and yer fill pattern",
    "come back just az you left them.",
};
constexpr std::array<std::string_view, 7> kPicturesPage = {
    ". Saving/Loading/ZUVENating",
    "Save az an .ZUV File or Load .ZUV File",
    "keepz yer pikcher. Directory Listing",
    "showz yer fiylz. ZUVENate yer pikcher",
    "askz a file name and a band uv rowz and",
    "writes an .ANS file with yer tagz.",
    "Tha ! key duz tha same az P.",
};
// The promise in the last two lines holds because a key pressed in help goes no further than
// PageFor; quitRequested is not touched.
constexpr std::array<std::string_view, 8> kQuitPage = {
    ". Quiting",
    "Askz Quit?(Y/N). Y endz tha program and",
    "showz tha credits; any other key takes",
    "you back to drawing.",
    "Q duz not save anything fer you, so",
    "save yer pikcher with P furst.",
    "Pressing Q here in help only showz this",
    "page: help never quitz.",
};
constexpr std::array<std::string_view, 5> kRegionFillPage = {
    ". Region Filler ",
    "Fillz tha area under yer cursor with",
    "tha fill color or yer fill pattern, up",
    "to tha boarder color. Set both with F.",
    "A fill never leavz tha Canvas.",
};
constexpr std::array<std::string_view, 4> kStartOverPage = {
    ". Start Over",
    "Askz Start Over?(Y/N). Y wipez tha",
    "Canvas white; yer settingz and text",
    "stay. Press U rite after to get it back.",
};
constexpr std::array<std::string_view, 3> kTextPage = {
    ". Text Manager",
    "Big, Sizeable or Tiny text; save, load,",
    "map, moov or zoom into yer text cellz.",
};
constexpr std::array<std::string_view, 3> kUndoPage = {
    ". Un do",
    "Takes back tha last command or cursor",
    "move. U twice bringz back tha same pic.",
};
// Describes what ViewVariables prints and has to change along with it. The sample is the small
// framed box that function draws in the top right corner.
constexpr std::array<std::string_view, 5> kViewPage = {
    ". View Variabulz",
    "Showz yer cursor, jump, fill, boarder,",
    "Dancing Fool and Tag settingz, with a",
    "sample uv yer fill pattern at top rite.",
    "Press a key to go back to drawing.",
};
constexpr std::array<std::string_view, 3> kCopyPage = {
    ". Copy Block",
    "Copiez a block to another spot az a",
    "True, Reverse (inverted) or Blend Copy.",
};
constexpr std::array<std::string_view, 5> kZapPage = {
    "Z - Will reinishulize all variabulz",     "Askz Zap all Vareyabulz?(Y/N). Y putz",
    "yer cursor, jumpz, fill, effex and Tag",  "Colorz back, stopz tha Dancing Fool and",
    "clearz yer pattern and text; pic stayz.",
};
// Each string is a screen row of its own, even where two share a source line, so this page has 8
// rows.
constexpr std::array<std::string_view, 8> kOtherKeysPage = {
    "Other Keyz you kin uze wile in tha",       "drawing screen:",
    "Cursor keyz move yer cursor; Home, PgUp,", "End and PgDn move it diagonally.",
    "+ and - change yer cursor color.",         "* pickz up tha color around yer cursor.",
    "! iz tha same az P, and ? az H.",          "Every other key duz nuthing at all.",
};

// The number of entries is deduced, so a new page needs only its array and a line here, and the
// fit check then covers it too. PageFor takes the first entry that holds the key, so a character
// listed twice would reach only the earlier page. K, W and Y have no entry.
constexpr std::array kPages = {
    HelpPage{"Aa", kArcPage},     HelpPage{"Bb", kBoxPage},        HelpPage{"Cc", kCursorPage},
    HelpPage{"Dd", kFoolPage},    HelpPage{"Ee", kEffectsPage},    HelpPage{"Ff", kFillPage},
    HelpPage{"Gg", kRandomPage},  HelpPage{"Hh?", kHelpPage},      HelpPage{"Ii", kInvertPage},
    HelpPage{"Jj", kJumpPage},    HelpPage{"Ll", kLocatePage},     HelpPage{"Mm", kTagsPage},
    HelpPage{"Nn", kNonDrawPage}, HelpPage{"Oo", kShellPage},      HelpPage{"Pp", kPicturesPage},
    HelpPage{"Qq", kQuitPage},    HelpPage{"Rr", kRegionFillPage}, HelpPage{"Ss", kStartOverPage},
    HelpPage{"Tt", kTextPage},    HelpPage{"Uu", kUndoPage},       HelpPage{"Vv", kViewPage},
    HelpPage{"Xx", kCopyPage},    HelpPage{"Zz", kZapPage},        HelpPage{"+", kOtherKeysPage},
};

// A page fits the 40-column grid and leaves room below it for the continue prompt.
constexpr bool FitsTheScreen(Lines lines) {
  // 21 lines plus the blank line and the two prompt lines make 24 rows. With 18 lines in the
  // longest text, there is room for 3 more.
  if (lines.size() > 21) return false;
  for (std::string_view line : lines) {
    // Spaces at the end count as well, so a padded line of exactly 40 passes and one more space
    // fails.
    if (line.size() > 40) return false;
  }
  return true;
}

// Walks the same table as the key lookup, so a page that can be opened cannot go unchecked. The
// command list is not in that table and is tested by itself.
constexpr bool AllPagesFit() {
  for (const HelpPage& page : kPages) {
    if (!FitsTheScreen(page.lines)) return false;
  }
  return FitsTheScreen(kCommandList);
}
// A line of 41 characters or a text of 22 lines stops the build instead of spoiling the screen at
// run time.
static_assert(AllPagesFit());

// Prints from where the text cursor stands, which is why HelpScreens clears the screen before each
// call. An empty span prints nothing.
void PrintLines(Machine& m, Lines lines) {
  for (std::string_view line : lines) m.Print(line, true);
}

// No ticker runs in help: the clock and the dancing figure stand still.
std::string WaitForKey(Machine& m) {
  std::string key;
  // PollKey returns at once, with an empty string while no key is waiting. The assignment inside
  // the condition repeats until a key arrives and keeps it for the return.
  while ((key = m.PollKey()).empty()) {
  }
  return key;
}

// The page a key on the command list shows: none for a key without one.
Lines PageFor(const std::string& key) {
  // Only a key of one character can name a page. Without this test a longer key would be matched
  // by its first character alone, and an empty one would have no character to match.
  if (key.size() != 1) return {};
  for (const HelpPage& page : kPages) {
    // The character may stand anywhere in the entry: ? is the third one of "Hh?" and finds the
    // help page. The span returned points into a constant array and stays valid after the call.
    if (page.keys.find(key[0]) != std::string_view::npos) return page.lines;
  }
  // No match gives an empty span, so K, for example, shows only the prompts on a cleared screen.
  return {};
}

}  // namespace

// Each round has two waits, and the space bar leaves at either. A letter pressed at the second
// wait is not looked up, it only brings the list back: after A has shown its page, B returns to
// the list, and B once more shows the page for B.
void HelpScreens(Machine& m, State&) {
  // Drawing and display both move to the scratch page. This has to come before the first
  // ClearScreen, which would otherwise wipe the picture.
  m.SetScreenPages(core::kScratchPage, core::kScratchPage);
  while (true) {
    m.ClearScreen();
    PrintLines(m, kCommandList);
    const std::string key = WaitForKey(m);
    m.ClearScreen();
    PrintLines(m, PageFor(key));
    // No entry lists the space bar, so PageFor has added nothing to the cleared screen when the
    // loop ends here.
    if (key == platform::keys::kSpace) break;
    m.Print("", true);
    m.Print("Press a key to continue", true);
    m.Print("Space bar to exit help", true);
    if (WaitForKey(m) == platform::keys::kSpace) break;
  }
  // Clears the scratch page while it is still selected; after the next call the same line would
  // wipe the working page.
  m.ClearScreen();
  // NonDrawMode reads and sets pixels as soon as this returns, so drawing has to be back on the
  // working page.
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
}

}  // namespace app
