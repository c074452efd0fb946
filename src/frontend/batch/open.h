// zuvenator open: a half-block .ANS file (ours or anyone's) read back into a
// picture and a text layer, so existing art can be edited in the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frontend/batch/ansi_reader.h"

namespace frontend::batch {

int Open(const std::vector<std::string>& words);

// Refuses bytes that are plainly some other kind of file; `file` names it.
void RefuseForeign(std::span<const uint8_t> bytes, const std::string& file);

// Refuses art that holds nothing but a terminal's control strings, such as the
// pictures terminals draw in sixel, kitty or iTerm graphics.
void RefuseGraphicsOnly(const ArtReading& reading, const std::string& file);

}  // namespace frontend::batch
