// H, h and ?: the command list, a page for each command letter, and the way back,
// from the main loop and from the non-draw mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/picture_scenario.h"

namespace {

using namespace testing_support;

const std::vector<std::string> kCommandList = {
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

// The 25 rows of page 1, read back through the font.
std::vector<std::string> Rows(const frontend::headless::Run& run) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(RowText(run.machine->graphicsPage(1), row));
  return rows;
}

// Page 1 shows the command list, and nothing else.
void ExpectCommandList(const frontend::headless::Run& run, const std::string& what) {
  ASSERT_TRUE(run.scriptUsedUp) << what;
  EXPECT_EQ(run.machine->shownPage(), 1) << what;
  std::vector<std::string> rows = Rows(run);
  for (int row = 1; row <= 25; ++row) {
    std::string want = row <= 18 ? FullRow(kCommandList[row - 1]) : FullRow("");
    EXPECT_EQ(rows[row - 1], want) << what << ", row " << row;
  }
}

// Page 1 holds `lines` rows of text, then an empty row, the continue prompt, and
// nothing below it.
void ExpectPromptAfter(const frontend::headless::Run& run, int lines, const std::string& what) {
  ASSERT_TRUE(run.scriptUsedUp) << what;
  EXPECT_EQ(run.machine->shownPage(), 1) << what;
  std::vector<std::string> rows = Rows(run);
  for (int row = 1; row <= lines; ++row) {
    EXPECT_NE(rows[row - 1], FullRow("")) << what << ", row " << row << " is empty";
  }
  EXPECT_EQ(rows[lines], FullRow("")) << what;
  EXPECT_EQ(rows[lines + 1], FullRow("Press a key to continue")) << what;
  EXPECT_EQ(rows[lines + 2], FullRow("Space bar to exit help")) << what;
  for (int row = lines + 4; row <= 25; ++row) EXPECT_EQ(rows[row - 1], FullRow("")) << what;
}

TEST(HelpScreens, EveryHelpKeyShowsTheCommandList) {
  TempDir dir;
  for (const char* key : {"h", "H", "?"}) ExpectCommandList(RunIn(dir.path(), key), key);
}

struct PageCase {
  std::string keys;  // every key that shows the page
  int lines;
  std::string first;
};

void PrintTo(const PageCase& c, std::ostream* os) {
  *os << '"' << c.keys << '"';
}

class HelpPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(HelpPageTest, ShowsItsFirstLineAndLineCount) {
  const PageCase& c = GetParam();
  TempDir dir;
  for (char key : c.keys) {
    const std::string what(1, key);
    auto run = RunIn(dir.path(), "h" + what);
    ExpectPromptAfter(run, c.lines, what);
    EXPECT_EQ(RowText(run.machine->graphicsPage(1), 1), FullRow(c.first)) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    HelpScreens, HelpPageTest,
    testing::Values(PageCase{"Aa", 8, ". Arc/Cirle/Ellipse"}, PageCase{"Bb", 8, ". Box/Line/Block"},
                    PageCase{"Cc", 3, ". Changing yer Cursor"}, PageCase{"Dd", 5, ". Dancing Fool"},
                    PageCase{"Ee", 3, ". Speshul Effex"}, PageCase{"Ff", 18, ". Fill Manager"},
                    PageCase{"Gg", 6, ". Generate Random objex"}, PageCase{"Hh?", 5, ". Help"},
                    PageCase{"Ii", 3, "I - This will invert a secshun uv yer"},
                    PageCase{"Jj", 7, ". Set Jump Factor"}, PageCase{"Ll", 5, ". Locate"},
                    PageCase{"Mm", 4, ". Make/Change Tagz."}, PageCase{"Nn", 6, ". Non draw mode"},
                    PageCase{"Oo", 6, ". Operating System"},
                    PageCase{"Pp", 7, ". Saving/Loading/ZUVENating"},
                    PageCase{"Qq", 8, ". Quiting"}, PageCase{"Rr", 5, ". Region Filler "},
                    PageCase{"Ss", 4, ". Start Over"}, PageCase{"Tt", 3, ". Text Manager"},
                    PageCase{"Uu", 3, ". Un do"}, PageCase{"Vv", 5, ". View Variabulz"},
                    PageCase{"Xx", 3, ". Copy Block"},
                    PageCase{"Zz", 5, "Z - Will reinishulize all variabulz"},
                    PageCase{"+", 8, "Other Keyz you kin uze wile in tha"}),
    [](const testing::TestParamInfo<PageCase>& info) {
      std::string name = info.param.keys.substr(0, 1);
      return name == "+" ? std::string("Plus") : name;
    });

// The random generator's colours are kept out under E; its own "Set Colorz" item
// does nothing, so its page sends the user to E instead.
TEST(HelpScreens, TheRandomPageSendsTheUserToEForItsColours) {
  TempDir dir;
  auto run = RunIn(dir.path(), "hg");
  std::string page;
  for (int row = 1; row <= 6; ++row) page += RowText(run.machine->graphicsPage(1), row) + "\n";
  EXPECT_EQ(page.find("Set Colorz"), std::string::npos) << page;
  EXPECT_NE(page.find("with E (Effex)"), std::string::npos) << page;
}

TEST(HelpScreens, KeysWithoutAPageShowAnEmptyPageAndThePrompt) {
  TempDir dir;
  for (const char* key : {"!", "*", "-", "5", "k", "W", "{Up}", "{F1}", "{Enter}", "{Esc}"}) {
    ExpectPromptAfter(RunIn(dir.path(), std::string("h") + key), 0, key);
  }
}

TEST(HelpScreens, AnyKeyButSpaceOnAPageGoesBackToTheList) {
  TempDir dir;
  for (const char* keys : {"qx", "qy", "qq", "!{Enter}", "a{Esc}", "*h", "z{Down}"}) {
    auto run = RunIn(dir.path(), std::string("h") + keys);
    ExpectCommandList(run, keys);
    EXPECT_EQ(run.state->session.quitRequested, false) << keys;
  }
}

TEST(HelpScreens, HelpNeverRunsACommand) {
  TempDir dir;
  auto before = RunIn(dir.path(), "");
  // Each letter only shows its page; y after the quit page goes back to the list.
  auto run = RunIn(dir.path(), "hqy+x-ysydyzyuy{Space}");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->session.quitRequested, false);
  EXPECT_EQ(run.state->settings.cursorColor, before.state->settings.cursorColor);
  EXPECT_EQ(run.state->settings.foolOn, false);
  EXPECT_EQ(run.machine->shownPage(), 0);
}

TEST(HelpScreens, LeavingShowsPageZeroExactlyAsBefore) {
  const std::string paint = "+++{Right}{Down}{Down}";
  TempDir dir;
  auto before = RunIn(dir.path(), paint);
  for (const char* keys : {"h{Space}", "?{Space}", "hq{Space}", "hqxa{Space}", "h!x{Space}"}) {
    auto run = RunIn(dir.path(), paint + keys);
    ASSERT_TRUE(run.scriptUsedUp) << keys;
    EXPECT_EQ(run.machine->shownPage(), 0) << keys;
    EXPECT_EQ(run.machine->drawnPage(), 0) << keys;
    EXPECT_EQ(AboveClockRow(run.machine->graphicsPage(0)),
              AboveClockRow(before.machine->graphicsPage(0)))
        << keys;
    const auto& page1 = run.machine->graphicsPage(1);
    EXPECT_TRUE(std::all_of(page1.begin(), page1.end(), [](uint8_t c) { return c == 0; })) << keys;
    EXPECT_EQ(run.state->settings.cursorX, before.state->settings.cursorX) << keys;
    EXPECT_EQ(run.state->settings.cursorY, before.state->settings.cursorY) << keys;
    EXPECT_EQ(run.state->settings.cursorColor, before.state->settings.cursorColor) << keys;
  }
  // Back in the main loop: the next key is a command again.
  auto next = RunIn(dir.path(), paint + "h{Space}+");
  EXPECT_EQ(next.state->settings.cursorColor, 4);
}

TEST(HelpScreens, NoTickerRunsWhileHelpIsShown) {
  TempDir dir;
  // The dancing figure is on; in help neither it nor the clock moves.
  auto shown = RunIn(dir.path(), "d{wait 1}h");
  auto later = RunIn(dir.path(), "d{wait 1}h{wait 3}qx{wait 2}");
  EXPECT_EQ(later.machine->graphicsPage(0), shown.machine->graphicsPage(0));
  ExpectCommandList(later, "after waiting");
}

TEST(HelpScreens, ReachableFromTheNonDrawMode) {
  TempDir dir;
  for (const char* key : {"h", "H", "?"}) {
    ExpectCommandList(RunIn(dir.path(), std::string("n") + key), key);
  }
  // Leaving help goes back to the non-draw mode, which still moves without painting.
  auto plain = RunIn(dir.path(), "+n{Right}{Right}{Enter}");
  auto helped = RunIn(dir.path(), "+n{Right}hs{Space}{Right}{Enter}");
  ASSERT_TRUE(helped.scriptUsedUp);
  EXPECT_EQ(helped.state->settings.cursorX, 42);
  EXPECT_EQ(helped.machine->shownPage(), 0);
  EXPECT_EQ(AboveClockRow(helped.machine->graphicsPage(0)),
            AboveClockRow(plain.machine->graphicsPage(0)));
  // Still in the non-draw mode after help: the mode's row is up and N leaves it.
  auto inMode = RunIn(dir.path(), "n?{Space}");
  EXPECT_EQ(RowText(inMode.machine->graphicsPage(0), 23), FullRow("Non Draw Mode"));
}

}  // namespace
