// The signature lines at the end of the program's .ANS files: up to six lines of
// the user's AutoTag file, then the built-in tag line, ESC "[" with its colour
// parameters, one of five decorated lines and ESC "[0m".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace formats::tag_lines {

inline constexpr int kAutoTagLinesCopied = 6;

// Built-in tag line n (1..5, others clamped): 78 bytes, starting with the "m" that
// closes the colour sequence written before it.
std::string BuiltInTagLine(int n);

// Whether a line (without its line end) is a built-in tag line as a conversion
// writes it, whatever its colours.
bool IsBuiltInTagLine(std::string_view line);

// The lines of an AutoTag file that a conversion copies, in order.
std::vector<std::string_view> AutoTagLines(std::string_view file);

}  // namespace formats::tag_lines
