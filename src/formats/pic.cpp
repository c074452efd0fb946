/*
 * Tests a stored picture by undoing its word exchange on a copy, so the caller's bytes stay as
 * stored.
 */
#include "formats/pic.h"

#include <vector>

#include "formats/block_image.h"

namespace formats::pic {

bool HoldsWholeImage(std::span<const uint8_t> payload) {
  // The exchange reaches byte 127, so a shorter payload must stop here.
  if (payload.size() < kWordBytes) return false;
  std::vector<uint8_t> exchanged(payload.begin(), payload.end());
  ExchangeWords(exchanged);
  return block_image::HoldsWholeImage(exchanged, kImageAt);
}

}  // namespace formats::pic
