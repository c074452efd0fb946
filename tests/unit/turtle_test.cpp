// DrawTurtle: moves, prefixes, colour, scale and angle, and where the pen goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "support/graphics_fixture.h"

namespace {

using platform::kHeight;
using platform::kWidth;
using Pixel = std::pair<int, int>;

// Runs DrawTurtle command strings on a graphics page and checks which pixels are lit and where the
// pen ends. Most tests put the pen down with Start, send a string, and compare Lit() with sets
// built by Segment. PenPixel comes after that comparison because it draws a mark and changes the
// colour. Pen place, colour, scale and angle last from string to string, so several tests look for
// the effect of one string in the next.
constexpr int kMarker = 13;  // the colour PenPixel draws with; no test draws in it otherwise

class TurtleTest : public testing_support::GraphicsFixture {
 protected:
  // Puts the pen on (x, y) in white without leaving a mark.
  void Start(int x, int y) {
    // SetPixel gives the turtle both its place and its colour, so white has to be chosen after it;
    // colour 0 keeps the page blank.
    m.SetPixel(x, y, 0);
    m.DrawTurtle("c15");
  }
  // Where the pen stands: marks it with a move of no length and reads the mark back.
  Pixel PenPixel() {
    m.DrawTurtle("c13u0");
    std::vector<Pixel> marks;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (At(x, y) == kMarker) marks.push_back({x, y});
      }
    }
    // An earlier mark still on the page would be counted too, so a test clears the page before it
    // asks for the pen again.
    EXPECT_EQ(marks.size(), 1u);
    return marks.empty() ? Pixel{-1, -1} : marks[0];
  }
};

// Includes both ends: n steps give n + 1 pixels, and n = 0 gives the single pixel that a move of
// no length draws.
std::set<Pixel> Segment(Pixel from, int dx, int dy, int n) {
  std::set<Pixel> s;
  for (int k = 0; k <= n; ++k) s.insert({from.first + k * dx, from.second + k * dy});
  return s;
}

TEST_F(TurtleTest, BlankMoveGoesFiveRightWithoutDrawing) {
  Start(50, 50);
  m.DrawTurtle("BR5");
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(PenPixel(), Pixel(55, 50));
}

TEST_F(TurtleTest, EachDirectionDrawsFromThePen) {
  struct Case {
    const char* commands;
    int dx, dy, n;
  } cases[] = {
      {"U", 0, -1, 1}, {"D2", 0, 1, 2},  {"L4", -1, 0, 4},  {"R3", 1, 0, 3}, {"E2", 1, -1, 2},
      {"F3", 1, 1, 3}, {"G2", -1, 1, 2}, {"H5", -1, -1, 5}, {"u0", 0, 0, 0}, {"R-2", -1, 0, 2},
  };
  for (const Case& c : cases) {
    Clear();
    Start(100, 100);
    m.DrawTurtle(c.commands);
    EXPECT_EQ(Lit(), Segment({100, 100}, c.dx, c.dy, c.n)) << c.commands;
    EXPECT_EQ(PenPixel(), Pixel(100 + c.dx * c.n, 100 + c.dy * c.n)) << c.commands;
  }
}

TEST_F(TurtleTest, ScaleSetsPixelsPerFourUnits) {
  struct Case {
    const char* commands;
    int moved;
  } cases[] = {
      {"S8R3", 6}, {"S4R3", 3}, {"S1R3", 0}, {"S6R3", 4}, {"S255R1", 63}, {"S3R-5", -3},
  };
  // A move covers count * scale / 4 pixels, cut toward zero: S6R3 is 4.5 and moves 4, S3R-5 is
  // -3.75 and moves -3.
  for (const Case& c : cases) {
    Clear();
    Start(100, 100);
    m.DrawTurtle(c.commands);
    EXPECT_EQ(PenPixel(), Pixel(100 + c.moved, 100)) << c.commands;
  }
  // The scale stays for the next string.
  Clear();
  m.DrawTurtle("s8");
  Start(100, 100);
  m.DrawTurtle("r1");
  EXPECT_EQ(PenPixel(), Pixel(102, 100));
}

TEST_F(TurtleTest, CrossOfFourArmsComesBackToTheCentre) {
  Start(50, 50);
  // Each n sends the pen back to the centre after its arm; without it, d12 would start at (50, 38)
  // and only retrace the first arm.
  m.DrawTurtle("nu12nd12nr12nl12");
  std::set<Pixel> want;
  for (int k = -12; k <= 12; ++k) want.insert({50 + k, 50}), want.insert({50, 50 + k});
  EXPECT_EQ(Lit(), want);
  EXPECT_EQ(PenPixel(), Pixel(50, 50));
}

// In "BRR" the B is spent on the first R, so the pen moves unseen to column 101 and the second R
// draws 101 to 102. N and B combine in either order, leaving no mark and the pen in place.
TEST_F(TurtleTest, PrefixesApplyToTheNextMoveOnly) {
  struct Case {
    const char* commands;
    std::set<Pixel> drawn;
    Pixel pen;
  } cases[] = {
      {"NR5D3",
       [] {
         auto s = Segment({100, 100}, 1, 0, 5);
         s.merge(Segment({100, 100}, 0, 1, 3));
         return s;
       }(),
       {100, 103}},
      {"BNR5", {}, {100, 100}},
      {"NBR5", {}, {100, 100}},
      {"BRR", Segment({101, 100}, 1, 0, 1), {102, 100}},
      {"BR3BD3R", Segment({103, 103}, 1, 0, 1), {104, 103}},
      {"NE4NF4",
       [] {
         auto s = Segment({100, 100}, 1, -1, 4);
         s.merge(Segment({100, 100}, 1, 1, 4));
         return s;
       }(),
       {100, 100}},
  };
  for (const Case& c : cases) {
    Clear();
    Start(100, 100);
    m.DrawTurtle(c.commands);
    EXPECT_EQ(Lit(), c.drawn) << c.commands;
    EXPECT_EQ(PenPixel(), c.pen) << c.commands;
  }
}

TEST_F(TurtleTest, TurnedMovesGoCounterClockwiseAndKeepThePixelAspect) {
  struct Case {
    const char* commands;
    std::set<Pixel> drawn;
  } cases[] = {
      // Right, turned a quarter up: 12 pixels across are 10 pixels tall.
      {"TA90R12", Segment({100, 100}, 0, -1, 10)},
      {"TA-90R12", Segment({100, 100}, 0, 1, 10)},
      {"TA270R12", Segment({100, 100}, 0, 1, 10)},
      {"TA180R12", Segment({100, 100}, -1, 0, 12)},
      // Up, turned a quarter to the left: 12 pixels tall are 14.4 across.
      {"TA90U12", Segment({100, 100}, -1, 0, 14)},
      {"TA360R5", Segment({100, 100}, 1, 0, 5)},
      {"TA90TA0R3", Segment({100, 100}, 1, 0, 3)},
  };
  for (const Case& c : cases) {
    Clear();
    Start(100, 100);
    m.DrawTurtle(c.commands);
    EXPECT_EQ(Lit(), c.drawn) << c.commands;
    m.DrawTurtle("ta0");
  }
  // The angle stays for the next string.
  Clear();
  m.DrawTurtle("ta90");
  Start(100, 100);
  m.DrawTurtle("r12");
  EXPECT_EQ(Lit(), Segment({100, 100}, 0, -1, 10));
}

TEST_F(TurtleTest, FractionsOfTurnedMovesCarryOver) {
  Start(100, 100);
  m.DrawTurtle("ta45");
  // Each step is about 0.71 across and 0.59 up. Rounded one by one, a hundred of them would end at
  // (200, 0), so the fractions have to survive between strings.
  for (int i = 0; i < 100; ++i) m.DrawTurtle("br1");
  Pixel stepped = PenPixel();

  platform::NullHost otherHost;
  platform::Machine other(otherHost);
  other.SetScreenMode(platform::ScreenMode::Graphics);
  other.SetPixel(100, 100, 0);
  other.DrawTurtle("ta45 br100 c13 u0");
  Pixel once{-1, -1};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (other.graphicsPage(0)[y * kWidth + x] == kMarker) once = {x, y};
    }
  }
  // 100 * cos 45 across, 100 * sin 45 / 1.2 up.
  EXPECT_EQ(once, Pixel(171, 41));
  EXPECT_LE(std::abs(stepped.first - once.first), 1);
  EXPECT_LE(std::abs(stepped.second - once.second), 1);
}

TEST_F(TurtleTest, ColourComesFromSetPixelOrC) {
  m.SetPixel(10, 10, 6);
  m.DrawTurtle("r2");
  EXPECT_EQ(At(12, 10), 6);
  m.DrawTurtle("c5r2");
  EXPECT_EQ(At(14, 10), 5);
  m.DrawTurtle("r2");  // C lasts into the next string
  EXPECT_EQ(At(16, 10), 5);
  // C200 is accepted and drawn as 15, whereas C256 fails in the test of malformed strings.
  m.DrawTurtle("c200r2");
  EXPECT_EQ(At(18, 10), 15);
  // A fractional colour is rounded, not cut: 3.6 draws as 4.
  m.SetPixel(10, 20, 3.6);
  m.DrawTurtle("r2");
  EXPECT_EQ(At(12, 20), 4);
}

TEST_F(TurtleTest, LettersInEitherCaseAndBlanksBetween) {
  Start(60, 60);
  m.DrawTurtle("NU12ND12NR12NL12");
  std::set<Pixel> upper = Lit();
  Clear();
  Start(60, 60);
  m.DrawTurtle(" n u 1 2 nD12 Nr 12nl1 2 ");
  EXPECT_EQ(Lit(), upper);
  Clear();
  Start(60, 60);
  // Blanks may even split TA or a number. Six units at scale 8 are 12 pixels, which turned upright
  // become 10.
  m.DrawTurtle("  t a 90 s 8 r 6 ");
  EXPECT_EQ(Lit(), Segment({60, 60}, 0, -1, 10));
}

TEST_F(TurtleTest, MalformedStringsFailAndDrawNothing) {
  const char* cases[] = {"X",   "R5X",  "S0", "S256", "TA400",  "TA-361", "TA", "T5",  "C",
                         "C-1", "C256", "R-", "R.",   "U99999", "S",      "5",  "r5;", "S8R2Q"};
  // The whole string has to be checked before any of it takes effect: R5X draws no line, and S8R2Q
  // leaves the scale at 4, so the br1 afterwards moves one pixel and not two.
  for (const char* c : cases) {
    Clear();
    Start(100, 100);
    failures.clear();
    m.DrawTurtle(c);
    EXPECT_EQ(failures, std::vector<std::string>{"Illegal function call"}) << c;
    EXPECT_TRUE(Lit().empty()) << c;
    // Neither the pen nor the scale moved.
    EXPECT_EQ(PenPixel(), Pixel(100, 100)) << c;
    Clear();
    Start(100, 100);
    m.DrawTurtle("br1");
    EXPECT_EQ(PenPixel(), Pixel(101, 100)) << c;
  }
}

TEST_F(TurtleTest, PenContinuesFromStringToString) {
  // "y" of the stroke font ends four units right and one unit below where it began.
  const char* y = "BDF2U2D3GLBE4";
  Start(10, 10);
  m.DrawTurtle(y);
  std::set<Pixel> first = Lit();
  ASSERT_FALSE(first.empty());
  m.DrawTurtle(y);
  std::set<Pixel> both = Lit();
  std::set<Pixel> want = first;
  // Traced from (0, 0): BD goes to (0, 1), F2 to (2, 3), U2 to (2, 1), D3 to (2, 4), G to (1, 5),
  // L to (0, 5), and the unseen E4 to (4, 1), which is the shift added here.
  for (Pixel p : first) want.insert({p.first + 4, p.second + 1});
  EXPECT_EQ(both, want);

  // Plain moves join up, and SetPixel starts the next string afresh.
  Clear();
  Start(30, 30);
  m.DrawTurtle("r3");
  m.DrawTurtle("d2");
  auto corner = Segment({30, 30}, 1, 0, 3);
  corner.merge(Segment({33, 30}, 0, 1, 2));
  EXPECT_EQ(Lit(), corner);
  EXPECT_EQ(PenPixel(), Pixel(33, 32));
}

TEST_F(TurtleTest, DrawsInViewCoordinatesAndIsClipped) {
  m.SetViewport(100, 50, 150, 90);
  Start(10, 10);
  m.DrawTurtle("r100");
  // View (10, 10) is page (110, 60), and drawing stops at the view's right edge, column 150, 40
  // steps on.
  EXPECT_EQ(Lit(), Segment({110, 60}, 1, 0, 40));
  m.DrawTurtle("bl60 u0");  // the pen went on beyond the edge: 110 - 100 + 100 - 60 = 50
  EXPECT_EQ(At(150, 60), 15);
  // Column 150 was already white from r100, so another colour one pixel to the left shows where
  // the pen really is.
  m.DrawTurtle("bl1 c7 u0");
  EXPECT_EQ(At(149, 60), 7);
}

}  // namespace
