// The shown screen as an indexed image, shared by the window and the screenshots:
// 320 x 200 for the graphics screen, 640 x 400 (8 x 16 cells) for the text screen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace platform {

struct Rgb {
  uint8_t r, g, b;
};
// The standard 16-colour palette.
extern const std::array<Rgb, 16> kPalette;

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // colour numbers 0..15, row by row
};

// blinkOn: the phase of blinking text (attribute bit 7) and of the text cursor.
IndexedImage RenderShown(const Machine& m, bool blinkOn = true);
void RenderShownInto(const Machine& m, bool blinkOn, IndexedImage& out);

}  // namespace platform
