// Code page 437 and Unicode: the PC's character set as UTF-8 and back, for the text
// screen, the keyboard, file names and ANSI art of either kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace formats {

extern const char32_t kCp437ToUnicode[256];
void AppendUtf8(std::string& out, char32_t code);

// The UTF-8 character starting at text[i] and its length in bytes; nothing when
// the bytes there are not well-formed UTF-8 of two to four bytes.
std::optional<std::pair<char32_t, size_t>> DecodeUtf8(std::string_view text, size_t i);

// The code page 437 byte (1..255) of a character; nothing when it has none. The
// blank is 32, never the no-break space at 255.
std::optional<uint8_t> Cp437FromUnicode(char32_t code);

// Code page 437 text as UTF-8: the printable ASCII bytes as they are, every other
// byte as the character it shows (byte 1 a smiling face, 130 an e acute).
std::string Utf8FromCp437(std::string_view text);

// UTF-8 text as code page 437: a character with no byte there becomes the
// stand-in "?", and a byte that is no part of well-formed UTF-8 is taken as a
// code page 437 byte already (a name written before names were UTF-8).
std::string Cp437FromUtf8(std::string_view text);

// What stands for a character the text screen cannot show.
inline constexpr uint8_t kCp437StandIn = '?';

// The byte that shows a Unicode character on the text screen: its own, a close
// form (heavy, dashed and rounded box lines as light ones, typographic quotes and
// dashes as plain ones), or the stand-in.
uint8_t Cp437Shown(char32_t code);

}  // namespace formats
