// zuvenator import: any PNG, JPEG, GIF, BMP or TGA image as a .ZUV picture,
// scaled into the Canvas and reduced to the 16 colours.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frontend/batch/picture_files.h"

namespace frontend::batch {

int Import(const std::vector<std::string>& words);

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, row by row
};

// Decodes an image file's bytes. Refuses what is no image and an image larger
// than kMaxImageSide on a side or kMaxImagePixels in all, from its header,
// before anything is decoded.
inline constexpr int kMaxImageSide = 16384;
inline constexpr long long kMaxImagePixels = 1LL << 25;
RgbaImage DecodeImage(std::span<const uint8_t> bytes, const std::string& file);

// How the image is laid into the Canvas (its pixels are square, as the Canvas's
// are): contain shows all of it with colour 0 around, cover fills the Canvas and
// crops, stretch fills it whatever the proportions.
enum class Fit { Contain, Cover, Stretch };
// How the colours become the 16: error diffusion in a perceptual colour space,
// an ordered pattern, or the nearest colour alone.
enum class Dither { Floyd, Ordered, None };

Canvas CanvasFromImage(const RgbaImage& image, Fit fit, Dither dither);

}  // namespace frontend::batch
