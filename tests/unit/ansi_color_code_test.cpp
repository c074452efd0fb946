// Colour codes and the text cells' colour sequences.
#include <gtest/gtest.h>

#include <limits>

#include "ansi/ansi_encoder.h"

namespace {

using ansi::AnsiColorCode;

TEST(AnsiColorCode, EveryColourOnBothLayers) {
  // black, blue, green, cyan, red, magenta, brown, grey take digits 0 4 2 6 1 5 3 7
  const int digit[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bright foregrounds share the digit of their dark partner, while backgrounds have codes for
  // 0..7 only: colour 12 gives 30 + digit[4] = 31 on layer 2 and 0 on layer 1.
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(AnsiColorCode(static_cast<float>(c), 2), 30 + digit[c % 8]);
    EXPECT_EQ(AnsiColorCode(static_cast<float>(c), 1), c < 8 ? 40 + digit[c] : 0);
  }
}

// A fraction between two real colours counts as no colour instead of being rounded, and NaN has to
// end at 0 too, although it compares false with any bound.
TEST(AnsiColorCode, AnythingElseGivesZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float colour : {-1.0f, 16.0f, 100.0f, 3.5f, 0.25f, nan}) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(AnsiColorCode(colour, 1), 0);
    EXPECT_EQ(AnsiColorCode(colour, 2), 0);
  }
  for (int layer : {0, 3, -1}) EXPECT_EQ(AnsiColorCode(4, layer), 0) << layer;
}

struct SequenceCase {
  int fore, back;
  // True when an earlier cell left blinking on: 15 on 1 then needs a leading 0 to stop it, while 7
  // on 0 is a bare reset either way.
  bool blinkInEffect;
  const char* expected;
};

class TextCellSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(TextCellSequence, PrefixByForeground) {
  const SequenceCase& p = GetParam();
  EXPECT_EQ(ansi::TextCellSequence(p.fore, p.back, p.blinkInEffect), p.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextCellSequence,
    ::testing::Values(
        SequenceCase{0, 0, false, "\x1b[0;40;30m"}, SequenceCase{6, 7, false, "\x1b[0;47;33m"},
        SequenceCase{7, 0, false, "\x1b[0m"}, SequenceCase{7, 0, true, "\x1b[0m"},
        SequenceCase{7, 3, false, "\x1b[0;46;37m"}, SequenceCase{8, 0, false, "\x1b[1;40;30m"},
        SequenceCase{15, 1, false, "\x1b[1;44;37m"}, SequenceCase{15, 1, true, "\x1b[0;1;44;37m"},
        SequenceCase{16, 2, false, "\x1b[0;5;42;30m"},
        SequenceCase{23, 0, false, "\x1b[0;5;40;37m"},
        SequenceCase{24, 5, false, "\x1b[5;1;45;30m"},
        SequenceCase{31, 0, false, "\x1b[5;1;40;37m"},
        // Out of range (a damaged file): still one closed sequence.
        SequenceCase{99, 9, false, "\x1b[5;1;0;0m"}));

// Foregrounds 16..31 are the colours 0..15 blinking, so 31 comes back as 15, and values below 16
// pass unchanged.
TEST(ReducedFore, BlinkingColoursLoseSixteen) {
  EXPECT_EQ(ansi::ReducedFore(4), 4);
  EXPECT_EQ(ansi::ReducedFore(15), 15);
  EXPECT_EQ(ansi::ReducedFore(16), 0);
  EXPECT_EQ(ansi::ReducedFore(31), 15);
}

}  // namespace
