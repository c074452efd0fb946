// Any bytes as an image for import: decoding either refuses them with a
// message or gives an image within the size limits, and laying any such image
// into the Canvas gives colours 0..15 with every fit and dither. The first byte
// picks the fit and the dither, the rest is the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "frontend/batch/arguments.h"
#include "frontend/batch/import.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_import: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace frontend::batch;
  if (size == 0) return 0;
  const Fit fit = static_cast<Fit>(data[0] % 3);
  const Dither dither = static_cast<Dither>(data[0] / 3 % 3);
  RgbaImage image;
  try {
    image = DecodeImage(std::span<const uint8_t>(data + 1, size - 1), "fuzz");
  } catch (const BatchError& e) {
    Check(e.what()[0] != '\0', "a refusal without a message");
    return 0;
  }
  Check(image.width >= 1 && image.height >= 1, "an empty image");
  Check(image.width <= kMaxImageSide && image.height <= kMaxImageSide, "an image too wide or tall");
  Check(static_cast<long long>(image.width) * image.height <= kMaxImagePixels, "too many pixels");
  Check(image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4, "pixels missing");
  const Canvas canvas = CanvasFromImage(image, fit, dither);
  for (uint8_t colour : canvas.pixels) Check(colour < 16, "a pixel that is no colour");
  return 0;
}
