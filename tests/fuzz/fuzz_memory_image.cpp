// Any bytes as a memory-image file, straight through the container's codec and
// against every room a table of the program has: a file is refused for exactly
// one reason or accepted with a payload that lies inside it and fits the room,
// and an accepted payload encodes to a file that is accepted again with the
// same payload.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/memory_image.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fuzz_memory_image: %s\n", what);
  std::abort();
}

namespace mi = formats::memory_image;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  // Tables the program loads into: nothing, a text block, the .ZTX layer, one
  // Canvas image, the picture buffer, and the largest payload there is.
  constexpr size_t kRooms[] = {0, 8, 23400, 20000, 40004, mi::kMaxPayload};
  for (const size_t room : kRooms) {
    const mi::Parsed parsed = mi::Check(file, room);
    const bool signed_ = size > 0 && data[0] == mi::kSignature;
    if (!signed_) {
      if (parsed.error != formats::Error::NotAMemoryImage) Fault("a foreign file not called so");
      continue;
    }
    if (size < mi::kHeaderBytes) {
      if (parsed.error != formats::Error::Truncated) Fault("a cut header not called cut short");
      continue;
    }
    const size_t declared = data[5] | static_cast<size_t>(data[6]) << 8;
    if (parsed.length != declared) Fault("a length other than the header's");
    const formats::Error want = declared > room                      ? formats::Error::TooLarge
                                : size - mi::kHeaderBytes < declared ? formats::Error::Truncated
                                                                     : formats::Error::None;
    if (parsed.error != want) Fault("the wrong reason, or none");
    if (parsed.error != formats::Error::None) continue;
    const std::span<const uint8_t> payload = mi::Payload(file, parsed);
    const std::vector<uint8_t> again = mi::Encode(payload);
    if (again.size() != mi::kHeaderBytes + payload.size()) Fault("an encoding of the wrong size");
    const mi::Parsed reread = mi::Check(again, room);
    if (reread.error != formats::Error::None || reread.length != payload.size()) {
      Fault("an accepted payload refused on its way back");
    }
    const std::span<const uint8_t> back = mi::Payload(again, reread);
    if (!std::equal(back.begin(), back.end(), payload.begin())) Fault("a payload changed");
  }
  return 0;
}
