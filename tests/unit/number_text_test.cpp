/*
 * Checks how numbers become text, bare or with the blanks around a printed number, and how
 * fractions round to integers.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  double value;
  const char* text;
};

TEST(NumberText, ShortestDecimalText) {
  // Seven significant digits are kept: 1234567 stays whole, while 12345678 needs eight and becomes
  // 1.234568E+07.
  const Case cases[] = {
      {0, "0"},
      {5, "5"},
      {-5, "-5"},
      {0.78, ".78"},
      {-0.5, "-.5"},
      {150, "150"},
      {0.1, ".1"},
      {1.0f / 3, ".3333333"},
      {8.3333, "8.3333"},
      {43200.05f, "43200.05"},
      {1234567, "1234567"},
      {12345678, "1.234568E+07"},
      {0.015f + 0.78f, ".795"},
      {77, "77"},
      {7.5, "7.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, PrintedNumberHasItsBlanks) {
  // A blank stands where a minus sign would go.
  EXPECT_EQ(platform::PrintedNumber(5), " 5 ");
  EXPECT_EQ(platform::PrintedNumber(0), " 0 ");
  EXPECT_EQ(platform::PrintedNumber(-3), "-3 ");
  EXPECT_EQ(platform::PrintedNumber(.5), " .5 ");
}

TEST(RoundToInt, NearestWithTiesToEven) {
  // A tie goes to the even neighbour: 70.5 gives 70 but 71.5 gives 72.
  const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2},   {-0.5, 0},  {-1.5, -2},
                                          {2.4, 2}, {2.6, 3}, {70.5, 70}, {71.5, 72}, {-2.6, -3}};
  for (auto [in, out] : cases) EXPECT_EQ(platform::RoundToInt(in), out) << in;
}

}  // namespace
