// The key texts of the emulated keyboard: an ordinary key is its one character,
// an extended key a zero byte followed by its scan-code byte. Every waiting loop
// compares against these, and both front-ends produce them.
#pragma once

#include <optional>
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

// An extended key: zero and the scan-code byte.
inline std::string Extended(char scan) {
  return std::string(1, '\0') + scan;
}

// F1..F10 are scan codes ";".."D", Alt-F1..Alt-F10 "h".."q".
inline std::string FunctionKey(int n) {
  return Extended(static_cast<char>(';' + n - 1));
}
inline std::string AltFunctionKey(int n) {
  return Extended(static_cast<char>('h' + n - 1));
}

// Scan codes of the letter keys a to z, typed with Alt.
inline constexpr char kAltLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Alt with a letter key ('a'..'z').
inline std::string AltLetterKey(char letter) {
  return Extended(kAltLetterScan[letter - 'a']);
}

// The letter ('a'..'z') of an Alt-letter key, or nothing.
inline std::optional<char> AltLetterOf(std::string_view k) {
  if (k.size() != 2 || k[0] != '\0') return std::nullopt;
  for (int n = 0; n < 26; ++n) {
    if (kAltLetterScan[n] == k[1]) return static_cast<char>('a' + n);
  }
  return std::nullopt;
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
