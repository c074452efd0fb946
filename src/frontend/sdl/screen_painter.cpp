/*
 * Paints a screen of colour numbers into an SDL surface, redrawing as little as it can. Paint asks
 * Current whether the surface still shows the last screen; if not, Setup rebuilds the placement,
 * colour and scaling tables and every row is drawn. Otherwise each row is compared with the copy
 * in last_, and PaintRow draws just the span that differs. The tables belong to one surface and
 * image size, so PaintRow relies on Setup having run for the current pair.
 */
#include "frontend/sdl/screen_painter.h"

#include <algorithm>
#include <cstring>

namespace frontend::sdl {

// Sizes that are not positive give an empty placement. A 320x200 screen in an 800x600 surface gets
// scale 2, so 640x480 at (80, 60).
Placement PlaceScreen(int surfaceWidth, int surfaceHeight, int screenWidth, int screenHeight) {
  Placement p;
  if (surfaceWidth <= 0 || surfaceHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return p;
  // The largest 4:3 box that fits, then the widest whole multiple of the screen in it.
  int64_t boxWidth = std::min<int64_t>(surfaceWidth, int64_t{surfaceHeight} * 4 / 3);
  p.scaleX = static_cast<int>(boxWidth / screenWidth);
  // A box narrower than the screen is filled whole, at scale 0.
  p.width = p.scaleX > 0 ? p.scaleX * screenWidth : static_cast<int>(boxWidth);
  p.height = std::min(surfaceHeight, p.width * 3 / 4);
  p.x = (surfaceWidth - p.width) / 2;
  p.y = (surfaceHeight - p.height) / 2;
  return p;
}

namespace {

// Entry i of `column` names the source pixel for output pixel i. The mask with 15 keeps the index
// inside the 16 colours.
void StorePixels(uint8_t* dst, int bytesPerPixel, const uint32_t* colours, const uint8_t* src,
                 const int* column, int count) {
  switch (bytesPerPixel) {
    case 4: {
      auto* out = reinterpret_cast<uint32_t*>(dst);
      for (int i = 0; i < count; ++i) out[i] = colours[src[column[i]] & 15];
      break;
    }
    case 2: {
      auto* out = reinterpret_cast<uint16_t*>(dst);
      for (int i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(colours[src[column[i]] & 15]);
      break;
    }
    default:
      // Sizes without a matching integer type, such as 3 bytes, are written byte by byte in the
      // machine's own order.
      for (int i = 0; i < count; ++i) {
        uint32_t c = colours[src[column[i]] & 15];
        for (int b = 0; b < bytesPerPixel; ++b) {
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
          dst[i * bytesPerPixel + b] = static_cast<uint8_t>(c >> (8 * (bytesPerPixel - 1 - b)));
#else
          dst[i * bytesPerPixel + b] = static_cast<uint8_t>(c >> (8 * b));
#endif
        }
      }
      break;
  }
}

// The smallest rectangle around both. An empty one at (0, 0) would stretch it to the corner, so
// the caller leaves those out.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
  int x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
  return {x1, y1, x2 - x1, y2 - y1};
}

}  // namespace

// Needs positive image sizes, as it divides by them; Paint checks that first.
void ScreenPainter::Setup(const ScreenPixels& image, SDL_Surface* surface) {
  surface_ = surface;
  surfaceW_ = surface->w;
  surfaceH_ = surface->h;
  format_ = surface->format->format;
  place_ = PlaceScreen(surface->w, surface->h, image.width, image.height);
  for (size_t i = 0; i < colours_.size(); ++i) {
    const platform::Rgb& c = platform::kPalette[i];
    colours_[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
  }
  sourceColumn_.resize(static_cast<size_t>(place_.width));
  // The entries never decrease from left to right, which PaintRow's binary searches depend on.
  for (int x = 0; x < place_.width; ++x) {
    sourceColumn_[x] = place_.scaleX > 0
                           ? x / place_.scaleX
                           : static_cast<int>(int64_t{x} * image.width / place_.width);
  }
  // Placed row y shows source row floor(y * height / placed height).
  firstRow_.assign(static_cast<size_t>(image.height) + 1, place_.height);
  for (int r = 0; r <= image.height; ++r) {
    int64_t num = int64_t{r} * place_.height;
    // Rounded up to the first placed row that shows r. With 200 rows placed on 480, row 1 starts
    // at 3 and row 2 at 5, so row 1 is drawn twice. The extra last entry equals the placed height
    // and closes the final row.
    firstRow_[r] = static_cast<int>((num + image.height - 1) / image.height);
  }
  rowCount_.resize(static_cast<size_t>(image.height));
  for (int r = 0; r < image.height; ++r) rowCount_[r] = firstRow_[r + 1] - firstRow_[r];
  valid_ = true;
}

// Size and format are checked against saved copies, so surface_ is only compared and never read
// through.
bool ScreenPainter::Current(const SDL_Surface* surface, int width, int height) const {
  return valid_ && surface && surface == surface_ && surface->w == surfaceW_ &&
         surface->h == surfaceH_ && surface->format->format == format_ && width == lastWidth_ &&
         height == lastHeight_;
}

SDL_Rect ScreenPainter::PaintRow(const ScreenPixels& image, SDL_Surface* surface, int row,
                                 int first, int last) {
  // A screen taller than its placement has rows that are not shown at all.
  if (rowCount_[row] == 0) return {0, 0, 0, 0};
  // Finds the placed columns whose source lies in [first, last]. At scale 2, source column 5 alone
  // gives x0 = 10 and count = 2.
  auto begin = std::lower_bound(sourceColumn_.begin(), sourceColumn_.end(), first);
  auto end = std::upper_bound(begin, sourceColumn_.end(), last);
  int x0 = static_cast<int>(begin - sourceColumn_.begin());
  int count = static_cast<int>(end - begin);
  // With sampled columns, the changed ones may all be among those left out.
  if (count == 0) return {0, 0, 0, 0};
  int bpp = surface->format->BytesPerPixel;
  auto* base = static_cast<uint8_t*>(surface->pixels);
  auto rowStart = [&](int y) {
    return base + static_cast<size_t>(place_.y + y) * surface->pitch +
           static_cast<size_t>(place_.x + x0) * bpp;
  };
  int y0 = firstRow_[row];
  uint8_t* firstLine = rowStart(y0);
  StorePixels(firstLine, bpp, colours_.data(),
              image.pixels + static_cast<size_t>(row) * image.width, &sourceColumn_[x0], count);
  // Colours are looked up for the first line only; the repeats are copies of it.
  for (int y = y0 + 1; y < y0 + rowCount_[row]; ++y) {
    std::memcpy(rowStart(y), firstLine, static_cast<size_t>(count) * bpp);
  }
  return {place_.x + x0, place_.y + y0, count, rowCount_[row]};
}

void ScreenPainter::Paint(const ScreenPixels& image, SDL_Surface* surface,
                          std::vector<SDL_Rect>& changed) {
  if (!surface || !image.pixels || image.width <= 0 || image.height <= 0) return;
  // Must be settled before Setup, which overwrites the values Current compares.
  const bool full = !Current(surface, image.width, image.height);
  // If locking fails, last_ stays as it was, so the next call finds the same differences again.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const size_t width = static_cast<size_t>(image.width);
  if (full) {
    Setup(image, surface);
    // Clears the margins too, where an earlier placement may have left pixels.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    for (int r = 0; r < image.height; ++r) PaintRow(image, surface, r, 0, image.width - 1);
    changed.push_back({0, 0, surface->w, surface->h});
    last_.assign(image.pixels, image.pixels + width * image.height);
    lastWidth_ = image.width;
    lastHeight_ = image.height;
  } else {
    bool open = false;  // the last rectangle may still grow downwards
    for (int r = 0; r < image.height; ++r) {
      const uint8_t* now = image.pixels + r * width;
      uint8_t* before = &last_[r * width];
      // Most rows of most frames are as they were: one comparison tells.
      if (std::memcmp(now, before, width) == 0) {
        open = false;
        continue;
      }
      // The rows are known to differ, so both scans stop at a differing pixel without a bounds
      // check.
      int first = 0, last = image.width - 1;
      while (now[first] == before[first]) ++first;
      while (now[last] == before[last]) --last;
      // Recorded even when the change falls on pixels that are not shown, so it is not found again
      // next time.
      std::memcpy(before + first, now + first, static_cast<size_t>(last - first + 1));
      SDL_Rect rect = PaintRow(image, surface, r, first, last);
      // A row that drew nothing leaves `open` alone, so the rectangle above can still grow past
      // it.
      if (rect.w == 0 || rect.h == 0) continue;
      if (open) {
        // `open` is set only after this call has added a rectangle, so those already in the
        // caller's list are not touched.
        changed.back() = Union(changed.back(), rect);
      } else {
        changed.push_back(rect);
        open = true;
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace frontend::sdl
