// icongen PICTURE.PIC SIZE OUT.png: the program's icon, drawn from one of its
// start-up pictures: the square around what the picture draws, scaled to SIZE
// pixels a side in the 16 colours, with the picture's black made transparent.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "frontend/indexed_png.h"
#include "frontend/program_icon.h"

namespace {

// Returns 1 so that main can report and leave in one statement; wrong usage exits with 2 instead.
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
  const std::optional<frontend::ProgramIcon> icon = frontend::DrawProgramIcon(file, side);
  if (!icon) return Fail("no whole image drawn in", argv[1]);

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
    std::copy_n(icon->pixels.begin() + static_cast<ptrdiff_t>(y) * side, side, row.begin());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0 ? 0 : Fail("cannot write", argv[3]);
}
