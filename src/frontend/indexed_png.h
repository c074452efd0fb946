// The start of a PNG of the 16 standard colours, four bits a pixel, shared by the
// screenshots of key scripts, the batch export and the desktop icons.
#pragma once

#include <png.h>

#include "platform/render.h"

namespace frontend {

// The header and the palette, written; rows of colour indexes 0..15 follow, a
// byte a pixel. With `zeroIsClear`, colour 0 is see-through (an icon's ground).
inline void BeginIndexedPng(png_structp png, png_infop info, int width, int height,
                            bool zeroIsClear = false) {
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i] = {platform::kPalette[i].r, platform::kPalette[i].g, platform::kPalette[i].b};
  }
  png_set_PLTE(png, info, palette, 16);
  if (zeroIsClear) {
    png_byte alpha[16];
    for (png_byte& a : alpha) a = 255;
    alpha[0] = 0;
    png_set_tRNS(png, info, alpha, 16, nullptr);
  }
  png_write_info(png, info);
  png_set_packing(png);
}

}  // namespace frontend
