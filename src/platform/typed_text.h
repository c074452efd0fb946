// What a text typed on the host's keyboard types on the emulated one.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The keys a UTF-8 text types: printable ASCII as itself, any other character as
// its code page 437 byte; characters code page 437 lacks are dropped, as the
// emulated keyboard has no key for them, and so are control characters and bytes
// that are not UTF-8.
std::string TypedKeys(std::string_view utf8);

}  // namespace platform
