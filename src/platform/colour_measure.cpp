/*
 * Matches a byte-per-channel sRGB colour to one of the sixteen palette entries. Channels pass
 * through a linear-light table into Lab, where squared distance plus a penalty on tinted entries
 * ranks the candidates. Both tables are built once, on first use, the palette's from the linear
 * one.
 */
#include "platform/colour_measure.h"

#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace platform::colour {

namespace {

constexpr float kNeutralChroma = 0.04f;
constexpr float kNeutralWeight = 30.0f;

float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

const std::array<float, 256>& LinearTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = SrgbToLinear(static_cast<float>(i) / 255.0f);
    return t;
  }();
  return table;
}

// Takes linear light, not sRGB values. Equal channels give a and b near zero, which the neutral
// test in Remoteness relies on.
Lab ToLab(float r, float g, float b) {
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float Distance2(const Lab& x, const Lab& y) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

const std::array<Lab, 16>& PaletteLab() {
  static const std::array<Lab, 16> palette = [] {
    std::array<Lab, 16> p{};
    const auto& t = LinearTable();
    for (size_t i = 0; i < p.size(); ++i) {
      const Rgb c = kPalette[i];
      p[i] = ToLab(t[c.r], t[c.g], t[c.b]);
    }
    return p;
  }();
  return palette;
}

// Steers near-grey colours away from tinted entries: at chroma 0.02 `hold` is 0.5, so the entry's
// squared chroma is added 7.5 times; from 0.04 up nothing is added. The arguments are not
// interchangeable.
float Remoteness(const Lab& want, const Lab& palette) {
  const float chroma = std::sqrt(want.a * want.a + want.b * want.b);
  const float hold = std::max(0.0f, 1.0f - chroma / kNeutralChroma);
  return Distance2(want, palette) +
         kNeutralWeight * hold * hold * (palette.a * palette.a + palette.b * palette.b);
}

int Nearest(const Lab& want) {
  int best = 0;
  float bestDistance = INFINITY;
  for (int i = 0; i < 16; ++i) {
    const float d = Remoteness(want, PaletteLab()[static_cast<size_t>(i)]);
    // Strictly less, so a tie keeps the lower index.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

int NearestPaletteColour(uint8_t r, uint8_t g, uint8_t b) {
  const auto& t = LinearTable();
  return Nearest(ToLab(t[r], t[g], t[b]));
}

}  // namespace platform::colour
