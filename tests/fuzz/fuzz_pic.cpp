// Any bytes as the payload of a .PIC picture: the word exchange is its own
// inverse, and a payload said to hold a whole image holds one once exchanged.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/block_image.h"
#include "formats/pic.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fuzz_pic: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace pic = formats::pic;
  const std::span<const uint8_t> payload(data, size);
  const bool whole = pic::HoldsWholeImage(payload);
  if (size < pic::kWordBytes) {
    if (whole) Fault("a payload too short for its words was taken");
    return 0;
  }
  std::vector<uint8_t> exchanged(payload.begin(), payload.end());
  pic::ExchangeWords(exchanged);
  if (whole != formats::block_image::HoldsWholeImage(exchanged, pic::kImageAt)) {
    Fault("the check disagrees with the exchanged image");
  }
  pic::ExchangeWords(exchanged);
  if (!std::equal(exchanged.begin(), exchanged.end(), payload.begin())) {
    Fault("exchanging twice changed the payload");
  }
  return 0;
}
