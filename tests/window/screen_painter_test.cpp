// Scaling the shown screen into the window surface.
#include "frontend/sdl/screen_painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using frontend::sdl::Placement;
using frontend::sdl::PlaceScreen;
using frontend::sdl::ScreenPainter;

// `want` lists x, y, width, height and scaleX in that order. A scaleX of 0 means that not even one
// surface pixel per source column fits, so the columns are scaled by proportion instead.
struct PlaceCase {
  int surfaceW, surfaceH, screenW, screenH;
  Placement want;
};

TEST(PlaceScreen, FourByThreeWithAWholeHorizontalScaleCentred) {
  // The scale is the largest whole number whose 4:3 picture fits both ways. For 320 columns in
  // 1920 x 1080, the width would allow 6, but 6 needs 1440 rows; 4 gives 1280 x 960, centred at
  // (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. Odd margins round down: 400 - 375 leaves 12
  // above.
  const PlaceCase cases[] = {
      {1280, 960, 320, 200, {0, 0, 1280, 960, 4}},
      {1280, 960, 640, 400, {0, 0, 1280, 960, 2}},
      {1600, 1200, 320, 200, {0, 0, 1600, 1200, 5}},
      {1600, 1200, 640, 400, {160, 120, 1280, 960, 2}},
      {1920, 1080, 320, 200, {320, 60, 1280, 960, 4}},  // full screen on a wide display
      {1920, 1080, 640, 400, {320, 60, 1280, 960, 2}},
      {1300, 700, 320, 200, {330, 110, 640, 480, 2}},
      {320, 240, 320, 200, {0, 0, 320, 240, 1}},
      {500, 400, 640, 400, {0, 12, 500, 375, 0}},  // narrower than the text screen
  };
  for (const PlaceCase& c : cases) {
    Placement p = PlaceScreen(c.surfaceW, c.surfaceH, c.screenW, c.screenH);
    SCOPED_TRACE(testing::Message() << c.surfaceW << "x" << c.surfaceH << " showing " << c.screenW
                                    << "x" << c.screenH);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
    EXPECT_EQ(p.scaleX, c.want.scaleX);
  }
}

// Surfaces have to go back through SDL_FreeSurface, so the owning pointer needs its own deleter.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface MakeSurface(int w, int h, Uint32 format = SDL_PIXELFORMAT_XRGB8888) {
  return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
}

// Reads one pixel in the surface's own format. Rows are stepped by pitch, which counts bytes and
// may include padding after the last pixel.
Uint32 At(SDL_Surface* s, int x, int y) {
  const auto* p =
      static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  // Cleared first, because 16- and 24-bit formats fill only some of the four bytes and the whole
  // value is compared with Colour's.
  Uint32 v = 0;
  SDL_memcpy(&v, p, s->format->BytesPerPixel);
  return v;
}

// Mapped through the format of the surface under test, so that the result can be compared directly
// with what At reads.
Uint32 Colour(SDL_Surface* s, int index) {
  const platform::Rgb& c = platform::kPalette[index];
  return SDL_MapRGB(s->format, c.r, c.g, c.b);
}

// Neighbouring columns differ by 7 and neighbouring rows by 3, modulo 16, so sampling one column
// or row off gives a wrong colour.
platform::IndexedImage Pattern(int w, int h) {
  platform::IndexedImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.pixels[y * w + x] = static_cast<uint8_t>((x * 7 + y * 3) % 16);
  }
  return img;
}

// Every surface pixel is the source pixel its column and row sample, or black
// outside the placed screen.
void ExpectShows(SDL_Surface* s, const platform::IndexedImage& img) {
  // The expected picture is worked out from PlaceScreen, so a fault there has to be caught by the
  // PlaceScreen test rather than here.
  Placement p = PlaceScreen(s->w, s->h, img.width, img.height);
  int wrong = 0;
  // Both loops stop at five wrong pixels, or one misplaced screen would report a failure for
  // nearly every pixel.
  for (int y = 0; y < s->h && wrong < 5; ++y) {
    for (int x = 0; x < s->w && wrong < 5; ++x) {
      Uint32 want = Colour(s, 0);
      if (x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height) {
        int sx = p.scaleX ? (x - p.x) / p.scaleX : (x - p.x) * img.width / p.width;
        // Rounding down makes row heights uneven: with 200 rows in 960, source row 3 covers
        // surface rows 15 to 19, but row 4 only 20 to 23.
        int sy = (y - p.y) * img.height / p.height;
        want = Colour(s, img.pixels[sy * img.width + sx]);
      }
      if (At(s, x, y) != want) {
        ++wrong;
        ADD_FAILURE() << "surface pixel (" << x << "," << y << ")";
      }
    }
  }
}

TEST(ScreenPainter, FirstPaintFillsTheWholeSurface) {
  // Four, two and three bytes per pixel.
  for (Uint32 format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    // This size leaves borders of 330 columns and 110 rows around a 640 x 480 picture, so the
    // stale colour must be cleared outside the screen too.
    Surface s = MakeSurface(1300, 700, format);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, 1, 2, 3));  // stale content
    ScreenPainter painter;
    std::vector<SDL_Rect> changed;
    platform::IndexedImage img = Pattern(320, 200);
    painter.Paint(img, s.get(), changed);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].w, 1300);
    EXPECT_EQ(changed[0].h, 700);
    ExpectShows(s.get(), img);
  }
}

TEST(ScreenPainter, SourceRowsShowAsNearestRowsAndColumnsAsWholeMultiples) {
  // 200 rows into 960 alternate between 4 and 5 surface rows each; the text
  // screen's 400 into 960 between 2 and 3.
  for (auto [w, h] : {std::pair{320, 200}, std::pair{640, 400}}) {
    Surface s = MakeSurface(1280, 960);
    ScreenPainter painter;
    std::vector<SDL_Rect> changed;
    platform::IndexedImage img = Pattern(w, h);
    painter.Paint(img, s.get(), changed);
    ExpectShows(s.get(), img);
  }
}

TEST(ScreenPainter, LaterPaintsReportOnlyWhatChanged) {
  Surface s = MakeSurface(1280, 960);
  ScreenPainter painter;
  std::vector<SDL_Rect> changed;
  platform::IndexedImage img = Pattern(320, 200);
  painter.Paint(img, s.get(), changed);

  // Emptied before each paint, so that the list holds only what that paint reports.
  changed.clear();
  painter.Paint(img, s.get(), changed);
  EXPECT_TRUE(changed.empty());

  // One pixel: source row 50 covers surface rows 240..244, column 100 covers 400..403.
  img.pixels[50 * 320 + 100] = 15;
  changed.clear();
  painter.Paint(img, s.get(), changed);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].x, 400);
  EXPECT_EQ(changed[0].y, 240);
  EXPECT_EQ(changed[0].w, 4);
  EXPECT_EQ(changed[0].h, 5);
  ExpectShows(s.get(), img);

  // Neighbouring rows make one rectangle spanning both; a row further down its own.
  img.pixels[60 * 320 + 10] = 15;
  img.pixels[61 * 320 + 300] = 15;
  img.pixels[100 * 320 + 0] = 15;
  changed.clear();
  painter.Paint(img, s.get(), changed);
  ASSERT_EQ(changed.size(), 2u);
  // Column 10 starts at 40 and column 300 ends before 1204; row 60 starts at 288 and row 61 ends
  // before 298. The rectangle is the union of both pixels, including unchanged ones between them.
  EXPECT_EQ(changed[0].x, 40);
  EXPECT_EQ(changed[0].y, 288);
  EXPECT_EQ(changed[0].w, 1204 - 40);
  EXPECT_EQ(changed[0].h, 298 - 288);
  EXPECT_EQ(changed[1].x, 0);
  EXPECT_EQ(changed[1].y, 480);
  ExpectShows(s.get(), img);
}

// The painter reads the pixels where they are kept (the graphics page itself) and
// remembers only what it painted: a pixel that changes and changes back is
// painted both times, and the surface always shows the pixels.
TEST(ScreenPainter, PixelsThatChangeBackArePaintedBack) {
  Surface s = MakeSurface(1280, 960);
  ScreenPainter painter;
  std::vector<SDL_Rect> changed;
  platform::IndexedImage img = Pattern(320, 200);
  // Points into img.pixels, so the writes below show through it without a copy; the vector must
  // not be resized meanwhile.
  const frontend::sdl::ScreenPixels screen{img.pixels.data(), img.width, img.height};
  EXPECT_FALSE(painter.Current(s.get(), 320, 200));
  painter.Paint(screen, s.get(), changed);
  EXPECT_TRUE(painter.Current(s.get(), 320, 200));
  EXPECT_FALSE(painter.Current(s.get(), 640, 400));

  const uint8_t was = img.pixels[120 * 320 + 7];
  // Each colour differs from the one painted just before. The middle step restores the first
  // paint's colour, which a comparison with that first picture would miss.
  for (uint8_t colour : {uint8_t{15}, was, uint8_t{15}}) {
    img.pixels[120 * 320 + 7] = colour;
    changed.clear();
    painter.Paint(screen, s.get(), changed);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].x, 28);
    EXPECT_EQ(changed[0].w, 4);
    ExpectShows(s.get(), img);
  }
  changed.clear();
  painter.Paint(screen, s.get(), changed);
  EXPECT_TRUE(changed.empty());

  painter.Invalidate();
  EXPECT_FALSE(painter.Current(s.get(), 320, 200));
}

TEST(ScreenPainter, ANewScreenSizeOrSurfaceRepaintsEverything) {
  Surface s = MakeSurface(1280, 960);
  ScreenPainter painter;
  std::vector<SDL_Rect> changed;
  painter.Paint(Pattern(320, 200), s.get(), changed);

  // The text screen: other size, same surface.
  platform::IndexedImage text = Pattern(640, 400);
  changed.clear();
  // Both sizes fill the same 1280 x 960 area, so only the changed source size calls for a full
  // repaint.
  painter.Paint(text, s.get(), changed);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].w, 1280);
  ExpectShows(s.get(), text);

  // The window was resized: a new surface with stale borders.
  Surface bigger = MakeSurface(1600, 1200);
  SDL_FillRect(bigger.get(), nullptr, SDL_MapRGB(bigger->format, 9, 9, 9));
  changed.clear();
  painter.Paint(text, bigger.get(), changed);
  ASSERT_EQ(changed.size(), 1u);
  // The full surface width, not the picture's 1280, since the borders of 160 columns each side are
  // repainted as well.
  EXPECT_EQ(changed[0].w, 1600);
  ExpectShows(bigger.get(), text);

  // Exposed: asked to repaint although nothing changed.
  painter.Invalidate();
  changed.clear();
  painter.Paint(text, bigger.get(), changed);
  EXPECT_EQ(changed.size(), 1u);
}

}  // namespace
