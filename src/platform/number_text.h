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
int RoundToInt(double value);

}  // namespace platform
