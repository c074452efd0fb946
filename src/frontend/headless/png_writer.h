// PNG files of the shown screen (libpng), in the standard 16-colour palette.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/failure.h"
#include "platform/machine.h"
#include "platform/render.h"

namespace frontend::headless {

// The PNG file's bytes; empty when libpng fails.
std::vector<uint8_t> EncodePng(const platform::IndexedImage& image);
bool WritePng(const std::filesystem::path& file, const platform::IndexedImage& image);
// Written through a temporary file, as every save is: a shot that fails leaves no
// file, or the old one as it was. None on success.
platform::Failure WriteScreenshot(const std::filesystem::path& file, const platform::Machine& m);

}  // namespace frontend::headless
