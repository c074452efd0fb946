// How an image becomes a Canvas: laid into it at its proportions and reduced
// to the 16 colours.
#pragma once

#include <cstdint>

#include "frontend/batch/image_decoder.h"
#include "frontend/batch/picture_files.h"

namespace frontend::batch {

// How the image is laid into the Canvas (its pixels are square, as the Canvas's
// are): contain shows all of it with colour 0 around, cover fills the Canvas and
// crops, stretch fills it whatever the proportions.
enum class Fit { Contain, Cover, Stretch };
// How the colours become the 16: error diffusion in a perceptual colour space,
// an ordered pattern, or the nearest colour alone.
enum class Dither { Floyd, Ordered, None };

Canvas CanvasFromImage(const RgbaImage& image, Fit fit, Dither dither);

}  // namespace frontend::batch
