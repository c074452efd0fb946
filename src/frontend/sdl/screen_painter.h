// Scales the shown screen into the window surface: 4:3, whole-number horizontal
// scale, nearest-row vertical scale, centred on black. Only the parts of rows that
// changed since the last paint are drawn and reported, because handing pixels to
// the display is the one real cost of an idle program. The pixels are read where
// they are (the graphics page itself), and only the rows that changed are kept.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace frontend::sdl {

// Where the screen goes in a surface.
struct Placement {
  int x = 0, y = 0;           // top left corner
  int width = 0, height = 0;  // 4:3
  int scaleX = 0;             // whole-number horizontal scale; 0 when the surface is
                              // narrower than the screen (columns are then sampled)
};

Placement PlaceScreen(int surfaceWidth, int surfaceHeight, int screenWidth, int screenHeight);

// A screen's colour numbers 0..15, row by row, wherever they are kept.
struct ScreenPixels {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

class ScreenPainter {
 public:
  // Paints `screen` into `surface` and appends the rectangles that changed. The
  // whole surface is painted on the first call, after Invalidate, and whenever the
  // surface or the screen's size changed.
  void Paint(const ScreenPixels& screen, SDL_Surface* surface, std::vector<SDL_Rect>& changed);
  void Paint(const platform::IndexedImage& image, SDL_Surface* surface,
             std::vector<SDL_Rect>& changed) {
    Paint({image.pixels.data(), image.width, image.height}, surface, changed);
  }
  void Invalidate() { valid_ = false; }
  // True when `surface` shows the last screen painted at that size: painting the
  // same pixels again would change nothing.
  bool Current(const SDL_Surface* surface, int width, int height) const;

 private:
  void Setup(const ScreenPixels& screen, SDL_Surface* surface);
  // Paints source columns [first, last] of source row `row` into every surface row
  // that shows it; returns the surface rectangle covered.
  SDL_Rect PaintRow(const ScreenPixels& screen, SDL_Surface* surface, int row, int first, int last);

  bool valid_ = false;
  const SDL_Surface* surface_ = nullptr;
  int surfaceW_ = 0, surfaceH_ = 0;
  uint32_t format_ = 0;
  Placement place_;
  std::array<uint32_t, 16> colours_{};
  std::vector<int> sourceColumn_;         // per placed column
  std::vector<int> firstRow_, rowCount_;  // placed rows showing each source row
  // What the surface shows, as colour numbers.
  int lastWidth_ = 0, lastHeight_ = 0;
  std::vector<uint8_t> last_;
};

}  // namespace frontend::sdl
