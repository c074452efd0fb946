// Any bytes as a .ZUV picture file, straight through the codec: it either refuses
// them for the container's reason or its own, or gives a Canvas of colours 0..15
// that is 0 wherever the file's image does not reach. A file of a save's length
// round-trips: its Canvas saves to a file that reads back to the same Canvas.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/memory_image.h"
#include "formats/zuv.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fuzz_zuv: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const formats::zuv::Decoded decoded = formats::zuv::Decode(file);
  const formats::memory_image::Parsed parsed =
      formats::memory_image::Check(file, formats::zuv::kLoadRoom);
  if (parsed.error != formats::Error::None && decoded.error != parsed.error) {
    Fault("a file the container refuses was read for its own reason");
  }
  if (decoded.error != formats::Error::None) return 0;
  for (uint8_t colour : decoded.canvas.pixels) {
    if (colour > 15) Fault("a pixel outside the 16 colours");
  }
  const formats::memory_image::Parsed payload = formats::memory_image::Check(file, size);
  const std::span<const uint8_t> image = formats::memory_image::Payload(file, payload);
  const int width = image[0] | image[1] << 8, height = image[2] | image[3] << 8;
  for (int y = 0; y < formats::zuv::kCanvasHeight; ++y) {
    for (int x = 0; x < formats::zuv::kCanvasWidth; ++x) {
      if ((x >= width || y >= height) && decoded.canvas.at(x, y) != 0) {
        Fault("a pixel beyond the file's image");
      }
    }
  }
  // Encoding a whole Canvas is the costly part: only for files of a save's length.
  if (size != formats::memory_image::kHeaderBytes + formats::zuv::kPayloadBytes) return 0;
  const std::vector<uint8_t> again = formats::zuv::Encode(decoded.canvas);
  if (again.size() != formats::memory_image::kHeaderBytes + formats::zuv::kPayloadBytes) {
    Fault("a save of the wrong length");
  }
  const formats::zuv::Decoded reread = formats::zuv::Decode(again);
  if (reread.error != formats::Error::None) Fault("the program's own save was refused");
  if (reread.canvas.pixels != decoded.canvas.pixels) Fault("a Canvas changed on its way back");
  return 0;
}
