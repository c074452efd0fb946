// The numeric entry field on the graphics screen (mode 7), reached through the
// commands that ask numbers: C, J, L and E.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/dialog_scenario.h"

namespace {

using namespace testing_support;

// E, item 5: colour 1, then the character code is the field under test
// ("Ascii Code:", 32-254, default 219, three digits).
const std::string kAsciiCode = "e{Down}{Down}{Down}{Down}{Enter}1{Enter}";

struct FieldCase {
  const char* what;
  std::string keys;
  std::function<float(const core::State&)> read;
  float want;
};

float SymbolOfOne(const core::State& s) {
  return s.document.ColorSymbolMap[1];
}
float CursorX(const core::State& s) {
  return s.settings.cursorX;
}
float CursorY(const core::State& s) {
  return s.settings.cursorY;
}
float Height(const core::State& s) {
  return s.settings.cursorHeight;
}
float JumpX(const core::State& s) {
  return s.settings.jumpX;
}

TEST(NumberFieldOnTheGraphicsScreen, KeyRules) {
  const std::string newX = "l{Down}{Down}{Enter}";
  const FieldCase cases[] = {
      {"Enter at once gives the default", newX + "{Enter}", CursorX, 40},
      {"... the code's default", kAsciiCode + "{Enter}", SymbolOfOne, 219},
      {"above max is clamped to max", "c{Down}{Enter}99{Enter}", Height, 50},
      {"below min is clamped to min", "j{Enter}0{Enter}", JumpX, 1},
      {"below the lowest code", kAsciiCode + "7{Enter}", SymbolOfOne, 32},
      {"a minus after a digit is ignored", kAsciiCode + "6-5{Enter}", SymbolOfOne, 65},
      {"a negative below min 0 gives 0", newX + "-5{Enter}", CursorX, 0},
      {"a lone minus reads as 0", newX + "-{Enter}", CursorX, 0},
      {"the point is ignored for whole numbers", kAsciiCode + "6.5{Enter}", SymbolOfOne, 65},
      {"only three digits are taken", kAsciiCode + "2345{Enter}", SymbolOfOne, 234},
      {"with the digits used up signs and points are ignored", kAsciiCode + "234-+.{Enter}",
       SymbolOfOne, 234},
      {"Backspace frees a digit", kAsciiCode + "25{Backspace}45{Enter}", SymbolOfOne, 245},
      {"Backspace over everything gives the default",
       kAsciiCode + "12{Backspace}{Backspace}{Enter}", SymbolOfOne, 219},
      {"Backspace at the start", kAsciiCode + "{Backspace}{Backspace}40{Enter}", SymbolOfOne, 40},
      {"three digits of a coordinate", "l{Down}{Down}{Down}{Enter}140{Enter}", CursorY, 140},
  };
  for (const FieldCase& c : cases) {
    TempDir dir;
    auto run = RunKeys(std::string(kPastTitle) + c.keys, dir.path());
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    EXPECT_FLOAT_EQ(c.read(*run.state), c.want) << c.what;
  }
}

TEST(NumberFieldOnTheGraphicsScreen, ShowsThePromptAndTheEntryAndErasesThemAfter) {
  TempDir dir;
  auto run = RunKeys(std::string(kPastTitle) + kAsciiCode + "{shot empty}1{shot one}2{shot two}" +
                         "{Backspace}{shot back}5{Enter}",
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->document.ColorSymbolMap[1], 32);  // 15, clamped
  const std::string prompt = "Ascii Code:(32-254[219])> ";
  ExpectRow24Shots(dir.path(), {{"empty", prompt},
                                {"one", prompt + " 1"},
                                {"two", prompt + " 12"},
                                {"back", prompt + " 1"}});
  // Rows 22 to 24 are cleared when the field ends.
  const auto& page = run.machine->graphicsPage(0);
  int lit = 0;
  for (int y = 169; y <= 190; ++y) {
    for (int x = 0; x < kW; ++x) lit += page[y * kW + x] != 0;
  }
  EXPECT_EQ(lit, 0);
}

TEST(NumberFieldOnTheGraphicsScreen, KeepsTheClockGoing) {
  TempDir dir;
  auto run = RunKeys(std::string(kPastTitle) + "j{Enter}{shot first}{wait 3}{shot later}5{Enter}",
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->settings.jumpX, 5);
  auto first = ReadShot(dir.path() / "first.png");
  auto later = ReadShot(dir.path() / "later.png");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(later.empty());
  // The clock row is red and shows a later time after the wait.
  int red = 0, changed = 0;
  for (int i = 192 * kW; i < 200 * kW; ++i) {
    red += later[i] == 12;
    changed += first[i] != later[i];
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(changed, 0);
}

// Keys the field does not take leave the entry alone. The clock row, printed up to
// column 39, leaves the text cursor at column 40, so an ignored key that comes right
// after the clock was drawn ends the entry as if the row were full.
TEST(NumberFieldOnTheGraphicsScreen, IgnoredKeys) {
  struct Case {
    const char* what;
    std::string keys;
    float jumpX;
  };
  const Case cases[] = {
      {"between digits", "j{Enter}4{F1}{Alt-H}{Alt-F1}{Up}{Esc}\x01\xc8 a2{Enter}", 42},
      {"first, right after the clock was drawn", "j{Enter}{F1}5{Enter}", 5},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto run = RunKeys(std::string(kPastTitle) + c.keys, dir.path());
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    EXPECT_EQ(run.state->settings.jumpX, c.jumpX) << c.what;
  }
}

// After 300 clock changes without a key the screen saver takes over; the key that
// ends it is used up, and the field goes on.
TEST(NumberFieldOnTheGraphicsScreen, StartsTheScreenSaver) {
  TempDir dir;
  auto run = RunKeys(std::string(kPastTitle) + "j{Enter}{wait 305}x5{Enter}", dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->settings.jumpX, 5);
}

}  // namespace
