#include "frontend/batch/image_to_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render.h"

namespace frontend::batch {

namespace {

// Colours in linear light, premultiplied by their coverage (transparent parts
// count as black), and the coverage itself.
struct Linear {
  float r = 0, g = 0, b = 0, a = 0;
};

struct Lab {
  float l = 0, a = 0, b = 0;
};

float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

const std::array<float, 256>& LinearTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = SrgbToLinear(static_cast<float>(i) / 255.0f);
    return t;
  }();
  return table;
}

// OKLab: distances in it follow how different colours look.
Lab ToLab(float r, float g, float b) {
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

struct PaletteColour {
  Linear linear;
  Lab lab;
};

const std::array<PaletteColour, 16>& Palette() {
  static const std::array<PaletteColour, 16> palette = [] {
    std::array<PaletteColour, 16> p{};
    for (int i = 0; i < 16; ++i) {
      const platform::Rgb c = platform::kPalette[i];
      const auto& t = LinearTable();
      p[i].linear = {t[c.r], t[c.g], t[c.b], 1};
      p[i].lab = ToLab(t[c.r], t[c.g], t[c.b]);
    }
    return p;
  }();
  return palette;
}

int Nearest(const Lab& want) {
  int best = 0;
  float bestDistance = INFINITY;
  for (int i = 0; i < 16; ++i) {
    const Lab& p = Palette()[i].lab;
    const float dl = want.l - p.l, da = want.a - p.a, db = want.b - p.b;
    const float d = dl * dl + da * da + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// A palette colour itself (up to rounding): nothing to dither.
int ExactColour(const Linear& c) {
  for (int i = 0; i < 16; ++i) {
    const Linear& p = Palette()[i].linear;
    if (std::fabs(c.r - p.r) < 1e-4f && std::fabs(c.g - p.g) < 1e-4f &&
        std::fabs(c.b - p.b) < 1e-4f) {
      return i;
    }
  }
  return -1;
}

// Where the image lies on the Canvas: its scaled size and the Canvas position
// of its top-left corner (negative when cover crops it).
struct Placement {
  double width = 0, height = 0, left = 0, top = 0;
};

Placement Place(const RgbaImage& image, Fit fit) {
  const double w = image.width, h = image.height;
  if (fit == Fit::Stretch) return {kCanvasWidth, kCanvasHeight, 0, 0};
  const double sx = kCanvasWidth / w, sy = kCanvasHeight / h;
  const double s = fit == Fit::Contain ? std::min(sx, sy) : std::max(sx, sy);
  Placement p;
  p.width = std::max(1.0, std::round(w * s));
  p.height = std::max(1.0, std::round(h * s));
  p.left = std::floor((kCanvasWidth - p.width) / 2);
  p.top = std::floor((kCanvasHeight - p.height) / 2);
  return p;
}

// Every Canvas pixel the average of the image area it covers, each image pixel
// weighted by how much of it lies inside. Pixels outside the image stay unset.
std::vector<Linear> Resample(const RgbaImage& image, const Placement& p,
                             std::vector<bool>& covered) {
  std::vector<Linear> out(kCanvasWidth * kCanvasHeight);
  covered.assign(out.size(), false);
  const double fx = image.width / p.width, fy = image.height / p.height;
  const auto& lin = LinearTable();
  for (int cy = 0; cy < kCanvasHeight; ++cy) {
    const double y0 = (cy - p.top) * fy, y1 = (cy + 1 - p.top) * fy;
    if (y1 <= 0 || y0 >= image.height) continue;
    for (int cx = 0; cx < kCanvasWidth; ++cx) {
      const double x0 = (cx - p.left) * fx, x1 = (cx + 1 - p.left) * fx;
      if (x1 <= 0 || x0 >= image.width) continue;
      double r = 0, g = 0, b = 0, a = 0, total = 0;
      const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
      const int iy1 = std::min(image.height, static_cast<int>(std::ceil(y1)));
      const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
      const int ix1 = std::min(image.width, static_cast<int>(std::ceil(x1)));
      for (int iy = iy0; iy < iy1; ++iy) {
        const double wy = std::min<double>(iy + 1, y1) - std::max<double>(iy, y0);
        for (int ix = ix0; ix < ix1; ++ix) {
          const double weight = wy * (std::min<double>(ix + 1, x1) - std::max<double>(ix, x0));
          const uint8_t* px = &image.rgba[(static_cast<size_t>(iy) * image.width + ix) * 4];
          const double alpha = px[3] / 255.0;
          r += weight * alpha * lin[px[0]];
          g += weight * alpha * lin[px[1]];
          b += weight * alpha * lin[px[2]];
          a += weight * alpha;
          total += weight;
        }
      }
      if (total <= 0) continue;
      const size_t at = static_cast<size_t>(cy) * kCanvasWidth + cx;
      out[at] = {static_cast<float>(r / total), static_cast<float>(g / total),
                 static_cast<float>(b / total), static_cast<float>(a / total)};
      covered[at] = true;
    }
  }
  return out;
}

// An 8 x 8 Bayer pattern.
float BayerThreshold(int x, int y) {
  static constexpr int kBayer[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
      {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
      {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
  };
  return (static_cast<float>(kBayer[y % 8][x % 8]) + 0.5f) / 64.0f - 0.5f;
}

float LinearToSrgb(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// The palette's grey levels are a third apart: the pattern spreads each pixel
// over about one such step.
constexpr float kOrderedSpread = 1.0f / 3.0f;

int OrderedColour(const Linear& c, int x, int y) {
  const float t = BayerThreshold(x, y) * kOrderedSpread;
  const float r = std::clamp(LinearToSrgb(c.r) + t, 0.0f, 1.0f);
  const float g = std::clamp(LinearToSrgb(c.g) + t, 0.0f, 1.0f);
  const float b = std::clamp(LinearToSrgb(c.b) + t, 0.0f, 1.0f);
  return Nearest(ToLab(SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b)));
}

// Floyd-Steinberg in OKLab, row by row in alternating directions; transparent
// pixels take no error and pass none on.
void DiffuseErrors(const std::vector<Linear>& colours, const std::vector<bool>& opaque,
                   Canvas& canvas) {
  std::vector<Lab> want(colours.size());
  for (size_t i = 0; i < colours.size(); ++i)
    want[i] = ToLab(colours[i].r, colours[i].g, colours[i].b);
  auto spread = [&](int x, int y, const Lab& error, float share) {
    if (x < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return;
    const size_t at = static_cast<size_t>(y) * kCanvasWidth + x;
    if (!opaque[at]) return;
    Lab& w = want[at];
    // Kept within reach of the palette, so errors never run away.
    w.l = std::clamp(w.l + error.l * share, -0.1f, 1.1f);
    w.a = std::clamp(w.a + error.a * share, -0.5f, 0.5f);
    w.b = std::clamp(w.b + error.b * share, -0.5f, 0.5f);
  };
  for (int y = 0; y < kCanvasHeight; ++y) {
    const bool forward = y % 2 == 0;
    const int step = forward ? 1 : -1;
    for (int i = 0; i < kCanvasWidth; ++i) {
      const int x = forward ? i : kCanvasWidth - 1 - i;
      const size_t at = static_cast<size_t>(y) * kCanvasWidth + x;
      if (!opaque[at]) continue;
      // A palette colour that no error has reached comes out as itself.
      const int chosen = Nearest(want[at]);
      canvas.at(x, y) = static_cast<uint8_t>(chosen);
      const Lab& got = Palette()[chosen].lab;
      const Lab error{want[at].l - got.l, want[at].a - got.a, want[at].b - got.b};
      spread(x + step, y, error, 7.0f / 16);
      spread(x - step, y + 1, error, 3.0f / 16);
      spread(x, y + 1, error, 5.0f / 16);
      spread(x + step, y + 1, error, 1.0f / 16);
    }
  }
}

}  // namespace

Canvas CanvasFromImage(const RgbaImage& image, Fit fit, Dither dither) {
  std::vector<bool> covered;
  const std::vector<Linear> colours = Resample(image, Place(image, fit), covered);
  // Mostly transparent pixels (and those the image does not reach) are colour 0.
  std::vector<bool> opaque(colours.size());
  for (size_t i = 0; i < colours.size(); ++i) opaque[i] = covered[i] && colours[i].a >= 0.5f;

  Canvas canvas;
  if (dither == Dither::Floyd) {
    DiffuseErrors(colours, opaque, canvas);
    return canvas;
  }
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      const size_t at = static_cast<size_t>(y) * kCanvasWidth + x;
      if (!opaque[at]) continue;
      const Linear& c = colours[at];
      const int exact = ExactColour(c);
      int chosen = exact >= 0 ? exact : Nearest(ToLab(c.r, c.g, c.b));
      if (dither == Dither::Ordered && exact < 0) chosen = OrderedColour(c, x, y);
      canvas.at(x, y) = static_cast<uint8_t>(chosen);
    }
  }
  return canvas;
}

int NearestPaletteColour(uint8_t r, uint8_t g, uint8_t b) {
  const auto& t = LinearTable();
  return Nearest(ToLab(t[r], t[g], t[b]));
}

}  // namespace frontend::batch
