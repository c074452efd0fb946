// The colour codes of an .ANS file's escape sequences, ESC "[" ... "m", as the
// conversion and the AutoTag writer both spell them.
#pragma once

#include <string>
#include <string_view>

namespace formats::ansi_codes {

// Colour codes are 0 or 30..47, never more than two digits.
template <typename Out>
constexpr void AppendCode(Out& out, int code) {
  if (code >= 10) out += static_cast<char>('0' + code / 10);
  out += static_cast<char>('0' + code % 10);
}

// The ANSI colour digit (30 + digit, 40 + digit) of each of the program's dark
// colours; the table is its own inverse, so it also gives the colour of a digit.
inline constexpr int kColourDigit[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The code of a whole colour. Anything but 0..15 (a pixel off the screen reads -1)
// has code 0; bright colours take their dark counterpart's foreground code and have
// no background code.
constexpr int ForeCodeOf(int colour) {
  return colour >= 0 && colour <= 15 ? 30 + kColourDigit[colour % 8] : 0;
}
constexpr int BackCodeOf(int colour) {
  return colour >= 0 && colour <= 7 ? 40 + kColourDigit[colour] : 0;
}

// The sequence written before a text cell of foreground 0..31 (16..31 blinking) on
// background 0..7. blinkInEffect tells that the terminal still blinks from an
// earlier sequence of the line: a bright cell then resets first ("0;1;"), since
// "1;" alone would leave it blinking.
template <typename Out>
constexpr void AppendTextCellSequence(Out& out, int fore, int back, bool blinkInEffect) {
  out += std::string_view("\x1b[");
  if (fore == 7 && back == 0) {
    out += std::string_view("0m");
    return;
  }
  int shown = fore;
  if (fore < 8) {
    out += std::string_view("0;");
  } else if (fore < 16) {
    out += blinkInEffect ? std::string_view("0;1;") : std::string_view("1;");
  } else if (fore < 24) {
    out += std::string_view("0;5;");
    shown = fore - 16;
  } else {
    out += std::string_view("5;1;");
    shown = fore - 16;
  }
  AppendCode(out, BackCodeOf(back));
  out += ';';
  AppendCode(out, ForeCodeOf(shown));
  out += 'm';
}

inline std::string TextCellSequence(int fore, int back, bool blinkInEffect) {
  std::string out;
  AppendTextCellSequence(out, fore, back, blinkInEffect);
  return out;
}

}  // namespace formats::ansi_codes
