// Numbers as the program shows them.
#pragma once

#include <string>

namespace platform {

// Shortest decimal text, up to 7 significant digits, no leading zero before the
// point (".78"), "-" for negatives, exponent form ("1E+07") for very large or small.
std::string NumberText(double value);

// A number "printed as such": NumberText with one blank after it and, unless the
// value is negative, one blank before it.
std::string PrintedNumber(double value);

// Round to nearest, ties to even: how numbers become colours and coordinates.
// Inline and without a library call: every pixel operation rounds its coordinates.
// Adding and taking away 1.5 * 2^52 leaves no fraction bits, so the sum rounds in
// the FPU's default mode, which is to nearest with ties to even.
inline int RoundToInt(double value) {
  constexpr double kShift = 6755399441055744.0;
  if (value > -2147483648.0 && value < 2147483647.0) {
    // Without fast-math the compiler keeps the two roundings as written.
    return static_cast<int>((value + kShift) - kShift);
  }
  return value > 0 ? 2147483647 : (value < 0 ? -2147483647 - 1 : 0);  // NaN gives 0
}

}  // namespace platform
