// Any bytes as a .ZUV picture file, straight through the codec: it either refuses
// them or gives a Canvas of colours 0..15; an accepted file's Canvas encodes to a
// file that decodes to the same Canvas, and the program's own save of a Canvas is
// always accepted.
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
  const std::vector<uint8_t> again = formats::zuv::Encode(decoded.canvas);
  if (again.size() != formats::memory_image::kHeaderBytes + formats::zuv::kPayloadBytes) {
    Fault("a save of the wrong length");
  }
  const formats::zuv::Decoded reread = formats::zuv::Decode(again);
  if (reread.error != formats::Error::None) Fault("the program's own save was refused");
  if (reread.canvas.pixels != decoded.canvas.pixels) Fault("a Canvas changed on its way back");
  return 0;
}
