// The colour effects set with E, seen in the .ANS file that P writes afterwards:
// symbols and stipples change only the solid cells of their colour, and the items
// that undo them or only steer the random generator leave the file as it was.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/batch_cli.h"
#include "support/conversion_fixture.h"
#include "support/picture_scenario.h"

namespace {

using namespace testing_support;

const std::string kEsc = "\x1b";
constexpr int kBlueCells = 39;
constexpr int kWhiteCells = 77 - kBlueCells;

// The first ANSI line is solid blue, then solid white; everything else is black,
// the cursor's start included, so the blink paints nothing the file shows.
Picture TwoColourLine() {
  Picture p{};
  for (int row = 0; row <= 1; ++row) {
    for (int col = 0; col < 77; ++col) p[row * kCanvasW + col] = col < kBlueCells ? 1 : 15;
  }
  return p;
}

std::string Item(int n, const std::string& fields = "") {
  return "e" + std::to_string(n) + "{Enter}" + fields;
}

// The picture lines of a whole-Canvas conversion after `effects`.
std::vector<std::string> PictureLinesAfter(const std::string& effects) {
  TempDir dir;
  WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(TwoColourLine()));
  auto run =
      RunIn(dir.path(), "p2{Enter}PIC{Enter}" + effects + "p4{Enter}ART{Enter}{Enter}{Enter}");
  EXPECT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
  std::vector<std::string> lines = Conversion::Lines(ReadByteString(dir.path() / "ART.ANS"));
  EXPECT_GE(lines.size(), 76u);
  if (lines.size() > 76) lines.resize(76);
  return lines;
}

const std::string kNeutralFirstLine = kEsc + "[44;37m" + std::string(kBlueCells, ' ') + kEsc +
                                      "[1;37m" + std::string(kWhiteCells, '\xDB') + kEsc + "[0m";

TEST(EffectsInConversion, SymbolsChangeTheSolidCellsOfTheirColour) {
  const std::vector<std::string> neutral = PictureLinesAfter("");
  ASSERT_EQ(neutral.size(), 76u);
  ASSERT_EQ(neutral[0], kNeutralFirstLine);

  struct Case {
    const char* what;
    std::string effects;
    std::string firstLine;
  };
  const Case cases[] = {
      // A dark colour's symbol is black on the colour: a full block shows black.
      {"dark blue as 219", Item(5, "1{Enter}219{Enter}"),
       kEsc + "[44;30m" + std::string(kBlueCells, '\xDB') + kEsc + "[1;37m" +
           std::string(kWhiteCells, '\xDB') + kEsc + "[0m"},
      {"bright white as A", Item(5, "15{Enter}65{Enter}"),
       kEsc + "[44;37m" + std::string(kBlueCells, ' ') + kEsc + "[1;37m" +
           std::string(kWhiteCells, 'A') + kEsc + "[0m"},
      // For a bright colour 219 is what it is written as anyway.
      {"bright white as 219", Item(5, "15{Enter}219{Enter}"), kNeutralFirstLine},
      {"undone by Normalize a Color", Item(5, "1{Enter}66{Enter}") + Item(3, "1{Enter}"),
       kNeutralFirstLine},
      {"undone by Normalize All Colorz", Item(5, "1{Enter}66{Enter}") + Item(2) + Item(4),
       kNeutralFirstLine},
      {"Stipple a color with the default 0", Item(1, "{Enter}"), kNeutralFirstLine},
      {"the random generator's colours", Item(6, "1{Enter}") + Item(6, "15{Enter}"),
       kNeutralFirstLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> lines = PictureLinesAfter(c.effects);
    ASSERT_EQ(lines.size(), 76u);
    EXPECT_EQ(lines[0], c.firstLine);
    // The black lines have no effect of their own.
    for (size_t i = 1; i < lines.size(); ++i) ASSERT_EQ(lines[i], neutral[i]) << "line " << i + 1;
  }
}

// Stippled cells are shades: blanks or dark, medium and light shades in black on
// a dark colour, full blocks or shades in a bright one. A symbol set for a
// stippled colour gives way to the shades.
TEST(EffectsInConversion, StippledColoursAreWrittenInShades) {
  struct Case {
    const char* what;
    std::string effects;
    std::string blueStart;  // the sequence before the blue cells
    bool blueStippled;      // else blanks
    bool whiteStippled;     // else full blocks
  };
  const Case cases[] = {
      {"blue", Item(1, "1{Enter}") + Item(5, "1{Enter}65{Enter}"), kEsc + "[44;30m", true, false},
      {"white", Item(1, "15{Enter}"), kEsc + "[44;37m", false, true},
      {"all colours", Item(2), kEsc + "[44;30m", true, true},
  };
  const std::set<char> darkShades = {' ', '\xB0', '\xB1', '\xB2'};
  const std::set<char> brightShades = {'\xDB', '\xB0', '\xB1', '\xB2'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> lines = PictureLinesAfter(c.effects);
    ASSERT_EQ(lines.size(), 76u);
    const std::string& line = lines[0];
    const std::string whiteStart = kEsc + "[1;37m";
    ASSERT_EQ(line.size(), c.blueStart.size() + 77 + whiteStart.size() + 4) << line;
    ASSERT_EQ(line.substr(0, c.blueStart.size()), c.blueStart);
    const std::string blue = line.substr(c.blueStart.size(), kBlueCells);
    ASSERT_EQ(line.substr(c.blueStart.size() + kBlueCells, whiteStart.size()), whiteStart);
    const std::string white =
        line.substr(c.blueStart.size() + kBlueCells + whiteStart.size(), kWhiteCells);
    EXPECT_EQ(line.substr(line.size() - 4), kEsc + "[0m");
    std::set<char> blueChars(blue.begin(), blue.end()), whiteChars(white.begin(), white.end());
    if (c.blueStippled) {
      for (char ch : blueChars) EXPECT_TRUE(darkShades.count(ch)) << int(uint8_t(ch));
      EXPECT_GT(blueChars.size(), 1u) << "a mixture of shades";
    } else {
      EXPECT_EQ(blue, std::string(kBlueCells, ' '));
    }
    if (c.whiteStippled) {
      for (char ch : whiteChars) EXPECT_TRUE(brightShades.count(ch)) << int(uint8_t(ch));
      EXPECT_GT(whiteChars.size(), 1u) << "a mixture of shades";
    } else {
      EXPECT_EQ(white, std::string(kWhiteCells, '\xDB'));
    }
  }
}

}  // namespace
