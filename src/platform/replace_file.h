// Writes a whole file the safe way: into a fresh temporary file in the target's
// folder that is renamed over the target only once every byte is out, so a
// failed write leaves no half-written file and the old one as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/failure.h"

namespace platform {

// None on success, else what went wrong (the temporary file is gone again).
Failure ReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes);

}  // namespace platform
