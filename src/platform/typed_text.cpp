#include "platform/typed_text.h"

#include "platform/cp437.h"

namespace platform {

std::string TypedKeys(std::string_view utf8) {
  std::string keys;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      if (byte >= 32 && byte < 127) keys += static_cast<char>(byte);
      continue;
    }
    // A character of a national layout types its code page 437 byte; one the PC
    // has no code for types nothing.
    if (auto character = DecodeUtf8(utf8, i)) {
      if (auto code = Cp437FromUnicode(character->first)) keys += static_cast<char>(*code);
      i += character->second - 1;
    }
  }
  return keys;
}

}  // namespace platform
