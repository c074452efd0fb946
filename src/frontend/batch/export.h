// zuvenator export: the Canvas of a .ZUV picture as a PNG in the standard palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/batch/picture_files.h"

namespace frontend::batch {

int Export(const std::vector<std::string>& words);

// A palette PNG of the Canvas, each pixel a scale x scale square.
std::vector<uint8_t> CanvasPng(const Canvas& canvas, int scale);

}  // namespace frontend::batch
