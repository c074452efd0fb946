#include "frontend/batch/image_decoder.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "frontend/batch/arguments.h"

namespace frontend::batch {

namespace {

std::string SizeText(long long width, long long height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// The size the header of a PNG, GIF or BMP file declares, read here because the
// decoder itself gives up on a huge one without saying how huge.
std::optional<std::pair<long long, long long>> DeclaredSize(std::span<const uint8_t> b) {
  auto be32 = [&](size_t at) {
    return static_cast<long long>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
  };
  auto le16 = [&](size_t at) { return static_cast<long long>(b[at] | b[at + 1] << 8); };
  auto le32 = [&](size_t at) {
    return static_cast<long long>(static_cast<int32_t>(
        static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
        static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24));
  };
  auto starts = [&](std::string_view magic) {
    return b.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), b.begin(),
                      [](char m, uint8_t c) { return static_cast<uint8_t>(m) == c; });
  };
  if (starts("\x89PNG\r\n\x1a\n") && b.size() >= 24) return std::pair(be32(16), be32(20));
  if (starts("GIF8") && b.size() >= 10) return std::pair(le16(6), le16(8));
  if (starts("BM") && b.size() >= 26) return std::pair(le32(18), std::llabs(le32(22)));
  return std::nullopt;
}

[[noreturn]] void RefuseSize(const std::string& file, long long width, long long height) {
  throw BatchError(file + " is " + SizeText(width, height) + ", larger than the " +
                   std::to_string(kMaxImageSide) + " pixels a side and " +
                   std::to_string(kMaxImagePixels) + " pixels in all this command reads");
}

bool TooLarge(long long width, long long height) {
  return width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels;
}

}  // namespace

RgbaImage DecodeImage(std::span<const uint8_t> bytes, const std::string& file) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw BatchError(file + " is too large");
  const auto length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    const char* reason = stbi_failure_reason();
    const auto declared = DeclaredSize(bytes);
    if (declared && TooLarge(declared->first, declared->second)) {
      RefuseSize(file, declared->first, declared->second);
    }
    if (reason && std::string_view(reason) == "too large") {
      throw BatchError(file + " declares an image too large to decode");
    }
    throw BatchError(file + " is not an image this command reads (PNG, JPEG, GIF, BMP or TGA)");
  }
  if (width < 1 || height < 1) throw BatchError(file + " holds an empty image");
  if (TooLarge(width, height)) RefuseSize(file, width, height);
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) {
    throw BatchError("cannot decode " + file + ": " + std::string(stbi_failure_reason()));
  }
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * height * 4);
  return image;
}

}  // namespace frontend::batch
