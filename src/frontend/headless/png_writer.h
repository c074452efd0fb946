// PNG files of the shown screen (libpng), in the standard 16-colour palette.
#pragma once

#include <filesystem>

#include "platform/machine.h"
#include "platform/render.h"

namespace frontend::headless {

bool WritePng(const std::filesystem::path& file, const platform::IndexedImage& image);
bool WriteScreenshot(const std::filesystem::path& file, const platform::Machine& m);

}  // namespace frontend::headless
