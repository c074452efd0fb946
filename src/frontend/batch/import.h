// zuvenator import: any PNG, JPEG, GIF, BMP or TGA image as a .ZUV picture,
// scaled into the Canvas and reduced to the 16 colours.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frontend/batch/image_decoder.h"
#include "frontend/batch/image_to_canvas.h"

namespace frontend::batch {

int Import(const std::vector<std::string>& words);

// Whether the first bytes plainly show an image: one import reads (PNG, JPEG,
// GIF, BMP), or one of another kind that it names when it refuses it. For a
// caller that goes by a file's bytes where its name says nothing.
bool LooksLikeImage(std::span<const uint8_t> bytes);

}  // namespace frontend::batch
