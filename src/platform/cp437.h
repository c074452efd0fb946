// The character set lives with the file formats; the platform's screen, keyboard
// and files use it under their own names.
#pragma once

#include "formats/cp437.h"

namespace platform {

using ::formats::AppendUtf8;
using ::formats::Cp437FromUnicode;
using ::formats::Cp437FromUtf8;
using ::formats::Cp437Shown;
using ::formats::DecodeUtf8;
using ::formats::kCp437StandIn;
using ::formats::kCp437ToUnicode;
using ::formats::Utf8FromCp437;

}  // namespace platform
