/*
 * Encodes a picture's Canvas as a palette PNG wholly in memory and then writes it out in one go,
 * so an encoding error comes before any output is written. Export settles names and options, and
 * CanvasPng drives libpng, whose bytes arrive through AppendToVector.
 */
#include "frontend/batch/export.h"

#include <png.h>

#include <filesystem>

#include "frontend/batch/arguments.h"
#include "frontend/batch/outputs.h"
#include "frontend/indexed_png.h"
#include "platform/render.h"

namespace frontend::batch {

namespace {

// libpng calls this many times for one image, so each piece is added at the end.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

}  // namespace

std::vector<uint8_t> CanvasPng(const Canvas& canvas, int scale) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) throw BatchError("out of memory");
  png_infop info = png_create_info_struct(png);
  const int width = kCanvasWidth * scale, height = kCanvasHeight * scale;
  // Made before setjmp: a jump back must not skip the destructor of anything created after it.
  std::vector<uint8_t> row(static_cast<size_t>(width));
  // Without an error handler of its own, libpng reports a failure by jumping back here with a
  // non-zero result.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw BatchError("cannot make the PNG image");
  }
  png_set_write_fn(png, &out, AppendToVector, nullptr);
  frontend::BeginIndexedPng(png, info, width, height);
  for (int y = 0; y < height; ++y) {
    // At scale 3, x 0 to 2 read Canvas column 0 and x 3 reads column 1.
    for (int x = 0; x < width; ++x) row[x] = canvas.at(x / scale, y / scale);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

int Export(const std::vector<std::string>& words) {
  const Arguments args(words, {"-o", "--scale"}, {"--force"});
  const std::filesystem::path input = args.input();
  const std::optional<std::string> named = args.Value("-o");
  const std::filesystem::path output = named.value_or(WithExtension(input, ".png").string());
  // The lower bound of 1 keeps CanvasPng from dividing by zero.
  const int scale = args.Number("--scale", 1, 16, 1);
  const std::filesystem::path inputs[] = {input};
  const OutputName outputs[] = {{output, "the PNG image", "-o", named.has_value()}};
  const Canvas canvas = ReadPicture(input);
  CheckOutputs(inputs, outputs, args.Has("--force"));
  WriteOutput(output, CanvasPng(canvas, scale));
  return 0;
}

}  // namespace frontend::batch
