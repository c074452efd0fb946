// Screen fonts in code page 437 order, generated at build time from Debian's
// console fonts: 8 x 8 for the graphics screen's text grid, 8 x 16 for the
// 80 x 25 text screen. Each row byte has the leftmost pixel in bit 7.
#pragma once

#include <cstdint>

namespace platform::fonts {

extern const uint8_t kFont8x8[256][8];
extern const uint8_t kFont8x16[256][16];
// Whether the source font had a glyph for the code (checked by a test).
extern const bool kHas8x8[256];
extern const bool kHas8x16[256];

}  // namespace platform::fonts
