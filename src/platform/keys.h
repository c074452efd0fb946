// The key texts of the emulated keyboard: an ordinary key is its one character,
// an extended key a zero byte followed by its scan-code byte. Every waiting loop
// compares against these, and both front-ends produce them.
#pragma once

#include <string>
#include <string_view>

namespace platform::keys {

using namespace std::string_view_literals;

inline constexpr std::string_view kUp = "\0H"sv;
inline constexpr std::string_view kDown = "\0P"sv;
inline constexpr std::string_view kLeft = "\0K"sv;
inline constexpr std::string_view kRight = "\0M"sv;
inline constexpr std::string_view kHome = "\0G"sv;
inline constexpr std::string_view kEnd = "\0O"sv;
inline constexpr std::string_view kPgUp = "\0I"sv;
inline constexpr std::string_view kPgDn = "\0Q"sv;
inline constexpr std::string_view kIns = "\0R"sv;
inline constexpr std::string_view kDel = "\0S"sv;
inline constexpr std::string_view kAltH = "\0#"sv;

inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kSpace = " ";

// F1..F10 are scan codes ";".."D", Alt-F1..Alt-F10 "h".."q".
inline std::string FunctionKey(int n) {
  return std::string(1, '\0') + static_cast<char>(';' + n - 1);
}
inline std::string AltFunctionKey(int n) {
  return std::string(1, '\0') + static_cast<char>('h' + n - 1);
}

// An extended key: zero and the scan-code byte.
inline std::string Extended(char scan) {
  return std::string(1, '\0') + scan;
}

// The cursor keys that move up, down, left or right; Home, PgUp, End and PgDn
// move diagonally.
inline bool MovesUp(std::string_view k) {
  return k == kUp || k == kPgUp || k == kHome;
}
inline bool MovesDown(std::string_view k) {
  return k == kDown || k == kPgDn || k == kEnd;
}
inline bool MovesLeft(std::string_view k) {
  return k == kHome || k == kLeft || k == kEnd;
}
inline bool MovesRight(std::string_view k) {
  return k == kPgUp || k == kRight || k == kPgDn;
}

}  // namespace platform::keys
