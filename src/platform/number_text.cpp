/*
 * Formats a number by narrowing it to a float, printing up to seven significant digits and
 * trimming the text; PrintedNumber then adds blanks, testing the first character of a result that
 * is never empty.
 */
#include "platform/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string NumberText(double value) {
  // The program's numbers are single precision: show what a float holds.
  float f = static_cast<float>(value);
  // Infinities and NaN also show as 0, and negative zero loses its sign.
  if (f == 0.0f || !std::isfinite(f)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(f));
  std::string s = buf;
  std::string mantissa = s, exponent;
  if (auto e = s.find('E'); e != std::string::npos) {
    mantissa = s.substr(0, e);
    int ex = std::atoi(s.c_str() + e + 1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", ex < 0 ? '-' : '+', std::abs(ex));
    exponent = eb;
  }
  // Only a mantissa with a point is trimmed, so 100 keeps its zeros.
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  }
  bool negative = !mantissa.empty() && mantissa[0] == '-';
  std::string digits = negative ? mantissa.substr(1) : mantissa;
  // For -0.5 the sign is already set aside: 0.5 becomes .5 here and returns as -.5.
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  return (negative ? "-" : "") + digits + exponent;
}

std::string PrintedNumber(double value) {
  std::string t = NumberText(value);
  return (t[0] == '-' ? "" : " ") + t + " ";
}

}  // namespace platform
