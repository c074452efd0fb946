/*
 * Reads the drawn page back from the machine and stores it as a picture file. The payload is built
 * in plain order, has its words exchanged in place and is only then encoded, so the exchange
 * covers the leading bytes too.
 */
#include "pic_file.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "formats/pic.h"
#include "platform/block_image.h"
#include "platform/memory_image_file.h"

namespace assets {

std::vector<uint8_t> PicPayload(platform::Machine& m, int width, int height) {
  std::vector<uint8_t> payload(kLeadingBytes + platform::block_image::ByteSize(width, height), 0);
  // The loader skips the leading bytes; a signature tells a curious reader what this is.
  constexpr std::string_view kSignature = "ZUVENator picture";
  // The signature is 17 characters and must fit within kLeadingBytes, or the block image would
  // overwrite its end.
  std::copy(kSignature.begin(), kSignature.end(), payload.begin());
  m.GetBlock(0, 0, width - 1, height - 1, payload, kLeadingBytes);
  return payload;
}

bool WritePicFile(platform::Machine& m, const std::filesystem::path& file, int width, int height) {
  std::vector<uint8_t> payload = PicPayload(m, width, height);
  formats::pic::ExchangeWords(payload);
  const std::vector<uint8_t> bytes = platform::memory_image_file::Encode(payload);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace assets
