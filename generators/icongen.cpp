// icongen PICTURE.PIC SIZE OUT.png: the program's icon, drawn from one of its
// start-up pictures: the square around what the picture draws, scaled to SIZE
// pixels a side in the 16 colours, with the picture's black made transparent.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "formats/block_image.h"
#include "formats/memory_image.h"
#include "formats/pic.h"
#include "frontend/indexed_png.h"

namespace {

namespace bi = formats::block_image;
namespace mi = formats::memory_image;

int Fail(const char* what, const char* file) {
  std::fprintf(stderr, "icongen: %s %s\n", what, file);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icongen PICTURE.PIC SIZE OUT.png\n");
    return 2;
  }
  const int side = std::atoi(argv[2]);
  if (side < 16 || side > 512) return Fail("cannot make an icon of size", argv[2]);
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  const mi::Parsed parsed = mi::Check(file, mi::kMaxPayload);
  if (parsed.error != formats::Error::None) return Fail("not a picture file:", argv[1]);
  std::vector<uint8_t> payload(mi::Payload(file, parsed).begin(), mi::Payload(file, parsed).end());
  if (!formats::pic::HoldsWholeImage(payload)) return Fail("no whole image in", argv[1]);
  formats::pic::ExchangeWords(payload);
  const bi::Size size = *bi::ReadSize(payload, formats::pic::kImageAt);
  auto pixel = [&](int x, int y) {
    return bi::PixelAt(payload, formats::pic::kImageAt, size, x, y);
  };

  // What the picture draws: everything that is not the black background.
  int left = size.width, top = size.height, right = -1, bottom = -1;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      if (pixel(x, y) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return Fail("nothing drawn in", argv[1]);
  const int span = std::max(right - left, bottom - top) + 1;
  const int x0 = (left + right + 1 - span) / 2, y0 = (top + bottom + 1 - span) / 2;

  std::FILE* out = std::fopen(argv[3], "wb");
  if (!out) return Fail("cannot write", argv[3]);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return Fail("cannot make the PNG image", argv[3]);
  }
  png_init_io(png, out);
  frontend::BeginIndexedPng(png, info, side, side, true);
  std::vector<png_byte> row(static_cast<size_t>(side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int px = x0 + x * span / side, py = y0 + y * span / side;
      const bool inside = px >= 0 && py >= 0 && px < size.width && py < size.height;
      row[static_cast<size_t>(x)] = static_cast<png_byte>(inside ? pixel(px, py) : 0);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0 ? 0 : Fail("cannot write", argv[3]);
}
