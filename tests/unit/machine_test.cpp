// The machine's core: text output and scrolling, the keyboard services, the clock
// and failure routing.
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "platform/fonts.h"

namespace {

using platform::Machine;
using platform::ScreenMode;

// A host that hands out queued keys one poll at a time, like the headless runner.
class KeyHost : public platform::Host {
 public:
  std::deque<std::string> keys;
  int presents = 0;
  void OnPoll(Machine& m) override {
    if (m.PendingKeys() == 0 && !keys.empty()) {
      m.PushKey(keys.front());
      keys.pop_front();
    }
  }
  void Present(const Machine&) override { ++presents; }
};

class MachineTest : public testing::Test {
 protected:
  KeyHost host;
  Machine m{host};

  std::string TextRow(int row) {
    std::string s;
    for (int c = 1; c <= platform::kTextCols; ++c) s += static_cast<char>(m.ReadScreenChar(row, c));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Whether text cell (row, col) of the graphics page shows glyph ch in colour fg.
  bool GridShows(int row, int col, uint8_t ch, int fg) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        bool on = platform::fonts::kFont8x8[ch][y] & (0x80 >> x);
        int got = m.graphicsPage(m.drawnPage())[((row - 1) * 8 + y) * 320 + (col - 1) * 8 + x];
        if (got != (on ? fg : 0)) return false;
      }
    }
    return true;
  }
};

TEST_F(MachineTest, PrintAtWritesGlyphsInTheTextColour) {
  m.SetScreenMode(ScreenMode::Graphics);
  m.SetTextColor(12);
  m.PrintAt(25, 39, "AB", false);
  EXPECT_TRUE(GridShows(25, 39, 'A', 12));
  EXPECT_TRUE(GridShows(25, 40, 'B', 12));
  // The cursor stands past the last column without wrapping or scrolling.
  EXPECT_EQ(m.TextCursorPos(), std::make_pair(25, 40));
  EXPECT_TRUE(GridShows(24, 1, ' ', 0));
}

TEST_F(MachineTest, AFullWidthLineWithLineEndTakesOneRow) {
  m.SetScreenMode(ScreenMode::Graphics);
  m.Locate(1, 1);
  m.Print(std::string(40, 'x'), true);
  m.Print("y", true);
  EXPECT_TRUE(GridShows(2, 1, 'y', 15));
  EXPECT_EQ(m.TextCursorPos(), std::make_pair(3, 1));
}

TEST_F(MachineTest, TextWindowScrollsOnlyItsRows) {
  m.SetScreenMode(ScreenMode::Text);
  m.PrintAt(1, 1, "title", false);
  m.PrintAt(24, 1, "below", false);
  m.SetTextWindow(22, 23);
  m.Print("one", true);
  m.Print("two", true);  // the line end on row 23 scrolls rows 22-23
  m.Print("three", false);
  EXPECT_EQ(TextRow(22), "two");
  EXPECT_EQ(TextRow(23), "three");
  EXPECT_EQ(TextRow(1), "title");
  EXPECT_EQ(TextRow(24), "below");
  // A wrap past the window's last column scrolls too.
  m.Print(std::string(80, 'w'), false);
  EXPECT_EQ(TextRow(22), "three" + std::string(75, 'w'));
  EXPECT_EQ(TextRow(23), std::string(5, 'w'));
  EXPECT_EQ(TextRow(24), "below");
  m.SetTextWindow(1, 25);
}

TEST_F(MachineTest, TextAttributesCarryBlinkAndBackground) {
  m.SetScreenMode(ScreenMode::Text);
  m.SetTextColor(20, 1);  // colour 4 blinking on blue
  m.PrintAt(3, 5, "Z", false);
  EXPECT_EQ(m.ReadScreenChar(3, 5), 'Z');
  EXPECT_EQ(m.ReadScreenAttr(3, 5), 0x80 | 0x10 | 4);
  m.SetScreenPages(1, 0);
  m.CopyTextPage(0, 1);
  EXPECT_EQ(m.ReadScreenChar(3, 5), 'Z');
  EXPECT_EQ(m.TextScreenAsUtf8(), std::string(2, '\n') + "    Z\n");
}

TEST_F(MachineTest, ReadLineEditsWithBackspace) {
  m.SetScreenMode(ScreenMode::Graphics);
  host.keys = {"p", "i", "x", "\b", "c", std::string("\0H", 2), "\r"};
  EXPECT_EQ(m.ReadLine("FileName:"), "pic");
  EXPECT_TRUE(GridShows(1, 10, 'p', 15));
  EXPECT_TRUE(GridShows(1, 12, 'c', 15));
  EXPECT_EQ(m.TextCursorPos(), std::make_pair(2, 1));
  host.keys = {"\b", "a", "\r"};
  EXPECT_EQ(m.ReadLine("Name", true), "a");
  EXPECT_TRUE(GridShows(2, 5, '?', 15));
  EXPECT_TRUE(GridShows(2, 7, 'a', 15));
}

TEST_F(MachineTest, WaitSecondsOrKeyEndsOnlyAtAKeyArrivingDuringTheWait) {
  host.keys = {"k"};
  m.WaitSecondsOrKey(5);
  EXPECT_LT(m.clock().micros(), 1'000'000);
  EXPECT_EQ(m.PendingKeys(), 1u);  // the key stays pending
  // With a key already pending the next wait runs its full time.
  int64_t start = m.clock().micros();
  m.WaitSecondsOrKey(2);
  EXPECT_GE(m.clock().micros() - start, 2'000'000);
  EXPECT_EQ(m.PollKey(), "k");
}

TEST_F(MachineTest, AssignedFunctionKeysTypeTheirText) {
  m.AssignFunctionKey(3, "\xCB");
  m.AssignFunctionKey(4, "ab");
  host.keys = {std::string("\0=", 2), std::string("\0>", 2), std::string("\0?", 2)};
  EXPECT_EQ(m.PollKey(), "\xCB");
  EXPECT_EQ(m.PollKey(), "a");
  EXPECT_EQ(m.PollKey(), "b");
  EXPECT_EQ(m.PollKey(), std::string("\0?", 2));  // F5 has no text: its own key
}

TEST_F(MachineTest, ClockCountsEmulatedTimeWithTickResolution) {
  m.SetStartTime(9 * 3600 + 15 * 60);
  EXPECT_EQ(m.TimeOfDay(), "09:15:00");
  float s = m.SecondsSinceMidnight();
  double ticks = s * platform::kTicksPerSecond;
  EXPECT_NEAR(ticks, std::round(ticks), 0.05);
  EXPECT_NEAR(s, 33300, 0.06);
  m.Spend(59 * 60 * 1'000'000LL);
  EXPECT_EQ(m.TimeOfDay(), "10:14:00");
  // A frame is presented at every 1/60 s boundary crossed.
  int before = host.presents;
  m.Spend(1'000'000);
  EXPECT_EQ(host.presents - before, 1);
  for (int i = 0; i < 1000; ++i) m.Spend(1000);
  EXPECT_EQ(host.presents - before, 61);
}

TEST_F(MachineTest, FailureReachesTheHandlerAndContinues) {
  std::vector<std::string> failures;
  m.SetFailureHandler([&](platform::Failure failure) {
    const std::string d(platform::FailureText(failure));
    failures.push_back(d);
  });
  m.SetScreenMode(ScreenMode::Graphics);
  m.SetScreenPages(9, 0);
  EXPECT_EQ(m.drawnPage(), 0);
  m.PrintAt(26, 1, "x", false);
  EXPECT_EQ(failures.size(), 2u);
}

TEST_F(MachineTest, AFailureInsideTheHandlerEndsTheProgram) {
  m.SetFailureHandler([&](platform::Failure) { m.SetScreenPages(-1, 0); });
  try {
    m.SetScreenPages(9, 9);
    FAIL() << "no end";
  } catch (const platform::ProgramEnd& end) {
    EXPECT_NE(end.status, 0);
    EXPECT_EQ(end.message, "Illegal function call");
  }
}

TEST_F(MachineTest, RandomFractionIsRepeatableAndInRange) {
  m.SeedRandom(43200.0f);
  std::vector<float> a;
  for (int i = 0; i < 1000; ++i) {
    a.push_back(m.RandomFraction());
    ASSERT_GE(a.back(), 0.0f);
    ASSERT_LT(a.back(), 1.0f);
  }
  m.SeedRandom(43200.0f);
  for (float v : a) ASSERT_EQ(m.RandomFraction(), v);
}

}  // namespace

namespace {

// Skipping a long screen-saver wait rests on two facts of the generator: it runs
// backwards exactly, and its passes of three numbers repeat after 2^24 passes.
TEST(RandomGenerator, RunsBackwardsAndRepeatsAfterAPeriodOfPasses) {
  for (float seed : {0.0f, 43200.0f, 86399.5f, 1.25f}) {
    platform::Random r;
    r.Seed(seed);
    r.Next();
    platform::Random start = r;
    std::vector<float> forward;
    for (int i = 0; i < 100; ++i) forward.push_back(r.Next());
    for (int i = 99; i >= 0; --i) {
      ASSERT_EQ(r.Current(), forward[i]) << seed;
      r.Back();
    }
    EXPECT_TRUE(r == start) << seed;

    platform::Random passes = start;
    int64_t firstReturn = 0;
    for (int64_t pass = 1; pass <= (int64_t{1} << 24); ++pass) {
      passes.Next();
      passes.Next();
      passes.Next();
      if (passes == start) {
        firstReturn = pass;
        break;
      }
    }
    EXPECT_EQ(firstReturn, int64_t{1} << 24) << seed;
  }
}

}  // namespace
