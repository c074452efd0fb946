// The StrokeFont: the turtle strings of the large vector text.
#pragma once

#include <array>

namespace text {

inline constexpr int kStrokeFontFirst = 32;
inline constexpr int kStrokeFontLast = 122;
extern const std::array<const char*, kStrokeFontLast - kStrokeFontFirst + 1> kStrokeFontStrings;

}  // namespace text
