// The figures of bench/import_quality.sh: how near a picture's half-block
// version comes to the picture itself.
//   import_quality target IMAGE OUT.ppm
//     the image laid into the 77 x 151 pixels a conversion shows (area
//     averages in linear light, as import --fit stretch does), cut to the
//     77 x 150 pixels of 75 lines
//   import_quality score TARGET.ppm FILE...
//     for each ANSI file (ours in code page 437, chafa's in UTF-8), the 77 x 150
//     grid of palette colours it shows, against the target; one line each:
//     pixel-error seen-error strays strays-by-import's-measure chromatic-pixels
//   import_quality show FILE OUT.ppm
//     the grid an ANSI file shows, one pixel a half cell
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/batch/image_decoder.h"
#include "frontend/batch/image_to_canvas.h"
#include "platform/colour_measure.h"
#include "platform/render.h"

namespace {

// The image is scaled to 151 rows but only the first 150 are kept, so row scaling must use
// kLaidHeight and everything else kHeight. A grid holds 77 x 150 = 11550 entries in row order, two
// rows to each text line.
constexpr int kWidth = 77, kLines = 75, kHeight = 2 * kLines, kLaidHeight = 151;

using platform::colour::Lab;

// The inverse of Linear. Clamping first keeps rounding errors in an average from pushing the
// output byte outside 0..255.
double Srgb(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

Lab LabOf8(const uint8_t* rgb) {
  const auto& linear = platform::colour::LinearTable();
  return platform::colour::ToLab(linear[rgb[0]], linear[rgb[1]], linear[rgb[2]]);
}

double Distance(const Lab& x, const Lab& y) {
  return std::sqrt(platform::colour::Distance2(x, y));
}

// A file that cannot be opened yields an empty vector, not an error, so callers see it as zero
// bytes.
std::vector<uint8_t> ReadAll(const char* file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Target(const char* imageFile, const char* outFile) {
  const std::vector<uint8_t> bytes = ReadAll(imageFile);
  const frontend::batch::RgbaImage image = frontend::batch::DecodeImage(bytes, imageFile);
  const double fx = static_cast<double>(image.width) / kWidth,
               fy = static_cast<double>(image.height) / kLaidHeight;
  std::ofstream out(outFile, std::ios::binary);
  out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
  for (int cy = 0; cy < kHeight; ++cy) {
    const double y0 = cy * fy, y1 = (cy + 1) * fy;
    for (int cx = 0; cx < kWidth; ++cx) {
      const double x0 = cx * fx, x1 = (cx + 1) * fx;
      std::array<double, 3> sum{};
      double total = 0;
      for (int iy = static_cast<int>(y0); iy < std::min<int>(image.height, std::ceil(y1)); ++iy) {
        const double wy = std::min<double>(iy + 1, y1) - std::max<double>(iy, y0);
        for (int ix = static_cast<int>(x0); ix < std::min<int>(image.width, std::ceil(x1)); ++ix) {
          const double w = wy * (std::min<double>(ix + 1, x1) - std::max<double>(ix, x0));
          const uint8_t* px = &image.rgba[(static_cast<size_t>(iy) * image.width + ix) * 4];
          for (int k = 0; k < 3; ++k)
            sum[k] += w * px[3] / 255.0 * platform::colour::LinearTable()[px[k]];
          total += w;
        }
      }
      for (int k = 0; k < 3; ++k)
        out.put(static_cast<char>(std::lround(Srgb(sum[k] / total) * 255)));
    }
  }
  return out ? 0 : 1;
}

// The colour digit of an ANSI code to the palette's colour number.
constexpr int kDigitColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The palette colours an ANSI file shows in its first 75 lines: upper and
// lower half of each of the first 77 cells.
std::vector<int> Grid(const std::vector<uint8_t>& text) {
  // Cells the file never writes stay 0, so a short file counts as black there.
  std::vector<int> grid(kWidth * kHeight, 0);
  int fg = 7, bg = 0, line = 0, column = 0;
  bool bold = false, inverse = false;
  // Cells outside the grid are dropped, yet the column still advances. Long lines therefore never
  // wrap; only a newline starts the next row.
  auto put = [&](int top, int bottom) {
    if (line < kLines && column < kWidth) {
      grid[(2 * line) * kWidth + column] = top;
      grid[(2 * line + 1) * kWidth + column] = bottom;
    }
    ++column;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = text[i];
    if (c == 27 && i + 1 < text.size() && text[i + 1] == '[') {
      size_t j = i + 2;
      std::string params;
      while (j < text.size() && (text[j] < 0x40 || text[j] > 0x7E)) params += text[j++];
      // Only colour sequences have an effect. Others, cursor movement included, are skipped whole.
      if (j < text.size() && text[j] == 'm') {
        // An empty parameter list means reset, as does an empty entry between semicolons.
        std::stringstream ss(params.empty() ? "0" : params);
        std::string p;
        while (std::getline(ss, p, ';')) {
          const int v = p.empty() ? 0 : std::atoi(p.c_str());
          if (v == 0)
            fg = 7, bg = 0, bold = false, inverse = false;
          else if (v == 1)
            bold = true;
          else if (v == 22)
            bold = false;
          else if (v == 7)
            inverse = true;
          else if (v == 27)
            inverse = false;
          else if (v >= 30 && v <= 37)
            fg = kDigitColour[v - 30];
          else if (v == 39)
            fg = 7;
          else if (v >= 40 && v <= 47)
            bg = kDigitColour[v - 40];
          else if (v == 49)
            bg = 0;
          else if (v >= 90 && v <= 97)
            fg = kDigitColour[v - 90] + 8;
          else if (v >= 100 && v <= 107)
            bg = kDigitColour[v - 100] + 8;
        }
      }
      // Leaves i on the final byte of the sequence, which the loop's increment then passes. A
      // sequence cut off by the end of the file ends the loop.
      i = j;
      continue;
    }
    // Bold is applied when a cell is drawn, so its order relative to the colour code does not
    // matter: "1;31" and "31;1" both give 4 + 8 = 12. The swap comes afterwards, so inverse
    // carries the brightened colour into the background.
    int f = fg < 8 && bold ? fg + 8 : fg, b = bg;
    if (inverse) std::swap(f, b);
    if (c == '\n') {
      ++line;
      column = 0;
    } else if (c == '\r') {
    } else if (c == 223)
      put(f, b);
    else if (c == 220)
      put(b, f);
    else if (c == 219)
      put(f, f);
    else if (c == ' ')
      put(b, b);
    else if (c == 0xE2 && i + 2 < text.size() && text[i + 1] == 0x96) {
      // The third byte of the UTF-8 block character picks the shape; the two extra bytes are
      // consumed here so that the character fills one cell.
      const uint8_t k = text[i + 2];
      i += 2;
      if (k == 0x80)
        put(f, b);  // upper half
      else if (k == 0x84)
        put(b, f);  // lower half
      else if (k == 0x88)
        put(f, f);  // full block
      else
        put(f, b);
    } else if (c >= 0x20) {
      // Other text counts as plain background, its glyph ignored. UTF-8 continuation bytes take no
      // cell, which keeps a multi-byte character one column wide.
      if ((c & 0xC0) != 0x80) put(b, b);
    }
  }
  return grid;
}

// A 3 x 3 mean, standing for how neighbouring pixels merge to the eye, so dithering is judged by
// its mixture. Edges average only the neighbours that exist: 4 in a corner, 6 along a side, 9
// inside.
std::vector<Lab> Blurred(const std::vector<Lab>& image) {
  std::vector<Lab> out(image.size());
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Lab sum;
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= kWidth || yy >= kHeight) continue;
          const Lab& p = image[yy * kWidth + xx];
          sum.l += p.l, sum.a += p.a, sum.b += p.b, ++n;
        }
      }
      out[y * kWidth + x] = {sum.l / n, sum.a / n, sum.b / n};
    }
  }
  return out;
}

int Score(int argc, char** argv) {
  const std::vector<uint8_t> ppm = ReadAll(argv[2]);
  // The header the target mode writes.
  const std::string header =
      "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  if (ppm.size() != header.size() + 3u * kWidth * kHeight) {
    std::cerr << "import_quality: " << argv[2] << " is not a target\n";
    return 1;
  }
  std::vector<Lab> target(kWidth * kHeight);
  for (size_t i = 0; i < target.size(); ++i) target[i] = LabOf8(&ppm[header.size() + 3 * i]);
  const std::array<Lab, 16>& palette = platform::colour::PaletteLab();
  // Which colours count as near: the three nearest in plain OKLab, and the
  // three nearest by import's own measure, which puts the greys first for a
  // grey.
  auto nearest3 = [&](const Lab& want, bool own) {
    std::array<std::pair<double, int>, 16> ranked;
    for (int i = 0; i < 16; ++i) {
      ranked[i] = {
          own ? platform::colour::Remoteness(want, palette[i]) : Distance(want, palette[i]), i};
    }
    std::partial_sort(ranked.begin(), ranked.begin() + 3, ranked.end());
    return std::array<int, 3>{ranked[0].second, ranked[1].second, ranked[2].second};
  };
  const std::vector<Lab> seenTarget = Blurred(target);
  for (int f = 3; f < argc; ++f) {
    const std::vector<int> grid = Grid(ReadAll(argv[f]));
    std::vector<Lab> shown(grid.size());
    double pixel = 0, seen = 0;
    long strays = 0, ownStrays = 0, chromatic = 0;
    for (size_t i = 0; i < grid.size(); ++i) {
      shown[i] = palette[grid[i]];
      pixel += Distance(shown[i], target[i]);
      const std::array<int, 3> near = nearest3(target[i], false);
      strays += near[0] != grid[i] && near[1] != grid[i] && near[2] != grid[i];
      const std::array<int, 3> own = nearest3(target[i], true);
      ownStrays += own[0] != grid[i] && own[1] != grid[i] && own[2] != grid[i];
      const int g = grid[i];
      chromatic += g != 0 && g != 7 && g != 8 && g != 15;
    }
    const std::vector<Lab> seenShown = Blurred(shown);
    for (size_t i = 0; i < grid.size(); ++i) seen += Distance(seenShown[i], seenTarget[i]);
    const double n = static_cast<double>(grid.size());
    std::printf("%.5f %.5f %.5f %.5f %ld\n", pixel / n, seen / n, strays / n, ownStrays / n,
                chromatic);
  }
  return 0;
}

// The grid an ANSI file shows, as a picture.
int Show(const char* ansiFile, const char* outFile) {
  // Uses the same parser as Score, so the picture shows exactly the grid that is scored.
  const std::vector<int> grid = Grid(ReadAll(ansiFile));
  std::ofstream out(outFile, std::ios::binary);
  out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
  for (int colour : grid) {
    const platform::Rgb c = platform::kPalette[colour];
    out.put(static_cast<char>(c.r)).put(static_cast<char>(c.g)).put(static_cast<char>(c.b));
  }
  return out ? 0 : 1;
}

}  // namespace

// Exits with 0 on success, 1 when a mode fails or throws, and 2 for wrong arguments. Each test
// checks argc before it touches argv[1].
int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "target") return Target(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "show") return Show(argv[2], argv[3]);
    if (argc >= 4 && std::string(argv[1]) == "score") return Score(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "import_quality: " << e.what() << "\n";
    return 1;
  }
  std::cerr << "usage: import_quality target IMAGE OUT.ppm | score TARGET.ppm FILE... | show FILE "
               "OUT.ppm\n";
  return 2;
}
