// Scales the shown screen into the window surface: 4:3, whole-number horizontal
// scale, nearest-row vertical scale, centred on black. Only the parts of rows that
// changed since the last paint are drawn and reported, because handing pixels to
// the display is the one real cost of an idle program.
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

class ScreenPainter {
 public:
  // Paints `image` into `surface` and appends the rectangles that changed. The
  // whole surface is painted on the first call, after Invalidate, and whenever the
  // surface or the screen's size changed.
  void Paint(const platform::IndexedImage& image, SDL_Surface* surface,
             std::vector<SDL_Rect>& changed);
  void Invalidate() { valid_ = false; }

 private:
  void Setup(const platform::IndexedImage& image, SDL_Surface* surface);
  // Paints source columns [first, last] of source row `row` into every surface row
  // that shows it; returns the surface rectangle covered.
  SDL_Rect PaintRow(const platform::IndexedImage& image, SDL_Surface* surface, int row, int first,
                    int last);

  bool valid_ = false;
  const SDL_Surface* surface_ = nullptr;
  int surfaceW_ = 0, surfaceH_ = 0;
  uint32_t format_ = 0;
  Placement place_;
  std::array<uint32_t, 16> colours_{};
  std::vector<int> sourceColumn_;         // per placed column
  std::vector<int> firstRow_, rowCount_;  // placed rows showing each source row
  platform::IndexedImage last_;
};

}  // namespace frontend::sdl
