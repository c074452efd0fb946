#include "frontend/headless/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "frontend/indexed_png.h"

namespace frontend::headless {

bool WritePng(const std::filesystem::path& file, const platform::IndexedImage& image) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f.get());
  frontend::BeginIndexedPng(png, info, image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * image.width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteScreenshot(const std::filesystem::path& file, const platform::Machine& m) {
  return WritePng(file, platform::RenderShown(m, true));
}

}  // namespace frontend::headless
