/*
 * Turns a picture of colour indexes into PNG bytes in memory, then hands them over to replace the
 * target file. Encoding is finished before the disk is touched, so a libpng failure shows as an
 * empty vector and no write is tried. The screenshot path renders the machine's screen first and
 * reports which failure occurred.
 */
#include "frontend/headless/png_writer.h"

#include <png.h>

#include "frontend/indexed_png.h"
#include "platform/replace_file.h"

namespace frontend::headless {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const platform::IndexedImage& image) {
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  // An error in a libpng call below jumps back here: both structs are freed and the bytes
  // collected so far dropped.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    bytes.clear();
    return bytes;
  }
  png_set_write_fn(png, &bytes, &AppendBytes, &NoFlush);
  frontend::BeginIndexedPng(png, info, image.width, image.height);
  // Rows lie width bytes apart, one index per byte; the packing set in BeginIndexedPng puts two
  // into each output byte.
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * image.width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

bool WritePng(const std::filesystem::path& file, const platform::IndexedImage& image) {
  std::vector<uint8_t> bytes = EncodePng(image);
  return !bytes.empty() && platform::ReplaceFile(file, bytes) == platform::Failure::None;
}

platform::Failure WriteScreenshot(const std::filesystem::path& file, const platform::Machine& m) {
  std::vector<uint8_t> bytes = EncodePng(platform::RenderShown(m, true));
  if (bytes.empty()) return platform::Failure::OutOfMemory;
  return platform::ReplaceFile(file, bytes);
}

}  // namespace frontend::headless
