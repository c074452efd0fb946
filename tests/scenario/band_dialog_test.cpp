// The band dialog of the conversion: its texts, the limits of the top row and the
// height, the marks it draws over the Canvas, and its two ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "frontend/headless/run.h"
#include "platform/fonts.h"
#include "platform/machine.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
using platform::GraphicsPage;

constexpr int kCanvasW = 79;
constexpr int kCanvasH = 151;

// ---- the run's surroundings ------------------------------------------------------

using testing_support::TempDir;

frontend::headless::Run RunIn(const fs::path& dir, const std::string& keys) {
  return frontend::headless::RunScript(testing_support::kPastTitle + keys,
                                       testing_support::Options(dir));
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> FileNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// ---- reading the screen ------------------------------------------------------------

// The character in a text cell of a graphics page, read back through the 8 x 8
// font in either colour assignment; '?' when nothing matches.
char CellChar(const GraphicsPage& page, int row, int col) {
  std::set<int> colours;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) colours.insert(page[((row - 1) * 8 + y) * 320 + (col - 1) * 8 + x]);
  }
  if (colours.size() == 1) return ' ';
  if (colours.size() > 2) return '?';
  int a = *colours.begin(), b = *colours.rbegin();
  auto matches = [&](int code, int fg) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        bool on = platform::fonts::kFont8x8[code][y] & (0x80 >> x);
        bool isFg = page[((row - 1) * 8 + y) * 320 + (col - 1) * 8 + x] == fg;
        if (on != isFg) return false;
      }
    }
    return true;
  };
  for (int code = 33; code < 127; ++code) {
    if (matches(code, a) || matches(code, b)) return static_cast<char>(code);
  }
  return '?';
}

std::string RowText(const GraphicsPage& page, int row) {
  std::string text;
  for (int col = 1; col <= 40; ++col) text += CellChar(page, row, col);
  return text;
}

std::set<int> ColoursOfCells(const GraphicsPage& page, int row, int firstCol, int lastCol) {
  std::set<int> colours;
  for (int y = (row - 1) * 8; y < row * 8; ++y) {
    for (int x = (firstCol - 1) * 8; x < lastCol * 8; ++x) colours.insert(page[y * 320 + x]);
  }
  return colours;
}

// ---- the Canvas ---------------------------------------------------------------------

using Picture = std::array<uint8_t, kCanvasW * kCanvasH>;

Picture CanvasOf(const GraphicsPage& page) {
  Picture p{};
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) p[y * kCanvasW + x] = page[(y + 10) * 320 + x + 120];
  }
  return p;
}

int Differences(const Picture& a, const Picture& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// Moves the 1 x 1 cursor with its keys and keeps the picture they paint: the
// cursor leaves its colour wherever it goes, starting black at (40, 75).
class Painter {
 public:
  Painter() {
    picture_.fill(15);
    Paint();
  }
  Painter& Move(int dx, int dy, int times) {
    for (int i = 0; i < times; ++i) {
      keys_ += dx > 0 ? "{Right}" : dx < 0 ? "{Left}" : dy > 0 ? "{Down}" : "{Up}";
      x_ = std::clamp(x_ + dx, 0, kCanvasW - 1);
      y_ = std::clamp(y_ + dy, 0, kCanvasH - 1);
      Paint();
    }
    return *this;
  }
  // Keys of a command that leaves the cursor and the picture as they were.
  Painter& Type(const std::string& keys) {
    keys_ += keys;
    return *this;
  }
  Painter& NextColour(int times = 1) {
    for (int i = 0; i < times; ++i) {
      keys_ += "+";
      colour_ = colour_ == 15 ? 0 : colour_ + 1;
      Paint();
    }
    return *this;
  }
  const std::string& keys() const { return keys_; }
  const Picture& picture() const { return picture_; }
  // What the page shows when the script runs out in the main loop: the cursor
  // is in the white phase of its blink.
  Picture Shown() const {
    Picture p = picture_;
    p[y_ * kCanvasW + x_] = 15;
    return p;
  }
  int x() const { return x_; }
  int y() const { return y_; }

 private:
  void Paint() { picture_[y_ * kCanvasW + x_] = static_cast<uint8_t>(colour_); }
  int x_ = 40, y_ = 75, colour_ = 0;
  Picture picture_{};
  std::string keys_;
};

std::string Repeat(const std::string& key, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += key;
  return out;
}

const std::string kEsc = "\x1b";
const std::string kLineEnd = kEsc + "[0m\r\n";
const std::string kWhiteLine = kEsc + "[1;37m" + std::string(77, '\xDB') + kLineEnd;

// The keys to the first stage of the dialog for the output file BAND.ANS.
const std::string kToStage1 = "p4{Enter}BAND{Enter}";

bool IsClockText(const std::string& t) {
  return t.size() == 10 && std::isdigit(static_cast<unsigned char>(t[0])) && t[2] == ':' &&
         t[5] == ':' && (t.substr(8) == "am" || t.substr(8) == "pm");
}

// The script runs out while a stage waits for a key: the page shows that stage.
TEST(BandDialog, StagesShowTheirTexts) {
  TempDir dir;
  auto top = RunIn(dir.path(), kToStage1);
  ASSERT_TRUE(top.scriptUsedUp) << top.endMessage << top.screenText;
  const GraphicsPage& first = top.machine->graphicsPage(0);
  EXPECT_EQ(top.machine->shownPage(), 0);
  EXPECT_EQ(RowText(first, 22).substr(0, 30), "Pozishun yer cursor on tha top");
  EXPECT_EQ(RowText(first, 23).substr(0, 29), "uv yer what you Want fer yer ");
  EXPECT_EQ(RowText(first, 24).substr(0, 24), "ANSI.  Then press Enter ");
  std::string row25 = RowText(first, 25);
  EXPECT_EQ(row25.substr(0, 29), "Press Esc to ferget it.      ");
  EXPECT_TRUE(IsClockText(row25.substr(29, 10))) << row25;
  EXPECT_EQ(ColoursOfCells(first, 25, 1, 39), (std::set<int>{0, 12}));

  auto height = RunIn(dir.path(), kToStage1 + "{Enter}");
  ASSERT_TRUE(height.scriptUsedUp) << height.endMessage << height.screenText;
  const GraphicsPage& second = height.machine->graphicsPage(0);
  EXPECT_EQ(RowText(second, 22).substr(0, 32), "Now Select how tall yer screen  ");
  EXPECT_EQ(RowText(second, 23).substr(0, 32), "will be with Up and Down cursor ");
  EXPECT_EQ(RowText(second, 24).substr(0, 32), "keyz and press enter.           ");
  row25 = RowText(second, 25);
  EXPECT_EQ(row25.substr(0, 29), "Press Esc to ferget it       ");
  EXPECT_TRUE(IsClockText(row25.substr(29, 10))) << row25;
  // Height 150 from top 0: 150 / 2 + 2 lines shown.
  EXPECT_EQ(RowText(second, 20).substr(0, 10), " 77 Linez ");
  EXPECT_EQ(ColoursOfCells(second, 20, 1, 9), (std::set<int>{0, 15}));
  EXPECT_TRUE(FileNames(dir.path()).empty());
}

// The line count of the second stage shows the height, and the height starts at
// its most, 150 - top: so the count right after Enter in the first stage also
// tells the top.
TEST(BandDialog, TopAndHeightStayWithinTheirLimits) {
  struct Case {
    const char* name;
    std::string topKeys;
    std::string heightKeys;
    const char* count;  // what row 20 starts with
  };
  const std::string down = "{Down}", up = "{Up}";
  const Case cases[] = {
      {"top 0, whole height", "", "", " 77 Linez"},
      {"Up at the top stays at 0", Repeat(up, 3), "", " 77 Linez"},
      {"Down 69 times: top 138", Repeat(down, 69), "", " 8 Linez"},
      {"Down from 138 gives 139", Repeat(down, 70), "", " 7.5 Linez"},
      {"Down from 139 stays at 139", Repeat(down, 75), "", " 7.5 Linez"},
      {"PgDn and End move down, PgUp and Home up",
       Repeat("{PgDn}", 30) + Repeat("{End}", 30) + Repeat("{PgUp}", 5) + Repeat("{Home}", 5), "",
       " 27 Linez"},
      {"Up from 139 keeps the top odd: 1", Repeat(down, 70) + Repeat(up, 69), "", " 76.5 Linez"},
      {"Up from 1 gives 0", Repeat(down, 70) + Repeat(up, 70), "", " 77 Linez"},
      {"Up shortens by 2", "", Repeat(up, 3), " 74 Linez"},
      {"even heights end at 10", "", Repeat(up, 80), " 7 Linez"},
      {"odd heights end at 9", Repeat(down, 70) + Repeat(up, 69), Repeat(up, 80), " 6.5 Linez"},
      {"Down never passes 150 - top", "", Repeat(up, 2) + Repeat(down, 5), " 77 Linez"},
      {"Down at 139 keeps the height 11", Repeat(down, 70), Repeat(down, 3), " 7.5 Linez"},
      {"only Up and Down change the height", "", "{PgUp}{Home}{PgDn}{End}x", " 77 Linez"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto run = RunIn(dir.path(), kToStage1 + c.topKeys + "{Enter}" + c.heightKeys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    std::string count = c.count;
    EXPECT_EQ(RowText(run.machine->graphicsPage(0), 20).substr(0, count.size()), count);
  }
}

// Enter in the second stage converts the chosen band: floor(height / 2) + 1 lines
// from the top row on, then the tag line. The Canvas here is white in both bands,
// so every picture line is the white line, and the line count gives the band.
TEST(BandDialog, EnterConvertsTheChosenBand) {
  struct Case {
    const char* name;
    std::string keys;
    int lines;
  };
  const std::string down = "{Down}", up = "{Up}";
  const Case cases[] = {
      {"top 139, height 11", Repeat(down, 70) + "{Enter}{Enter}", 6},
      {"top 1, height 9",
       Repeat(down, 70) + Repeat(up, 69) + "{Enter}" + Repeat(up, 80) + "{Enter}", 5},
      {"top 0, height 10", "{Enter}" + Repeat(up, 80) + "{Enter}", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto run = RunIn(dir.path(), kToStage1 + c.keys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    std::string file = ReadBytes(dir.path() / "BAND.ANS");
    std::string picture = Repeat(kWhiteLine, c.lines);
    ASSERT_GT(file.size(), picture.size());
    EXPECT_EQ(file.substr(0, picture.size()), picture);
    std::string tail = file.substr(picture.size());
    EXPECT_EQ(tail.find(kLineEnd), tail.size() - kLineEnd.size()) << "one tag line follows";
    // The line count is gone and the prompt area cleared.
    const GraphicsPage& page = run.machine->graphicsPage(0);
    EXPECT_EQ(RowText(page, 20).substr(0, 14), std::string(14, ' '));
    for (int row = 22; row <= 24; ++row) EXPECT_EQ(RowText(page, row), std::string(40, ' '));
  }
}

// The marks are drawn over the Canvas in a random colour 1..15 and never become
// part of it. A black outline painted exactly where the second stage's box lies
// shows the box whatever its colour: every pixel of it changes.
TEST(BandDialog, MarksFollowTheBandAndLeaveNoTrace) {
  Painter p;
  // Outline (0,76)-(78,150) in black, drawn with the cursor.
  p.Move(0, 1, 1).Move(-1, 0, 40).Move(0, 1, 74).Move(1, 0, 78).Move(0, -1, 74).Move(-1, 0, 37);
  const Picture painted = p.picture();
  auto onOutline = [](int x, int y, int bottom) {
    return y >= 76 && y <= bottom && (y == 76 || y == bottom || x == 0 || x == 78);
  };
  struct Case {
    const char* name;
    std::string keys;
    int bottom;  // of the mark; -1: only the line at row 76
  };
  const Case cases[] = {
      {"top line", Repeat("{Down}", 38), -1},
      {"whole height", Repeat("{Down}", 38) + "{Enter}", 150},
      {"4 rows shorter", Repeat("{Down}", 38) + "{Enter}{Up}{Up}", 146},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto run = RunIn(dir.path(), p.keys() + kToStage1 + c.keys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    Picture shown = CanvasOf(run.machine->graphicsPage(0));
    int colour = shown[76 * kCanvasW];
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 15);
    int wrong = 0;
    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < kCanvasW; ++x) {
        bool mark = c.bottom < 0 ? y == 76 : onOutline(x, y, c.bottom);
        int want = mark ? colour : painted[y * kCanvasW + x];
        wrong += shown[y * kCanvasW + x] != want;
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  // Leaving with Esc puts the picture back as it was.
  TempDir dir;
  auto run = RunIn(dir.path(), p.keys() + kToStage1 + Repeat("{Down}", 38) + "{Enter}{Up}{Esc}");
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
  EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), p.Shown()), 0);
}

TEST(BandDialog, EscInEitherStageWritesNothingAndClearsThePrompts) {
  struct Case {
    const char* name;
    std::string keys;
  };
  const Case cases[] = {
      {"stage 1", Repeat("{Down}", 5) + "{Esc}"},
      {"stage 2", "{Enter}{Esc}"},
      {"stage 2 after odd top", Repeat("{Down}", 70) + Repeat("{Up}", 69) + "{Enter}{Up}{Esc}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Painter p;
    p.Move(1, 0, 5).Type(kToStage1 + c.keys);
    auto run = RunIn(dir.path(), p.keys());
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_TRUE(FileNames(dir.path()).empty());
    const GraphicsPage& page = run.machine->graphicsPage(0);
    EXPECT_EQ(run.machine->shownPage(), 0);
    // (0,163)-(319,191) is cleared; the status row 21 from column 28 is written
    // again by the main loop afterwards.
    int lit = 0;
    for (int y = 163; y <= 191; ++y) {
      for (int x = 0; x < 320; ++x) lit += page[y * 320 + x] != 0 && !(y < 168 && x >= 216);
    }
    EXPECT_EQ(lit, 0);
    // No line count is left on row 20 (11 blanks cover the longest, " 76.5 Linez");
    // from column 15 on the row runs over the frame and the Canvas.
    EXPECT_EQ(RowText(page, 20).substr(0, 14), std::string(14, ' '));
    EXPECT_EQ(Differences(CanvasOf(page), p.Shown()), 0);
  }
}

}  // namespace
