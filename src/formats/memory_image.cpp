#include "formats/memory_image.h"

namespace formats::memory_image {

std::vector<uint8_t> Encode(std::span<const uint8_t> payload) {
  // The length field holds 16 bits; callers refuse larger tables before encoding.
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes + payload.size());
  size_t n = payload.size();
  out.push_back(kSignature);
  out.push_back(0);  // segment
  out.push_back(0);
  out.push_back(0);  // offset
  out.push_back(0);
  out.push_back(static_cast<uint8_t>(n & 0xFF));
  out.push_back(static_cast<uint8_t>((n >> 8) & 0xFF));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

Parsed Check(std::span<const uint8_t> file, size_t room) {
  Parsed p;
  if (file.empty() || file[0] != kSignature) {
    p.error = Error::NotAMemoryImage;
    return p;
  }
  // The signature is there but the header is cut short: a damaged image, not a
  // foreign file.
  if (file.size() < kHeaderBytes) {
    p.error = Error::Truncated;
    return p;
  }
  p.length = file[5] | (file[6] << 8);
  if (p.length > room) {
    p.error = Error::TooLarge;
  } else if (file.size() - kHeaderBytes < p.length) {
    p.error = Error::Truncated;
  }
  return p;
}

}  // namespace formats::memory_image
