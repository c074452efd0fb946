// Code page 437 to Unicode, for writing the text screen as UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

extern const char32_t kCp437ToUnicode[256];
void AppendUtf8(std::string& out, char32_t code);

}  // namespace platform
