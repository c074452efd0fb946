// The numeric entry field on the 80-column text screen (mode 0, no ticker), fed key
// by key by a host that hands one key to every poll.
#include "ui/number_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/machine.h"
#include "support/widget_fixture.h"

namespace {

using platform::Machine;
using testing_support::Keys;

// The length 2 is needed because the text starts with a zero byte, where a plain C string would
// end.
const std::string kF1("\0;", 2);
const std::string kAltH("\0#", 2);
const std::string kUp("\0H", 2);

// Types its keys like testing_support::KeyHost and records row 24 as it was at
// every poll.
class RecordingHost : public testing_support::KeyHost {
 public:
  using testing_support::KeyHost::KeyHost;
  // The row is recorded before the base class hands over a key, so rows[0] is the screen before
  // any typing and rows[i] shows the effect of the first i keys.
  void OnPoll(Machine& m) override {
    rows.push_back(Row24(m));
    testing_support::KeyHost::OnPoll(m);
  }

  // Trailing blanks are cut, so a cleared row compares equal to an empty string; blanks before a
  // visible character stay.
  static std::string Row24(const Machine& m) {
    std::string row;
    for (int c = 1; c <= platform::kTextCols; ++c) {
      row += static_cast<char>(m.ReadScreenChar(24, c));
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
  }

  std::vector<std::string> rows;
};

// The tests fill this by position: lowest, highest, default, digit limit, decimals, then the
// prompt.
struct Field {
  float min = 0, max = 0, deflt = 0, maxDigits = 0, decimals = 0;
  std::string prompt = "Number";
};

// The result starts at -999, outside every range used here, so it can't pass for an answer. The
// machine is built on the host and declared after it, so it is destroyed first. Both live on the
// heap and keep their addresses when an Entry is moved.
struct Entry {
  float result = -999;
  std::unique_ptr<RecordingHost> host;
  std::unique_ptr<Machine> machine;
};

// Runs one complete entry on a fresh text screen and hands back the host and machine with the
// result, so that a test can also look at the recorded rows, the keys left over and the final
// screen.
Entry Type(const Field& f, std::vector<std::string> keys) {
  Entry e;
  e.host = std::make_unique<RecordingHost>(std::move(keys));
  e.machine = std::make_unique<Machine>(*e.host);
  e.machine->SetScreenMode(platform::ScreenMode::Text);
  core::State s;
  e.result = ui::NumberField(*e.machine, s,
                             {.prompt = f.prompt,
                              .low = f.min,
                              .high = f.max,
                              .deflt = f.deflt,
                              .digits = f.maxDigits,
                              .decimals = f.decimals,
                              .screen = ui::FieldScreen::Text});
  return e;
}

TEST(NumberField, KeyRules) {
  struct Case {
    const char* what;
    Field field;
    std::vector<std::string> keys;
    float result;
  };
  const Field coords{1, 78, 40, 2, 0};
  const Field wide{-100, 999, 7, 3, 0};
  const Field decimal{0, 99, 3, 4, 2};
  // Two cases need tracing. With two digits allowed, "1.\b23" counts 1 for the digit and nothing
  // for the point; Backspace over the point still lowers the count to 0, so 2 and 3 both fit and
  // the result is 123. In "123\b4" the 3 is refused, Backspace removes the 2, and 4 makes it 14.
  const Case cases[] = {
      {"Enter at once gives the default", coords, Keys("\r"), 40},
      {"below min is clamped to min", coords, Keys("0\r"), 1},
      {"only maxDigits digits are taken, then max clamps", coords, Keys("999\r"), 78},
      {"a sign after a digit is ignored", wide, Keys("5-3\r"), 53},
      {"a plus sign after a digit is ignored", wide, Keys("5+3\r"), 53},
      {"a leading minus makes it negative", wide, Keys("-5\r"), -5},
      {"a negative below min is clamped", Field{0, 99, 7, 2, 0}, Keys("-5\r"), 0},
      {"a lone sign reads as 0, not the default", wide, Keys("-\r"), 0},
      {"the point is ignored without decimals", wide, Keys("1.5\r"), 15},
      {"a point with decimals", decimal, Keys(".5\r"), 0.5f},
      {"a second point is ignored", decimal, Keys("1.2.5\r"), 1.25f},
      {"a lone point reads as 0", Field{1, 9, 5, 2, 1}, Keys(".\r"), 1},
      {"Backspace lowers the digit count whatever it removes", Field{0, 999, 0, 2, 1},
       Keys("1.\b23\r"), 123},
      {"... and the value is clamped to max afterwards", Field{0, 100, 0, 2, 1}, Keys("1.\b23\r"),
       100},
      {"Backspace frees the point again", decimal, Keys("1.\b.5\r"), 1.5f},
      {"Backspace at the start leaves the entry empty", coords, Keys("\b\b\r"), 40},
      {"Backspace over every digit gives the default", coords, Keys("12\b\b\r"), 40},
      {"with maxDigits reached digits, signs and points are ignored", Field{-99, 99, 0, 2, 1},
       Keys("12-+.3\r"), 12},
      {"... but Backspace still works", Field{0, 99, 0, 2, 0}, Keys("123\b4\r"), 14},
      {"other keys never count",
       wide,
       {"4", kF1, kAltH, kUp, "\x01", "\xC8", "\x1b", "a", " ", "2", "\r"},
       42},
  };
  for (const Case& c : cases) {
    Entry e = Type(c.field, c.keys);
    EXPECT_FLOAT_EQ(e.result, c.result) << c.what;
    // No key left over means the entry ran up to its Enter and did not end early.
    EXPECT_EQ(e.host->unused(), 0u) << c.what;
  }
}

TEST(NumberField, PromptShowsRangeAndDefaultAndEchoesOneColumnAfterIt) {
  Entry e = Type(Field{0, 15, 0, 2, 0, "Tag Text Color:"}, Keys("1\b2\r"));
  // Four keys make four polls; the last row is recorded just before Enter is handed over, so it
  // still shows the 2.
  ASSERT_EQ(e.host->rows.size(), 4u);
  EXPECT_EQ(e.host->rows[0], "Tag Text Color:(0-15[0])>");  // plus the blank it ends with
  // The prompt takes 25 columns and its closing blank the 26th; one more column is skipped, so the
  // digit stands in column 28.
  EXPECT_EQ(e.host->rows[1], "Tag Text Color:(0-15[0])>  1");
  EXPECT_EQ(e.host->rows[2], "Tag Text Color:(0-15[0])>");
  EXPECT_EQ(e.host->rows[3], "Tag Text Color:(0-15[0])>  2");
  EXPECT_FLOAT_EQ(e.result, 2);
  // Row 24 is blank again afterwards.
  EXPECT_EQ(RecordingHost::Row24(*e.machine), "");
}

TEST(NumberField, PromptNumbersAreShownAsNumberText) {
  // The limits are floats, yet the prompt must show .1 and .78, without a leading zero or stray
  // digits.
  Entry e = Type(Field{0.1f, 9, 0.78f, 4, 1, "Ecentricity"}, Keys("\r"));
  EXPECT_EQ(e.host->rows[0], "Ecentricity(.1-9[.78])>");
  EXPECT_FLOAT_EQ(e.result, 0.78f);
}

TEST(NumberField, TextModeClearsSeventyEightColumns) {
  RecordingHost host(Keys("\r"));
  Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Text);
  // Filling the row with X makes the cleared width visible: the 10 prompt characters and 68 blanks
  // cover columns 1 to 78, and columns 79 and 80 keep their X, both during the entry and after it.
  m.PrintAt(24, 1, std::string(80, 'X'), false);
  core::State s;
  ui::NumberField(
      m, s, {.prompt = "N", .high = 9, .deflt = 3, .digits = 1, .screen = ui::FieldScreen::Text});
  EXPECT_EQ(host.rows[0], "N(0-9[3])>" + std::string(68, ' ') + "XX");
  EXPECT_EQ(RecordingHost::Row24(m), std::string(78, ' ') + "XX");
}

TEST(NumberField, EntryEndsWhenTheCursorReachesColumnForty) {
  // The prompt row is 35 characters long, so the entry starts at column 37 and the
  // third character, shown at column 39, leaves the cursor at column 40.
  const std::string prompt(22, 'P');
  // The prompt is 22 letters, the 12 characters of "(0-9999[0])>" and a blank. Five digits are
  // allowed and 123 is within range, so only the column can end this entry.
  Entry e = Type(Field{0, 9999, 0, 5, 0, prompt}, Keys("12345\r"));
  EXPECT_FLOAT_EQ(e.result, 123);
  EXPECT_EQ(e.host->unused(), 3u);  // "4", "5" and Enter were never read
}

TEST(NumberField, ColourChartBesideTheField) {
  // Colour 9's swatch of the chart, in the right-hand column.
  constexpr int kSwatchX = 68, kSwatchY = 26;
  struct Case {
    const char* what;
    ui::ColourChart chart;
    bool upWhileTyping;
    bool upAfter;
  };
  const Case cases[] = {
      {"no chart", ui::ColourChart::None, false, false},
      {"a chart cleared with the answer", ui::ColourChart::Cleared, true, false},
      {"a chart kept up for the caller", ui::ColourChart::KeptUp, true, true},
  };
  for (const Case& c : cases) {
    struct SwatchHost : testing_support::KeyHost {
      using testing_support::KeyHost::KeyHost;
      void OnPoll(Machine& m) override {
        // Only the first poll is sampled, when the field is drawn but no key has been handed over
        // yet.
        if (!seen) lit = m.graphicsPage(0)[kSwatchY * platform::kWidth + kSwatchX] == 9;
        seen = true;
        testing_support::KeyHost::OnPoll(m);
      }
      bool seen = false, lit = false;
    } host(Keys("7\r"));
    Machine m(host);
    core::State s;
    // The typed 7 differs from the default 12, so the answer must come from the key.
    const float colour =
        ui::NumberField(m, s, {.prompt = "Color:", .high = 15, .deflt = 12, .chart = c.chart});
    EXPECT_FLOAT_EQ(colour, 7) << c.what;
    EXPECT_EQ(host.lit, c.upWhileTyping) << c.what;
    // Read after the field has returned, which tells a cleared chart from one kept up.
    EXPECT_EQ(m.graphicsPage(0)[kSwatchY * platform::kWidth + kSwatchX] == 9, c.upAfter) << c.what;
  }
}

}  // namespace
