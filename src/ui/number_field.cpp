#include "ui/number_field.h"

#include <charconv>
#include <system_error>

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

// What the typed text is worth: a lone sign or point reads as 0. The text holds only
// a leading sign, digits and at most one point; the point is always ".", whatever
// the host's locale says.
float TextValue(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  double value = 0;
  if (std::from_chars(first, last, value).ec != std::errc()) return 0;
  return static_cast<float>(value);
}

bool IsDigit(const std::string& key) {
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9';
}

void ClearEntryRow(platform::Machine& m, FieldScreen screen) {
  m.PrintAt(core::kPromptRow, 1, core::kBlank39, false);
  if (screen == FieldScreen::Text) m.Print(core::kBlank39, false);
}

}  // namespace

void NumberField(platform::Machine& m, core::State& s, float min, float max, float deflt,
                 float maxDigits, float decimals, FieldScreen screen, const std::string& prompt,
                 float& result) {
  m.SetTextColor(15);
  ClearEntryRow(m, screen);
  m.PrintAt(core::kPromptRow, 1,
            prompt + "(" + platform::NumberText(min) + "-" + platform::NumberText(max) + "[" +
                platform::NumberText(deflt) + "])> ",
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
      if (screen == FieldScreen::Graphics) ticker.Pass(m, s);
      key = m.PollKey();
    } while (key.empty());
    ticker.KeyReceived();

    m.SetTextColor(15);
    if (maxDigits > digitCount || key == kBackspace) {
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
        if (pointFlag != 1 && decimals > 0) {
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

  float value = text.empty() || text == " " ? deflt : TextValue(text);
  if (value > max) value = max;
  if (value < min) value = min;
  if (screen == FieldScreen::Graphics) core::ClearPromptArea(m, core::kNumberEntryArea);
  ClearEntryRow(m, screen);
  result = value;
}

void AskWhole(platform::Machine& m, core::State& s, float min, float max, float deflt,
              float maxDigits, const std::string& prompt, float& result) {
  NumberField(m, s, min, max, deflt, maxDigits, 0, FieldScreen::Graphics, prompt, result);
}

float AskColour(platform::Machine& m, core::State& s, float deflt, const std::string& prompt,
                ChartAfter chart) {
  ColorChart(m, s, 1);
  float colour = deflt;
  NumberField(m, s, 0, 15, deflt, 2, 0, FieldScreen::Graphics, prompt, colour);
  if (chart == ChartAfter::Cleared) ColorChart(m, s, 0);
  return colour;
}

}  // namespace ui
