// Writing a .PIC picture: the drawn page is cut as one block image, placed after
// 20 leading bytes, stored with the word pairs exchanged that the loader undoes,
// and wrapped as a memory-image file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/machine.h"

namespace assets {

inline constexpr size_t kLeadingBytes = 20;

// The payload of a .PIC file holding the rectangle (0,0)-(width-1,height-1) of the
// drawn page, before the word exchange.
std::vector<uint8_t> PicPayload(platform::Machine& m, int width, int height);

// Writes the picture; false when the file cannot be written.
bool WritePicFile(platform::Machine& m, const std::filesystem::path& file, int width, int height);

}  // namespace assets
