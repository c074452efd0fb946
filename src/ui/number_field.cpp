#include "ui/number_field.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/layout.h"
#include "core/ticker.h"
#include "core/working_screen.h"
#include "platform/keys.h"
#include "platform/number_text.h"
#include "ui/menu_box.h"

namespace ui {

namespace {

using platform::keys::kBackspace;
using platform::keys::kEnter;

bool IsDigit(const std::string& key) {
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9';
}

void ClearEntryRow(platform::Machine& m, FieldScreen screen) {
  m.PrintAt(core::kPromptRow, 1, core::kBlank39, false);
  if (screen == FieldScreen::Text) m.Print(core::kBlank39, false);
}

bool IsDigitChar(char c) {
  return c >= '0' && c <= '9';
}

// Exact powers of ten a double holds.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

float FieldNumberValue(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '+') ++i;
  const size_t start = i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  // The digits as a whole number and the count of them after the point.
  uint64_t mantissa = 0;
  int significant = 0, afterPoint = 0, digits = 0;
  bool exact = true;
  auto take = [&](bool fraction) {
    for (; i < text.size() && IsDigitChar(text[i]); ++i) {
      ++digits;
      if (fraction) ++afterPoint;
      if (mantissa == 0 && text[i] == '0') continue;
      if (++significant > 15) {
        exact = false;
        continue;
      }
      mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
    }
  };
  take(false);
  if (i < text.size() && text[i] == '.') {
    ++i;
    take(true);
  }
  if (digits == 0) return 0;
  // An exponent counts only when digits follow it.
  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    const bool down = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j < text.size() && IsDigitChar(text[j])) {
      for (; j < text.size() && IsDigitChar(text[j]); ++j) {
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
      }
      if (down) exponent = -exponent;
      exact = false;
      i = j;
    }
  }
  double value = 0;
  if (exact && afterPoint < static_cast<int>(std::size(kExactTens))) {
    // Both numbers are exact, so one division rounds the decimal correctly.
    value = static_cast<double>(mantissa) / kExactTens[afterPoint];
    if (negative) value = -value;
  } else {
    // Long entries: the C library rounds them correctly too, once the point is
    // the one its locale reads.
    std::string number = text.substr(start, i - start);
    const char point = *std::localeconv()->decimal_point;
    for (char& c : number) {
      if (c == '.') c = point;
    }
    errno = 0;
    value = std::strtod(number.c_str(), nullptr);
    if (errno == ERANGE) return 0;
  }
  return static_cast<float>(value);
}

namespace {

// The prompt, the keys typed until Enter or a full row, and the answer clamped.
float Entry(platform::Machine& m, core::State& s, const NumberSpec& field) {
  m.SetTextColor(15);
  ClearEntryRow(m, field.screen);
  m.PrintAt(core::kPromptRow, 1,
            field.prompt + "(" + platform::NumberText(field.low) + "-" +
                platform::NumberText(field.high) + "[" + platform::NumberText(field.deflt) + "])> ",
            false);
  const auto start = m.TextCursorPos();
  const int row = start.first;
  const int startCol = start.second;

  std::string text;
  int p = 1;  // where the next character goes, counted from 1
  float digitCount = 0;
  float pointFlag = 0;
  auto show = [&](const std::string& what) { m.PrintAt(row, startCol + p, what, false); };

  core::IdleTicker ticker(3, core::ClockKind::Counting);
  while (true) {
    std::string key;
    do {
      if (field.screen == FieldScreen::Graphics) ticker.Pass(m, s);
      key = m.PollKey();
    } while (key.empty());
    ticker.KeyReceived();

    m.SetTextColor(15);
    if (field.digits > digitCount || key == kBackspace) {
      if (key == "+" || key == "-") {
        if (p == 1) {
          text += key;
          show(key);
          ++p;
        }
      } else if (IsDigit(key)) {
        show(key);
        ++p;
        ++digitCount;
        text += key;
      } else if (key == ".") {
        if (pointFlag != 1 && field.decimals > 0) {
          pointFlag = 1;
          text += key;
          show(key);
          ++p;
        }
      } else if (key == kBackspace) {
        if (p == 1) {
          text.clear();
          m.PrintAt(row, startCol + 1, " ", false);
        } else {
          --p;
          // The count drops whatever character goes, so a removed sign or point
          // frees a digit too.
          if (digitCount > 0) --digitCount;
          text = text.substr(0, static_cast<size_t>(p - 1));
          show(" ");
          m.Locate(row, startCol + p);
          if (text.find('.') == std::string::npos) pointFlag = 0;
        }
      }
    }
    // The entry is full when its own row's cursor reaches column 40. The clock row
    // leaves the cursor at column 40 of row 25 once a second; that must not end
    // the entry when the next key is one the field ignores.
    auto [curRow, curCol] = m.TextCursorPos();
    if (key == kEnter || (curRow == row && curCol == 40)) break;
  }

  float value = text.empty() || text == " " ? field.deflt : FieldNumberValue(text);
  if (value > field.high) value = field.high;
  if (value < field.low) value = field.low;
  if (field.screen == FieldScreen::Graphics) core::ClearPromptArea(m, core::kNumberEntryArea);
  ClearEntryRow(m, field.screen);
  return value;
}

}  // namespace

float NumberField(platform::Machine& m, core::State& s, const NumberSpec& field) {
  if (field.chart != ColourChart::None) ColorChart(m, s, 1);
  const float value = Entry(m, s, field);
  if (field.chart == ColourChart::Cleared) ColorChart(m, s, 0);
  return value;
}

}  // namespace ui
