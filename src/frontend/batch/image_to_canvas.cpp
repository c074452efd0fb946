#include "frontend/batch/image_to_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "frontend/batch/asked_to_end.h"
#include "platform/colour_measure.h"
#include "platform/render.h"

namespace frontend::batch {

namespace {

// Colours in linear light, premultiplied by their coverage (transparent parts
// count as black), and the coverage itself.
struct Linear {
  float r = 0, g = 0, b = 0, a = 0;
};

using platform::colour::Distance2;
using platform::colour::Lab;
using platform::colour::LinearTable;
using platform::colour::Nearest;
using platform::colour::Remoteness;
using platform::colour::ToLab;

// The palette colours in linear light; their OKLab forms are PaletteLab's.
const std::array<Linear, 16>& LinearPalette() {
  static const std::array<Linear, 16> palette = [] {
    std::array<Linear, 16> p{};
    const auto& t = LinearTable();
    for (size_t i = 0; i < p.size(); ++i) {
      const platform::Rgb c = platform::kPalette[i];
      p[i] = {t[c.r], t[c.g], t[c.b], 1};
    }
    return p;
  }();
  return palette;
}

const Lab& LabOf(int colour) {
  return platform::colour::PaletteLab()[static_cast<size_t>(colour)];
}

// A palette colour itself (up to rounding): nothing to dither.
int ExactColour(const Linear& c) {
  for (int i = 0; i < 16; ++i) {
    const Linear& p = LinearPalette()[i];
    if (std::fabs(c.r - p.r) < 1e-4f && std::fabs(c.g - p.g) < 1e-4f &&
        std::fabs(c.b - p.b) < 1e-4f) {
      return i;
    }
  }
  return -1;
}

// The columns a conversion shows: the last two Canvas columns never reach an
// .ANS file, so the picture is laid into the ones before them.
constexpr int kShownWidth = kCanvasWidth - 2;

// Where the image lies on the Canvas: its scaled size and the Canvas position
// of its top-left corner (negative when cover crops it).
struct Placement {
  double width = 0, height = 0, left = 0, top = 0;
};

Placement Place(const RgbaImage& image, Fit fit, int areaWidth) {
  const double w = image.width, h = image.height;
  if (fit == Fit::Stretch) return {static_cast<double>(areaWidth), kCanvasHeight, 0, 0};
  const double sx = areaWidth / w, sy = kCanvasHeight / h;
  const double s = fit == Fit::Contain ? std::min(sx, sy) : std::max(sx, sy);
  Placement p;
  p.width = std::max(1.0, std::round(w * s));
  p.height = std::max(1.0, std::round(h * s));
  p.left = std::floor((areaWidth - p.width) / 2);
  p.top = std::floor((kCanvasHeight - p.height) / 2);
  return p;
}

// The image pixels one Canvas pixel spans along one axis, and how much of
// each lies inside it.
struct Span {
  int first = 0, last = 0;  // image pixels [first, last)
  std::vector<double> weight;
  double total = 0;
};

Span SpanOf(double from, double to, int size) {
  Span span;
  span.first = std::max(0, static_cast<int>(std::floor(from)));
  span.last = std::min(size, static_cast<int>(std::ceil(to)));
  for (int i = span.first; i < span.last; ++i) {
    const double w = std::min<double>(i + 1, to) - std::max<double>(i, from);
    span.weight.push_back(w);
    span.total += w;
  }
  return span;
}

// Every Canvas pixel of the area the average of the image area it covers,
// each image pixel weighted by how much of it lies inside. Pixels outside the
// image stay unset. The weights part into a row and a column share, so the
// image rows of a Canvas row are summed first, then the columns of that sum:
// each image pixel is read once.
std::vector<Linear> Resample(const RgbaImage& image, const Placement& p, int areaWidth,
                             std::vector<bool>& covered) {
  std::vector<Linear> out(kCanvasWidth * kCanvasHeight);
  covered.assign(out.size(), false);
  const double fx = image.width / p.width, fy = image.height / p.height;
  const auto& lin = LinearTable();
  std::vector<Span> columns(areaWidth);
  for (int cx = 0; cx < areaWidth; ++cx) {
    const double x0 = (cx - p.left) * fx, x1 = (cx + 1 - p.left) * fx;
    if (x1 <= 0 || x0 >= image.width) continue;
    columns[cx] = SpanOf(x0, x1, image.width);
  }
  // One Canvas row's image rows summed: premultiplied r, g, b and coverage
  // for every image column.
  std::vector<float> rows(static_cast<size_t>(image.width) * 4);
  std::array<float, 256> coverage{};
  for (int i = 0; i < 256; ++i) coverage[i] = static_cast<float>(i) / 255.0f;
  for (int cy = 0; cy < kCanvasHeight; ++cy) {
    // A row of a large picture is a few milliseconds of work.
    ThrowIfAskedToEnd();
    const double y0 = (cy - p.top) * fy, y1 = (cy + 1 - p.top) * fy;
    if (y1 <= 0 || y0 >= image.height) continue;
    const Span span = SpanOf(y0, y1, image.height);
    std::fill(rows.begin(), rows.end(), 0.0f);
    for (int iy = span.first; iy < span.last; ++iy) {
      const auto wy = static_cast<float>(span.weight[iy - span.first]);
      const uint8_t* px = &image.rgba[static_cast<size_t>(iy) * image.width * 4];
      float* sum = rows.data();
      for (int ix = 0; ix < image.width; ++ix, px += 4, sum += 4) {
        const float weight = wy * coverage[px[3]];
        sum[0] += weight * lin[px[0]];
        sum[1] += weight * lin[px[1]];
        sum[2] += weight * lin[px[2]];
        sum[3] += weight;
      }
    }
    for (int cx = 0; cx < areaWidth; ++cx) {
      const Span& column = columns[cx];
      const double total = span.total * column.total;
      if (total <= 0) continue;
      double r = 0, g = 0, b = 0, a = 0;
      for (int ix = column.first; ix < column.last; ++ix) {
        const double wx = column.weight[ix - column.first];
        const float* sum = &rows[static_cast<size_t>(ix) * 4];
        r += wx * sum[0];
        g += wx * sum[1];
        b += wx * sum[2];
        a += wx * sum[3];
      }
      const size_t at = static_cast<size_t>(cy) * kCanvasWidth + cx;
      out[at] = {static_cast<float>(r / total), static_cast<float>(g / total),
                 static_cast<float>(b / total), static_cast<float>(a / total)};
      covered[at] = true;
    }
  }
  return out;
}

// What a cell can show: one colour, or two of which at most one is bright
// (the conversion writes the lower of two bright colours dark).
bool CellShows(int top, int bottom) {
  return top == bottom || top < 8 || bottom < 8;
}

// A whole Canvas as export writes it (79 x 151 pixels, or a whole multiple,
// every pixel opaque and in the palette) comes back pixel for pixel in the
// columns a conversion shows; of two bright colours in a cell the lower
// becomes its dark counterpart, as the conversion writes it, so the picture
// shows as it did.
bool ExportedCanvas(const RgbaImage& image, Canvas& canvas) {
  if (image.width % kCanvasWidth != 0 || static_cast<long>(image.width) * kCanvasHeight !=
                                             static_cast<long>(image.height) * kCanvasWidth)
    return false;
  std::vector<bool> covered;
  const std::vector<Linear> colours =
      Resample(image, Place(image, Fit::Stretch, kCanvasWidth), kCanvasWidth, covered);
  Canvas exported;
  for (size_t i = 0; i < colours.size(); ++i) {
    const int exact = colours[i].a > 0.9999f ? ExactColour(colours[i]) : -1;
    if (exact < 0) return false;
    if (static_cast<int>(i % kCanvasWidth) < kShownWidth)
      exported.pixels[i] = static_cast<uint8_t>(exact);
  }
  for (int y = 0; y + 1 < kCanvasHeight; y += 2) {
    for (int x = 0; x < kShownWidth; ++x) {
      uint8_t& top = exported.at(x, y);
      uint8_t& bottom = exported.at(x, y + 1);
      if (CellShows(top, bottom)) continue;
      uint8_t& lower = top < bottom ? top : bottom;
      lower = static_cast<uint8_t>(lower - 8);
    }
  }
  canvas = exported;
  return true;
}

// An 8 x 8 Bayer pattern, thresholds in (0, 1).
float BayerThreshold(int x, int y) {
  static constexpr int kBayer[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
      {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
      {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
  };
  return (static_cast<float>(kBayer[y % 8][x % 8]) + 0.5f) / 64.0f;
}

// The palette colours a pixel may take: the few that lie nearest its source
// colour, so a dither only mixes colours that bracket what is there (a blue
// robe in blues, black and grey, never in magenta). Transparent pixels and
// those the picture does not reach hold colour 0 alone.
constexpr int kChoices = 3;

struct Choices {
  std::array<uint8_t, kChoices> colour{};
  int count = 1;
};

Choices NearestChoices(const Lab& source) {
  std::array<std::pair<float, int>, 16> ranked;
  for (int i = 0; i < 16; ++i) ranked[i] = {Remoteness(source, LabOf(i)), i};
  std::partial_sort(ranked.begin(), ranked.begin() + kChoices, ranked.end());
  Choices c;
  for (int i = 0; i < kChoices; ++i) c.colour[i] = static_cast<uint8_t>(ranked[i].second);
  c.count = kChoices;
  return c;
}

// A source colour this near a palette colour is that colour, flat: no
// dither, and no error handed on, so flat areas stay clean.
constexpr float kFlat = 0.03f;

struct Pixel {
  Lab source;
  Choices choices;
  bool opaque = false;
  bool flat = false;
};

std::vector<Pixel> Pixels(const std::vector<Linear>& colours, const std::vector<bool>& opaque) {
  std::vector<Pixel> pixels(colours.size());
  for (size_t i = 0; i < colours.size(); ++i) {
    Pixel& p = pixels[i];
    p.opaque = opaque[i];
    if (!p.opaque) {
      p.choices.count = 1;
      continue;
    }
    p.source = ToLab(colours[i].r, colours[i].g, colours[i].b);
    p.choices = NearestChoices(p.source);
    const int exact = ExactColour(colours[i]);
    const float nearest = Distance2(p.source, LabOf(p.choices.colour[0]));
    p.flat = exact >= 0 || nearest < kFlat * kFlat;
    if (exact >= 0) p.choices.colour[0] = static_cast<uint8_t>(exact);
    if (p.flat) p.choices.count = 1;
  }
  return pixels;
}

// The pair a cell shows: of the pairs it can show from its pixels' choices,
// the one nearest to what each pixel wants. When the choices hold no such
// pair (two bright colours apart), any pair the cell can show is weighed.
std::pair<int, int> BestPair(const Pixel& top, const Lab& wantTop, const Pixel& bottom,
                             const Lab& wantBottom) {
  auto cost = [&](int t, int b) {
    return (top.opaque ? Distance2(wantTop, LabOf(t)) : 0.0f) +
           (bottom.opaque ? Distance2(wantBottom, LabOf(b)) : 0.0f);
  };
  std::pair<int, int> best{-1, -1};
  float bestCost = INFINITY;
  for (int i = 0; i < top.choices.count; ++i) {
    for (int j = 0; j < bottom.choices.count; ++j) {
      const int t = top.choices.colour[i], b = bottom.choices.colour[j];
      if (!CellShows(t, b)) continue;
      const float c = cost(t, b);
      if (c < bestCost) {
        bestCost = c;
        best = {t, b};
      }
    }
  }
  if (best.first >= 0) return best;
  for (int t = 0; t < 16; ++t) {
    for (int b = 0; b < 16; ++b) {
      if (!CellShows(t, b) || (!top.opaque && t != 0) || (!bottom.opaque && b != 0)) continue;
      const float c = cost(t, b);
      if (c < bestCost) {
        bestCost = c;
        best = {t, b};
      }
    }
  }
  return best;
}

// How far the error handed on may take a pixel from its own colour (in
// OKLab): enough to mix the colours around it, never so far that it runs away.
constexpr float kErrorReach = 0.12f;
// The share of a pixel's error its neighbours take.
constexpr float kErrorKept = 0.85f;

Lab Want(const Pixel& p, const Lab& error) {
  if (p.flat) return p.source;
  return {p.source.l + std::clamp(error.l, -kErrorReach, kErrorReach),
          p.source.a + std::clamp(error.a, -kErrorReach, kErrorReach),
          p.source.b + std::clamp(error.b, -kErrorReach, kErrorReach)};
}

// Error diffusion cell by cell: both pixels of a cell are chosen together
// from what the cell can show, and their errors, in OKLab as they look, go
// on to the next cell and the next line, in alternating directions.
void DiffuseErrors(const std::vector<Pixel>& pixels, Canvas& canvas) {
  std::vector<Lab> error(pixels.size());
  auto spread = [&](int x, int y, const Lab& e, float share) {
    if (x < 0 || x >= kShownWidth || y >= kCanvasHeight) return;
    const size_t at = static_cast<size_t>(y) * kCanvasWidth + x;
    if (!pixels[at].opaque) return;
    const float s = share * kErrorKept;
    error[at] = {error[at].l + e.l * s, error[at].a + e.a * s, error[at].b + e.b * s};
  };
  for (int y = 0; y < kCanvasHeight; y += 2) {
    const bool forward = y / 2 % 2 == 0;
    const int step = forward ? 1 : -1;
    const bool pair = y + 1 < kCanvasHeight;
    for (int i = 0; i < kShownWidth; ++i) {
      const int x = forward ? i : kShownWidth - 1 - i;
      const size_t t = static_cast<size_t>(y) * kCanvasWidth + x;
      const size_t b = t + kCanvasWidth;
      const Pixel& top = pixels[t];
      const Pixel none;
      const Pixel& bottom = pair ? pixels[b] : none;
      if (!top.opaque && !bottom.opaque) continue;
      const Lab wantTop = Want(top, error[t]);
      const Lab wantBottom = pair ? Want(bottom, error[b]) : Lab{};
      const auto [ct, cb] = BestPair(top, wantTop, bottom, wantBottom);
      canvas.at(x, y) = static_cast<uint8_t>(ct);
      if (pair) canvas.at(x, y + 1) = static_cast<uint8_t>(cb);
      auto miss = [&](const Pixel& p, const Lab& want, int chosen) {
        if (!p.opaque || p.flat) return Lab{};
        const Lab& got = LabOf(chosen);
        return Lab{want.l - got.l, want.a - got.a, want.b - got.b};
      };
      const Lab et = miss(top, wantTop, ct);
      spread(x + step, y, et, 7.0f / 16);
      spread(x + step, y + 1, et, 2.0f / 16);
      spread(x - step, y + 2, et, 2.0f / 16);
      spread(x, y + 2, et, 4.0f / 16);
      spread(x + step, y + 2, et, 1.0f / 16);
      if (!pair) continue;
      const Lab eb = miss(bottom, wantBottom, cb);
      spread(x + step, y + 1, eb, 7.0f / 16);
      spread(x - step, y + 2, eb, 3.0f / 16);
      spread(x, y + 2, eb, 5.0f / 16);
      spread(x + step, y + 2, eb, 1.0f / 16);
    }
  }
}

// The ordered pattern: each pixel mixes the two of its choices whose blend
// in linear light comes nearest to its colour, in the share the blend needs;
// the Bayer threshold picks one of the two. Cells that come out as two bright
// colours are then chosen again as a pair.
void OrderedPattern(const std::vector<Pixel>& pixels, const std::vector<Linear>& colours,
                    Canvas& canvas) {
  std::vector<Lab> want(pixels.size());
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kShownWidth; ++x) {
      const size_t at = static_cast<size_t>(y) * kCanvasWidth + x;
      const Pixel& p = pixels[at];
      if (!p.opaque) continue;
      want[at] = p.source;
      int chosen = p.choices.colour[0];
      float bestError = INFINITY;
      for (int i = 0; i < p.choices.count; ++i) {
        for (int j = i + 1; j < p.choices.count; ++j) {
          const Linear& a = LinearPalette()[p.choices.colour[i]];
          const Linear& b = LinearPalette()[p.choices.colour[j]];
          const Linear& c = colours[at];
          const float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b;
          const float span = dr * dr + dg * dg + db * db;
          if (span <= 0) continue;
          const float share = std::clamp(
              ((c.r - a.r) * dr + (c.g - a.g) * dg + (c.b - a.b) * db) / span, 0.0f, 1.0f);
          const Lab mixed = ToLab(a.r + share * dr, a.g + share * dg, a.b + share * db);
          const float e = Distance2(mixed, p.source);
          if (e < bestError) {
            bestError = e;
            chosen = share > BayerThreshold(x, y) ? p.choices.colour[j] : p.choices.colour[i];
          }
        }
      }
      canvas.at(x, y) = static_cast<uint8_t>(chosen);
      want[at] = LabOf(chosen);
    }
  }
  for (int y = 0; y + 1 < kCanvasHeight; y += 2) {
    for (int x = 0; x < kShownWidth; ++x) {
      if (CellShows(canvas.at(x, y), canvas.at(x, y + 1))) continue;
      const size_t t = static_cast<size_t>(y) * kCanvasWidth + x;
      const size_t b = t + kCanvasWidth;
      const auto [ct, cb] = BestPair(pixels[t], pixels[t].source, pixels[b], pixels[b].source);
      canvas.at(x, y) = static_cast<uint8_t>(ct);
      canvas.at(x, y + 1) = static_cast<uint8_t>(cb);
    }
  }
}

// The nearest colours alone, a cell's pair chosen together.
void NearestColours(const std::vector<Pixel>& pixels, Canvas& canvas) {
  for (int y = 0; y < kCanvasHeight; y += 2) {
    const bool pair = y + 1 < kCanvasHeight;
    for (int x = 0; x < kShownWidth; ++x) {
      const size_t t = static_cast<size_t>(y) * kCanvasWidth + x;
      const Pixel none;
      const Pixel& bottom = pair ? pixels[t + kCanvasWidth] : none;
      const auto [ct, cb] = BestPair(pixels[t], pixels[t].source, bottom, bottom.source);
      canvas.at(x, y) = static_cast<uint8_t>(ct);
      if (pair) canvas.at(x, y + 1) = static_cast<uint8_t>(cb);
    }
  }
}

}  // namespace

Canvas CanvasFromImage(const RgbaImage& image, Fit fit, Dither dither) {
  Canvas canvas;
  if (ExportedCanvas(image, canvas)) return canvas;
  std::vector<bool> covered;
  const std::vector<Linear> colours =
      Resample(image, Place(image, fit, kShownWidth), kShownWidth, covered);
  // Mostly transparent pixels (and those the image does not reach) are colour 0.
  std::vector<bool> opaque(colours.size());
  for (size_t i = 0; i < colours.size(); ++i) opaque[i] = covered[i] && colours[i].a >= 0.5f;
  const std::vector<Pixel> pixels = Pixels(colours, opaque);
  switch (dither) {
    case Dither::Floyd:
      DiffuseErrors(pixels, canvas);
      break;
    case Dither::Ordered:
      OrderedPattern(pixels, colours, canvas);
      break;
    case Dither::None:
      NearestColours(pixels, canvas);
      break;
  }
  return canvas;
}

}  // namespace frontend::batch
