// Decoding of the image files import reads (PNG, JPEG, GIF, BMP, TGA) into
// plain RGBA pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace frontend::batch {

// The bytes of an image's pixels. The decoder's own buffer is kept as it is,
// never copied: a large photo would otherwise be in memory twice.
class PixelBytes {
 public:
  PixelBytes() = default;
  // A copy of bytes made elsewhere (a hand-made image).
  PixelBytes(const std::vector<uint8_t>& bytes);

  uint8_t& operator[](size_t i) { return data_.get()[i]; }
  const uint8_t& operator[](size_t i) const { return data_.get()[i]; }
  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }
  const uint8_t* begin() const { return data_.get(); }
  const uint8_t* end() const { return data_.get() + size_; }

 private:
  friend class PixelBytesAccess;
  struct Free {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t, Free> data_;
  size_t size_ = 0;
};

struct RgbaImage {
  int width = 0, height = 0;
  PixelBytes rgba;  // 4 bytes a pixel, row by row
};

// Decodes an image file's bytes, upright (a JPEG's Exif orientation applied).
// Refuses what is no image and an image larger than kMaxImageSide on a side or
// kMaxImagePixels in all, from its header, before anything is decoded; a file
// that ends before its image does; a JPEG of more than kMaxJpegScans scans; and
// a file whose data would take more memory than its declared size needs.
inline constexpr int kMaxImageSide = 16384;
inline constexpr long long kMaxImagePixels = 1LL << 25;
inline constexpr int kMaxJpegScans = 100;
RgbaImage DecodeImage(std::span<const uint8_t> bytes, const std::string& file);

}  // namespace frontend::batch
