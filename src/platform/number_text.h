// Numbers as the program shows them.
#pragma once

#include <cmath>
#include <string>

namespace platform {

// Shortest decimal text, up to 7 significant digits, no leading zero before the
// point (".78"), "-" for negatives, exponent form ("1E+07") for very large or small.
std::string NumberText(double value);

// A number "printed as such": NumberText with one blank after it and, unless the
// value is negative, one blank before it.
std::string PrintedNumber(double value);

// Round to nearest, ties to even: how numbers become colours and coordinates.
// Inline: every pixel operation rounds its coordinates.
inline int RoundToInt(double value) {
  if (!(value > -2147483648.0 && value < 2147483647.0)) {
    return value > 0 ? 2147483647 : (value < 0 ? -2147483647 - 1 : 0);  // NaN -> 0
  }
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace platform
