// The pop-up menu, driven through the commands that open it: its keys, its
// highlight, its geometry and the screen it leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialog_scenario.h"

namespace {

using namespace testing_support;

// The E menu: six items, 25 columns wide. Item 1 asks a colour to stipple, item 5 a
// colour and a character code, item 6 a colour to keep from the random generator.
struct MenuCase {
  const char* what;
  const char* keys;  // after "e"
  int stippled;      // colour whose StippleFlags entry must be 1, or -1
  int allStippled;   // 1 when "Stipple All Colors" ran
  int symbolColour;  // colour whose ColorSymbolMap entry must be `symbol`, or -1
  int symbol;
  int randomOff;  // colour whose RandColorOff entry must be 1, or -1
};

class MenuKeysTest : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuKeysTest, SelectsTheRightItem) {
  const MenuCase& c = GetParam();
  TempDir dir;
  auto run = RunKeys(std::string(kPastTitle) + "e" + c.keys, dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  const core::State& s = *run.state;
  for (int colour = 0; colour < 16; ++colour) {
    float stipple = colour == c.stippled || (c.allStippled && colour > 0) ? 1 : 0;
    EXPECT_EQ(s.document.StippleFlags[colour], stipple) << c.what << ", colour " << colour;
    EXPECT_EQ(s.document.ColorSymbolMap[colour], colour == c.symbolColour ? c.symbol : 1)
        << c.what << ", colour " << colour;
    EXPECT_EQ(s.document.RandColorOff[colour], colour == c.randomOff ? 1 : 0)
        << c.what << ", colour " << colour;
  }
  // Keys the menu took never reached the main loop as cursor moves.
  EXPECT_EQ(s.settings.cursorX, 40) << c.what;
  EXPECT_EQ(s.settings.cursorY, 75) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    MenuBox, MenuKeysTest,
    testing::Values(
        MenuCase{"EnterTakesItemOne", "{Enter}5{Enter}", 5, 0, -1, 0, -1},
        MenuCase{"UpOnItemOneWrapsToTheLast", "{Up}{Enter}3{Enter}", -1, 0, -1, 0, 3},
        MenuCase{"DownOnTheLastWrapsToOne", "{Up}{Down}{Enter}5{Enter}", 5, 0, -1, 0, -1},
        MenuCase{"SixDownsComeBackToOne", "{Down}{Down}{Down}{Down}{Down}{Down}{Enter}5{Enter}", 5,
                 0, -1, 0, -1},
        MenuCase{"UpUpIsItemFive", "{Up}{Up}{Enter}2{Enter}65{Enter}", -1, 0, 2, 65, -1},
        // "4" only moves the highlight: the Down after it still belongs to the menu.
        MenuCase{"DigitMovesWithoutConfirming", "4{Down}{Enter}2{Enter}65{Enter}", -1, 0, 2, 65,
                 -1},
        MenuCase{"DigitSix", "6{Enter}9{Enter}", -1, 0, -1, 0, 9},
        MenuCase{"DigitTwo", "2{Enter}", -1, 1, -1, 0, -1},
        MenuCase{"SevenIsAboveTheCount", "7{Enter}5{Enter}", 5, 0, -1, 0, -1},
        MenuCase{"ZeroIsBelowOne", "0{Enter}5{Enter}", 5, 0, -1, 0, -1},
        MenuCase{"DigitsAboveTheCountKeepTheHighlight", "{Down}9{Enter}", -1, 1, -1, 0, -1},
        MenuCase{"OtherKeysLeaveTheBoxOpen",
                 "{F1}{Alt-H}{Alt-F1}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}{Tab}"
                 "a \x01\x1a\xc8\xff{Enter}5{Enter}",
                 5, 0, -1, 0, -1},
        MenuCase{"EscChoosesNothing", "{Down}{Down}{Esc}", -1, 0, -1, 0, -1},
        MenuCase{"EscAtOnce", "{Esc}", -1, 0, -1, 0, -1}),
    [](const testing::TestParamInfo<MenuCase>& info) { return info.param.what; });

// Rows of the highlight bar are inverted over the black box: white at x 5 and at the
// bar's last column, 8 * width - 5.
bool Highlighted(const std::vector<uint8_t>& shot, int textRow, int width) {
  const int top = 8 * (textRow - 1);
  for (int y = top; y < top + 8; ++y) {
    if (At(shot, 5, y) != 15 || At(shot, 8 * width - 5, y) != 15) return false;
    if (At(shot, 4, y) != 0 || At(shot, 8 * width - 4, y) != 0) return false;
  }
  return true;
}

TEST(MenuBox, DrawsTheBoxAndHighlightsTheTitleAndTheSelection) {
  TempDir dir;
  auto run = RunKeys(std::string(kPastTitle) + "e{shot open}4{shot four}{Up}{shot three}{Esc}",
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  const int width = 25;
  for (const auto& [name, selected] : {std::pair{"open", 1}, {"four", 4}, {"three", 3}}) {
    auto shot = ReadShot(dir.path() / (std::string(name) + ".png"));
    ASSERT_EQ(shot.size(), static_cast<size_t>(kW * platform::kHeight)) << name;
    EXPECT_TRUE(Highlighted(shot, 2, width)) << name << ": the title row";
    for (int item = 1; item <= 6; ++item) {
      EXPECT_EQ(Highlighted(shot, item + 3, width), item == selected) << name << ", item " << item;
    }
  }

  auto shot = ReadShot(dir.path() / "open.png");
  // Frames, rules and the black background, over the white Canvas at x 150.
  EXPECT_EQ(At(shot, 150, 4), 15);  // outer frame, top
  EXPECT_EQ(At(shot, 150, 5), 0);
  EXPECT_EQ(At(shot, 150, 6), 15);   // inner frame, top
  EXPECT_EQ(At(shot, 150, 18), 15);  // the two rules under the title
  EXPECT_EQ(At(shot, 150, 19), 0);
  EXPECT_EQ(At(shot, 150, 20), 15);
  EXPECT_EQ(At(shot, 150, 76), 15);  // inner frame, bottom: 8 * 6 + 28
  EXPECT_EQ(At(shot, 150, 77), 0);
  EXPECT_EQ(At(shot, 150, 78), 15);  // outer frame, bottom: 8 * 6 + 30
  EXPECT_EQ(At(shot, 150, 79), 0);   // background down to 8 * 6 + 32
  EXPECT_EQ(At(shot, 150, 80), 0);
  EXPECT_EQ(At(shot, 150, 81), 15);  // the Canvas again
  EXPECT_EQ(At(shot, 0, 50), 15);
  EXPECT_EQ(At(shot, 1, 50), 0);
  EXPECT_EQ(At(shot, 2, 50), 15);
  EXPECT_EQ(At(shot, 198, 50), 15);  // inner frame, right: 8 * 25 - 2
  EXPECT_EQ(At(shot, 199, 50), 0);
  EXPECT_EQ(At(shot, 200, 50), 15);  // outer frame, right
  // Item text from column 3: "Stipple a color" starts with a lit pixel somewhere in
  // its first cell, and column 2 of the item rows holds nothing but the bar.
  int lit = 0;
  for (int y = 56; y < 64; ++y) {  // item 4, not highlighted
    for (int x = 16; x < 24; ++x) lit += At(shot, x, y) != 0;
    for (int x = 8; x < 16; ++x) EXPECT_EQ(At(shot, x, y), 0);
  }
  EXPECT_GT(lit, 0);
}

TEST(MenuBox, NarrowMenuBarSpansItsWidth) {
  TempDir dir;
  auto run = RunKeys(std::string(kPastTitle) + "c{Down}{shot hite}{Esc}", dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  auto shot = ReadShot(dir.path() / "hite.png");
  ASSERT_FALSE(shot.empty());
  EXPECT_TRUE(Highlighted(shot, 2, 22));
  EXPECT_FALSE(Highlighted(shot, 4, 22));
  EXPECT_TRUE(Highlighted(shot, 5, 22));
  EXPECT_FALSE(Highlighted(shot, 6, 22));
  EXPECT_EQ(At(shot, 174, 40), 15);  // inner frame at 8 * 22 - 2
  EXPECT_EQ(At(shot, 175, 40), 0);
  EXPECT_EQ(At(shot, 176, 40), 15);  // outer frame at 8 * 22
  EXPECT_EQ(At(shot, 150, 56), 0);   // background down to 8 * 3 + 32
  EXPECT_EQ(At(shot, 150, 57), 15);  // the Canvas below
}

// A wide menu over a painted Canvas, left with Esc, puts back every pixel it covered.
TEST(MenuBox, EscRestoresTheScreenUnderTheBox) {
  TempDir dir;
  const std::string paint =
      "c{Down}{Enter}20{Enter}c{Down}{Down}{Enter}20{Enter}j{Up}{Enter}10{Enter}"
      "{Up}{Up}{Up}{Up}{Up}{Up}{Up}+{Left}++{Left}+++{Right}{Right}{Right}++++{Down}"
      "+++++{Right}{Up}{Left}{Left}{Left}{Left}";
  auto run = RunKeys(std::string(kPastTitle) + paint + "{shot before}e{Down}{Down}{Down}{Esc}" +
                         "{shot after}e{Esc}{shot again}",
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  auto before = ReadShot(dir.path() / "before.png");
  ASSERT_EQ(before.size(), static_cast<size_t>(kW * platform::kHeight));
  // The Canvas under the box really is painted.
  int painted = 0;
  for (int y = 10; y <= 96; ++y) {
    for (int x = 120; x <= 198; ++x) painted += At(before, x, y) != 15;
  }
  ASSERT_GT(painted, 1000);
  for (const char* name : {"after.png", "again.png"}) {
    auto after = ReadShot(dir.path() / name);
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (int y = 0; y < 192; ++y) {  // all but the clock row
      for (int x = 0; x < kW; ++x) differing += At(before, x, y) != At(after, x, y);
    }
    EXPECT_EQ(differing, 0) << name;
  }
  const core::State& s = *run.state;
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(s.document.StippleFlags[c], 0);
    EXPECT_EQ(s.document.ColorSymbolMap[c], 1);
    EXPECT_EQ(s.document.RandColorOff[c], 0);
  }
}

}  // namespace
