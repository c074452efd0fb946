// The number field reads its typed text with a parser of its own, the same on
// every platform: it must give exactly what std::from_chars gives, whatever the
// host's locale.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <random>
#include <string>

#include "ui/number_field.h"

namespace {

float FromChars(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  double value = 0;
  if (std::from_chars(first, last, value).ec != std::errc()) return 0;
  return static_cast<float>(value);
}

TEST(FieldNumberValue, ReadsWhatTheFieldCanHold) {
  struct Case {
    const char* text;
    float value;
  };
  const Case cases[] = {
      {"", 0},
      {"-", 0},
      {"+", 0},
      {".", 0},
      {"-.", 0},
      {"+.", 0},
      {"7", 7},
      {"+7", 7},
      {"-7", -7},
      {"007", 7},
      {"5.", 5},
      {".5", 0.5f},
      {"-.25", -0.25f},
      {"1.5", 1.5f},
      {"254", 254},
      {"0.1", 0.1f},
      {"3.14159", 3.14159f},
      {"-0", -0.0f},
      {"12.", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ui::FieldNumberValue(c.text), c.value);
    EXPECT_EQ(std::signbit(ui::FieldNumberValue(c.text)), std::signbit(c.value));
  }
}

TEST(FieldNumberValue, AgreesWithFromCharsOnEveryKindOfEntry) {
  // Sign, digits and points in every order, short and far longer than any field
  // takes, where rounding to the nearest double and then to float matters.
  std::mt19937 random(7);
  const std::string alphabet = "0123456789.-+";
  for (int n = 0; n < 200000; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % (n % 10 == 0 ? 40 : 9));
    for (int i = 0; i < length; ++i) text += alphabet[random() % (i == 0 ? 13 : 11)];
    ASSERT_EQ(ui::FieldNumberValue(text), FromChars(text)) << '"' << text << '"';
  }
  for (const char* text : {"0.30000000000000004", "9007199254740993", "123456789012345678901234",
                           ".000000000000000000000000000001", "16777217", "0.1e1", "3.4028236e38",
                           "340282366920938463463374607431768211456"}) {
    EXPECT_EQ(ui::FieldNumberValue(text), FromChars(text)) << text;
  }
}

TEST(FieldNumberValue, ReadsThePointWhateverTheLocaleSays) {
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = before ? before : "C";
  // A locale that writes a comma, where the machine has one.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    GTEST_SKIP() << "no locale with a decimal comma here";
  }
  EXPECT_EQ(ui::FieldNumberValue("1.5"), 1.5f);
  EXPECT_EQ(ui::FieldNumberValue("0.1234567890123456789"), FromChars("0.1234567890123456789"));
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
