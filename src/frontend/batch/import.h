// zuvenator import: any PNG, JPEG, GIF, BMP or TGA image as a .ZUV picture,
// scaled into the Canvas and reduced to the 16 colours.
#pragma once

#include <string>
#include <vector>

#include "frontend/batch/image_decoder.h"
#include "frontend/batch/image_to_canvas.h"

namespace frontend::batch {

int Import(const std::vector<std::string>& words);

}  // namespace frontend::batch
