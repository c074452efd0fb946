// Code page 437 and Unicode: writing the text screen as UTF-8, and typing text
// from UTF-8 as the keys of the PC's keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

extern const char32_t kCp437ToUnicode[256];
void AppendUtf8(std::string& out, char32_t code);

// The UTF-8 character starting at text[i] and its length in bytes; nothing when
// the bytes there are not well-formed UTF-8 of two to four bytes.
std::optional<std::pair<char32_t, size_t>> DecodeUtf8(std::string_view text, size_t i);

// The code page 437 byte (1..255) of a character; nothing when it has none. The
// blank is 32, never the no-break space at 255.
std::optional<uint8_t> Cp437FromUnicode(char32_t code);

}  // namespace platform
