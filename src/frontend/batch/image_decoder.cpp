#include "frontend/batch/image_decoder.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/batch/arguments.h"
#include "frontend/batch/asked_to_end.h"
#include "frontend/batch/bmp_rle_decoder.h"
#include "frontend/batch/file_kinds.h"
#include "frontend/batch/jpeg_decoder.h"

// Every block the decoder takes comes from here: each carries its size in front
// of it, so that what one decode holds can be counted and capped.
extern "C" {
void* zuv_image_malloc(size_t size);
void* zuv_image_realloc(void* p, size_t size);
void zuv_image_free(void* p);
int zuv_asked_to_end(void);
}

namespace {

struct Allowance {
  size_t in_use = 0;
  size_t limit = SIZE_MAX;       // bytes held at once
  size_t grow_limit = SIZE_MAX;  // the largest a block may grow to
  bool refused = false;
};
thread_local Allowance allowance;

constexpr size_t kBlockHeader = 16;  // keeps the blocks 16-byte aligned

unsigned char* Base(void* p) {
  return static_cast<unsigned char*>(p) - kBlockHeader;
}

size_t BlockSize(void* p) {
  size_t size;
  std::memcpy(&size, Base(p), sizeof size);
  return size;
}

void* Track(unsigned char* base, size_t size) {
  std::memcpy(base, &size, sizeof size);
  allowance.in_use += size;
  return base + kBlockHeader;
}

bool Allowed(size_t held, size_t size) {
  if (size > SIZE_MAX - kBlockHeader || size > allowance.limit || held > allowance.limit - size) {
    allowance.refused = true;
    return false;
  }
  return true;
}

}  // namespace

extern "C" void* zuv_image_malloc(size_t size) {
  if (!Allowed(allowance.in_use, size)) return nullptr;
  auto* base = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
  return base ? Track(base, size) : nullptr;
}

extern "C" void* zuv_image_realloc(void* p, size_t size) {
  if (!p) return zuv_image_malloc(size);
  const size_t old = BlockSize(p);
  if (size > old && (size > allowance.grow_limit || !Allowed(allowance.in_use - old, size))) {
    allowance.refused = true;
    return nullptr;
  }
  auto* base = static_cast<unsigned char*>(std::realloc(Base(p), size + kBlockHeader));
  if (!base) return nullptr;
  allowance.in_use -= old;
  return Track(base, size);
}

extern "C" void zuv_image_free(void* p) {
  if (!p) return;
  allowance.in_use -= BlockSize(p);
  std::free(Base(p));
}

extern "C" int zuv_asked_to_end(void) {
  return platform::EndSignal() != 0;
}

namespace frontend::batch {

namespace {
#if defined(ZUV_HAVE_LIBJPEG)
constexpr bool kHaveLibjpeg = true;
int DecodeJpeg(const unsigned char* data, size_t size, long limit, int scans, ZuvJpeg* out) {
  return zuv_decode_jpeg(data, size, limit, scans, out);
}
#else
constexpr bool kHaveLibjpeg = false;
// Never called where libjpeg is missing.
int DecodeJpeg(const unsigned char*, size_t, long, int, ZuvJpeg*) {
  return 0;
}
#endif
}  // namespace

void PixelBytes::Free::operator()(uint8_t* p) const {
  zuv_image_free(p);
}

PixelBytes::PixelBytes(const std::vector<uint8_t>& bytes)
    : data_(static_cast<uint8_t*>(zuv_image_malloc(std::max<size_t>(bytes.size(), 1)))),
      size_(bytes.size()) {
  if (!data_) throw std::bad_alloc();
  std::copy(bytes.begin(), bytes.end(), data_.get());
}

class PixelBytesAccess {
 public:
  static PixelBytes Adopt(uint8_t* owned, size_t size) {
    PixelBytes p;
    p.data_.reset(owned);
    p.size_ = size;
    return p;
  }
};

namespace {

// ---- what the file's own structure says ---------------------------------------

enum class Format { Png, Jpeg, Gif, Bmp, Other };

struct Bytes {
  std::span<const uint8_t> b;
  size_t size() const { return b.size(); }
  bool Has(size_t at, size_t n) const { return at <= b.size() && n <= b.size() - at; }
  long long be16(size_t at) const { return b[at] << 8 | b[at + 1]; }
  long long be32(size_t at) const {
    return static_cast<long long>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
  }
  long long le16(size_t at) const { return b[at] | b[at + 1] << 8; }
  long long le32(size_t at) const {
    return static_cast<int32_t>(
        static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
        static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
  }
  bool Starts(std::string_view magic, size_t at = 0) const {
    return Has(at, magic.size()) &&
           std::equal(magic.begin(), magic.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char m, uint8_t c) { return static_cast<uint8_t>(m) == c; });
  }
};

// Where a JPEG's start-of-image marker ends, or 0 for no JPEG. Decoders take any
// run of fill bytes before the marker, so the walk must too.
size_t JpegStart(const Bytes& b) {
  size_t at = 0;
  while (at < b.size() && b.b[at] == 0xff) ++at;
  return at >= 1 && at < b.size() && b.b[at] == 0xd8 ? at + 1 : 0;
}

Format FormatOf(const Bytes& b) {
  if (b.Starts("\x89PNG\r\n\x1a\n")) return Format::Png;
  if (JpegStart(b) > 0) return Format::Jpeg;
  if (b.Starts("GIF8")) return Format::Gif;
  if (b.Starts("BM")) return Format::Bmp;
  return Format::Other;
}

std::string SizeText(long long width, long long height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// The size the header of a PNG, GIF or BMP file declares, read here because the
// decoder itself gives up on a huge one without saying how huge.
std::optional<std::pair<long long, long long>> DeclaredSize(const Bytes& b) {
  switch (FormatOf(b)) {
    case Format::Png:
      if (b.size() >= 24) return std::pair(b.be32(16), b.be32(20));
      break;
    case Format::Gif:
      if (b.size() >= 10) return std::pair(b.le16(6), b.le16(8));
      break;
    case Format::Bmp:
      if (b.size() >= 26) return std::pair(b.le32(18), std::llabs(b.le32(22)));
      break;
    default:
      break;
  }
  return std::nullopt;
}

[[noreturn]] void RefuseSize(const std::string& file, long long width, long long height) {
  throw BatchError(file + " is " + SizeText(width, height) + ", larger than the " +
                   std::to_string(kMaxImageSide) + " pixels a side and " +
                   std::to_string(kMaxImagePixels) + " pixels in all this command reads");
}

[[noreturn]] void RefuseCutShort(const std::string& file) {
  throw BatchError(file + " is cut short");
}

bool TooLarge(long long width, long long height) {
  return width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels;
}

// What walking a file's blocks found: whether it holds the whole image, and
// what the decoder needs to be told.
struct Layout {
  bool cut_short = false;
  bool bad_tables = false;  // JPEG: a Huffman table of more codes than there are
  int scans = 0;            // JPEG
  int orientation = 1;      // JPEG, from Exif
  size_t png_raw = 0;       // PNG: the bytes its image data inflates to
  double png_gamma = 0;     // PNG: the gAMA its samples are stored with
  bool png_srgb = false;    // PNG: an sRGB or ICC profile chunk, which outranks gAMA
};

// The Exif orientation (1-8) in an APP1 segment's body, or 0.
int ExifOrientation(const Bytes& b, size_t at, size_t length) {
  if (length < 14 || !b.Starts(std::string_view("Exif\0\0", 6), at)) return 0;
  const Bytes tiff{b.b.subspan(at + 6, length - 6)};
  const bool big = tiff.Starts("MM");
  if (!big && !tiff.Starts("II")) return 0;
  auto u16 = [&](size_t i) { return big ? tiff.be16(i) : tiff.le16(i); };
  auto u32 = [&](size_t i) {
    return big ? tiff.be32(i) : static_cast<long long>(static_cast<uint32_t>(tiff.le32(i)));
  };
  const auto ifd = static_cast<size_t>(u32(4));
  if (!tiff.Has(ifd, 2)) return 0;
  const auto entries = static_cast<size_t>(u16(ifd));
  for (size_t i = 0; i < entries; ++i) {
    const size_t entry = ifd + 2 + i * 12;
    if (!tiff.Has(entry, 12)) return 0;
    if (u16(entry) == 0x0112 && u16(entry + 2) == 3 && u32(entry + 4) == 1) {
      const auto value = static_cast<int>(u16(entry + 8));
      return value >= 1 && value <= 8 ? value : 0;
    }
  }
  return 0;
}

// Whether every Huffman table of a DHT segment's body declares at most the 256
// codes a table holds. Decoders index fixed tables by the counts, so a table of
// more codes is no JPEG, whatever a lenient decoder would make of it.
bool HuffmanTablesFit(const Bytes& b, size_t at, size_t length) {
  const size_t end = at + length;
  while (at < end) {
    // A table that runs past its segment would be read from what follows.
    if (!b.Has(at, 17) || at + 17 > end) return false;
    int codes = 0;
    for (size_t i = 1; i <= 16; ++i) codes += b.b[at + i];
    if (codes > 256) return false;
    at += 17 + static_cast<size_t>(codes);
  }
  return true;
}

// Segments up to the end-of-image marker, counting the scans and skipping the
// data of each.
Layout WalkJpeg(const Bytes& b) {
  Layout layout;
  size_t at = JpegStart(b);
  while (true) {
    // Fill bytes, and stray ones a decoder passes over, before a marker.
    while (at < b.size() && b.b[at] != 0xff) ++at;
    while (at < b.size() && b.b[at] == 0xff) ++at;
    if (at >= b.size()) {
      layout.cut_short = true;
      return layout;
    }
    const uint8_t marker = b.b[at++];
    if (marker == 0xd9) return layout;
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;
    if (!b.Has(at, 2) || !b.Has(at, static_cast<size_t>(b.be16(at)))) {
      layout.cut_short = true;
      return layout;
    }
    const auto length = static_cast<size_t>(b.be16(at));
    if (marker == 0xc4 && !HuffmanTablesFit(b, at + 2, length >= 2 ? length - 2 : 0)) {
      layout.bad_tables = true;
    }
    if (marker == 0xe1 && layout.orientation == 1) {
      if (const int o = ExifOrientation(b, at + 2, length >= 2 ? length - 2 : 0)) {
        layout.orientation = o;
      }
    }
    at += std::max<size_t>(length, 2);
    if (marker != 0xda) continue;
    ++layout.scans;
    // The scan's data: 0xFF is followed by a stuffed zero or a restart marker.
    while (true) {
      const void* mark = at < b.size() ? std::memchr(&b.b[at], 0xff, b.size() - at) : nullptr;
      at = mark ? static_cast<size_t>(static_cast<const uint8_t*>(mark) - b.b.data()) : b.size();
      if (!b.Has(at, 2)) {
        layout.cut_short = true;
        return layout;
      }
      const uint8_t next = b.b[at + 1];
      if (next == 0 || (next >= 0xd0 && next <= 0xd7) || next == 0xff) {
        at += next == 0xff ? 1 : 2;
        continue;
      }
      break;
    }
  }
}

// The bytes a PNG's rows take before filtering is undone, one filter byte each.
size_t PngRawSize(long long width, long long height, int depth, int colour, bool interlaced) {
  const int samples = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
  auto rows = [&](long long w, long long h) -> size_t {
    if (w <= 0 || h <= 0) return 0;
    return static_cast<size_t>(h) * (1 + static_cast<size_t>((w * samples * depth + 7) / 8));
  };
  if (!interlaced) return rows(width, height);
  static constexpr int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  size_t total = 0;
  for (const auto& p : kPass) {
    total += rows((width - p[0] + p[2] - 1) / p[2], (height - p[1] + p[3] - 1) / p[3]);
  }
  return total;
}

Layout WalkPng(const Bytes& b) {
  Layout layout;
  size_t at = 8;
  while (true) {
    if (!b.Has(at, 8) || !b.Has(at + 8, static_cast<size_t>(b.be32(at))) ||
        !b.Has(at + 8 + static_cast<size_t>(b.be32(at)), 4)) {
      layout.cut_short = true;
      return layout;
    }
    const auto length = static_cast<size_t>(b.be32(at));
    if (b.Starts("IHDR", at + 4) && length >= 13) {
      layout.png_raw = PngRawSize(b.be32(at + 8), b.be32(at + 12), b.b[at + 16], b.b[at + 17],
                                  b.b[at + 20] != 0);
    }
    if (b.Starts("gAMA", at + 4) && length == 4) layout.png_gamma = b.be32(at + 8) / 100000.0;
    if (b.Starts("sRGB", at + 4) || b.Starts("iCCP", at + 4)) layout.png_srgb = true;
    if (b.Starts("IEND", at + 4)) return layout;
    at += 12 + length;
  }
}

// The pixels the LZW data of a GIF image gives, counted without making them:
// each code stands for a string one longer than the code before it.
long long LzwPixels(const std::vector<uint8_t>& data, int min_size) {
  if (min_size < 1 || min_size > 11) return -1;
  const int clear = 1 << min_size, end = clear + 1;
  std::vector<long long> length(4096, 1);
  int size = min_size + 1, next = clear + 2, previous = -1;
  long long total = 0;
  size_t bit = 0;
  while (bit + static_cast<size_t>(size) <= data.size() * 8) {
    int code = 0;
    for (int i = 0; i < size; ++i, ++bit) code |= (data[bit / 8] >> (bit % 8) & 1) << i;
    if (code == clear) {
      size = min_size + 1, next = clear + 2, previous = -1;
      continue;
    }
    if (code == end) break;
    if (previous < 0) {
      if (code >= clear) return -1;
      total += 1;
    } else {
      if (code > next) return -1;
      const long long run = code == next ? length[previous] + 1 : length[code];
      if (next < 4096) {
        length[next] = length[previous] + 1;
        if (++next == 1 << size && size < 12) ++size;
      }
      total += run;
    }
    previous = code;
  }
  return total;
}

Layout WalkGif(const Bytes& b) {
  Layout layout;
  layout.cut_short = true;
  if (!b.Has(0, 13)) return layout;
  size_t at = 13;
  if (b.b[10] & 0x80) at += 3u << ((b.b[10] & 7) + 1);
  // Sub-blocks up to their terminator, their bytes kept when `data` is given.
  auto blocks = [&](std::vector<uint8_t>* data) {
    while (at < b.size() && b.b[at] != 0) {
      const size_t n = b.b[at];
      if (data && b.Has(at + 1, n)) data->insert(data->end(), &b.b[at + 1], &b.b[at + 1] + n);
      at += 1 + n;
    }
    if (at >= b.size()) return false;
    ++at;
    return true;
  };
  while (at < b.size()) {
    const uint8_t kind = b.b[at];
    if (kind == 0x21) {
      at += 2;
      if (!blocks(nullptr)) return layout;
    } else if (kind == 0x2c) {
      if (!b.Has(at, 11)) return layout;
      const long long pixels = b.le16(at + 5) * b.le16(at + 7);
      const uint8_t flags = b.b[at + 9];
      at += 10;
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);
      if (at >= b.size()) return layout;
      const int min_size = b.b[at++];
      std::vector<uint8_t> data;
      if (!blocks(&data)) return layout;
      const long long given = LzwPixels(data, min_size);
      // Data the decoder will call broken is left for it to name.
      layout.cut_short = given >= 0 && given < pixels;
      return layout;
    } else {
      // No image at all, or something the decoder will name.
      layout.cut_short = false;
      return layout;
    }
  }
  return layout;
}

Layout WalkBmp(const Bytes& b) {
  Layout layout;
  if (!b.Has(0, 18) || !b.Has(14, static_cast<size_t>(std::max(0LL, b.le32(14))))) {
    layout.cut_short = true;
    return layout;
  }
  const long long header = b.le32(14);
  if (header < 40) return layout;  // the old small header: the decoder checks it
  const long long width = b.le32(18), height = std::llabs(b.le32(22));
  const long long bits = b.le16(28), compression = b.le32(30);
  const long long offset = b.le32(10);
  if (compression != 0 && compression != 3) return layout;
  if (width <= 0 || height <= 0 || bits <= 0 || offset < 0) return layout;
  const long long stride = (width * bits + 31) / 32 * 4;
  layout.cut_short = static_cast<long long>(b.size()) < offset + stride * height;
  return layout;
}

// A TGA: the header, its id and colour map, then either the pixels or runs of them.
Layout WalkTga(const Bytes& b) {
  Layout layout;
  if (!b.Has(0, 18)) {
    layout.cut_short = true;
    return layout;
  }
  const int type = b.b[2];
  const long long map_entries = b.b[1] ? b.le16(5) : 0;
  const long long width = b.le16(12), height = b.le16(14);
  const long long pixel = (b.b[16] + 7) / 8;
  size_t at = 18 + b.b[0] + static_cast<size_t>(map_entries * ((b.b[7] + 7) / 8));
  long long pixels = width * height;
  if (type >= 1 && type <= 3) {
    layout.cut_short = !b.Has(at, static_cast<size_t>(pixels * pixel));
  } else if (type >= 9 && type <= 11) {
    while (pixels > 0) {
      if (at >= b.size()) {
        layout.cut_short = true;
        break;
      }
      const int head = b.b[at++];
      const long long count = (head & 0x7f) + 1;
      at += static_cast<size_t>(head & 0x80 ? pixel : count * pixel);
      pixels -= count;
    }
    if (at > b.size()) layout.cut_short = true;
  }
  return layout;
}

Layout Walk(const Bytes& b) {
  switch (FormatOf(b)) {
    case Format::Png:
      return WalkPng(b);
    case Format::Jpeg:
      return WalkJpeg(b);
    case Format::Gif:
      return WalkGif(b);
    case Format::Bmp:
      return WalkBmp(b);
    case Format::Other:
      return WalkTga(b);
  }
  return {};
}

// Why the decoder will not read a BMP it knows, when it is one of those.
void RefuseUnreadBmp(const Bytes& b, const std::string& file) {
  if (FormatOf(b) != Format::Bmp || !b.Has(0, 34) || b.le32(14) < 40) return;
  const long long compression = b.le32(30);
  if (compression == 4 || compression == 5) {
    throw BatchError(file + " is a BMP holding a " + (compression == 4 ? "JPEG" : "PNG") +
                     ", which import does not read");
  }
}

// ---- the pixels ---------------------------------------------------------------

// Sets the decode's memory allowance for as long as it lives.
class AllowanceScope {
 public:
  AllowanceScope(size_t budget, size_t grow_limit) : saved_(allowance) {
    allowance.limit = allowance.in_use + budget;
    allowance.grow_limit = grow_limit;
    allowance.refused = false;
  }
  ~AllowanceScope() {
    allowance.limit = saved_.limit;
    allowance.grow_limit = saved_.grow_limit;
    allowance.refused = saved_.refused;
  }
  bool refused() const { return allowance.refused; }
  AllowanceScope(const AllowanceScope&) = delete;
  AllowanceScope& operator=(const AllowanceScope&) = delete;

 private:
  Allowance saved_;
};

using Owned = std::unique_ptr<uint8_t, void (*)(void*)>;

// RGBA pixels as they were stored, turned upright: flips in place, turns into
// a buffer of their own.
Owned Upright(Owned pixels, int width, int height, int orientation) {
  auto* px = reinterpret_cast<uint32_t*>(pixels.get());
  const auto w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  if (orientation == 2 || orientation == 4) {
    for (size_t y = 0; y < h; ++y) {
      if (orientation == 2) std::reverse(px + y * w, px + y * w + w);
      if (orientation == 4 && y < h - 1 - y) {
        std::swap_ranges(px + y * w, px + y * w + w, px + (h - 1 - y) * w);
      }
    }
  }
  if (orientation == 3) std::reverse(px, px + w * h);
  if (orientation < 5) return pixels;
  Owned out(static_cast<uint8_t*>(zuv_image_malloc(w * h * 4)), zuv_image_free);
  if (!out) throw std::bad_alloc();
  auto* dst = reinterpret_cast<uint32_t*>(out.get());
  // Turned a quarter, the picture is `height` wide and `width` tall.
  for (size_t y = 0; y < w; ++y) {
    for (size_t x = 0; x < h; ++x) {
      size_t sx = y, sy = x;  // 5: across the diagonal
      if (orientation == 6) sx = y, sy = h - 1 - x;
      if (orientation == 7) sx = w - 1 - y, sy = h - 1 - x;
      if (orientation == 8) sx = w - 1 - y, sy = x;
      *dst++ = px[sy * w + sx];
    }
  }
  return out;
}

// A PNG's samples stored with a gAMA of their own, turned into the sRGB that
// everything after the decoder takes them in, as a browser shows them. The
// usual 1/2.2 is sRGB near enough and is left alone, as is a gAMA that a
// profile chunk outranks or that no encoder would write.
void ApplyPngGamma(uint8_t* rgba, size_t pixels, const Layout& layout) {
  const double gamma = layout.png_gamma;
  if (layout.png_srgb || gamma < 0.05 || gamma > 5 || std::fabs(gamma * 2.2 - 1) < 0.05) return;
  std::array<uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    const double linear = std::pow(v / 255.0, 1 / gamma);
    const double shown =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    table[static_cast<size_t>(v)] =
        static_cast<uint8_t>(std::lround(std::clamp(shown, 0.0, 1.0) * 255));
  }
  for (size_t i = 0; i < pixels; ++i, rgba += 4) {
    rgba[0] = table[rgba[0]];
    rgba[1] = table[rgba[1]];
    rgba[2] = table[rgba[2]];
  }
}

// A BMP with the 56-byte header Photoshop writes, whose four colour masks end
// it, as the same BMP with the 108-byte header the decoder reads masks from:
// it would take the masks from the pixels after the header.
std::optional<std::vector<uint8_t>> AsV4Header(const Bytes& b) {
  if (!b.Has(0, 70) || b.le32(14) != 56 || b.le32(30) != 3) return std::nullopt;
  constexpr size_t kMore = 108 - 56;
  std::vector<uint8_t> out(b.b.begin(), b.b.begin() + 70);
  auto put32 = [&](size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(10, static_cast<uint32_t>(b.le32(10)) + kMore);
  put32(14, 108);
  const std::string_view srgb = "BGRs";  // the colour space; its end points and gammas unused
  out.insert(out.end(), srgb.begin(), srgb.end());
  out.resize(out.size() + kMore - srgb.size(), 0);
  out.insert(out.end(), b.b.begin() + 70, b.b.end());
  return out;
}

// A BMP whose alpha is 0 at every pixel has an alpha channel it never uses:
// many programs write one so, with or without a mask that names it. It is
// opaque, as browsers show it, not wholly transparent.
void OpaqueUnlessAlphaUsed(uint8_t* rgba, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i) {
    if (rgba[i * 4 + 3] != 0) return;
  }
  for (size_t i = 0; i < pixels; ++i) rgba[i * 4 + 3] = 255;
}

}  // namespace

RgbaImage DecodeImage(std::span<const uint8_t> bytes, const std::string& file) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw BatchError(file + " is too large");
  const Bytes b{bytes};
  const auto length = static_cast<int>(bytes.size());
  const Format format = FormatOf(b);
  // A JPEG is walked whole before any decoder reads it: a lenient decoder
  // indexes its tables by whatever counts the file declares.
  if (format == Format::Jpeg) {
    const Layout jpeg = WalkJpeg(b);
    if (jpeg.cut_short) RefuseCutShort(file);
    if (jpeg.bad_tables) {
      throw BatchError(file + " is a damaged JPEG: a table of its codes does not add up");
    }
  }
  if (format == Format::Bmp) {
    if (const std::optional<std::vector<uint8_t>> v4 = AsV4Header(b)) return DecodeImage(*v4, file);
    if (const std::optional<RleBmp> rle = FindRleBmp(bytes, file)) {
      if (TooLarge(rle->width, rle->height)) RefuseSize(file, rle->width, rle->height);
      const size_t size = static_cast<size_t>(rle->width) * rle->height * 4;
      Owned pixels(static_cast<uint8_t*>(zuv_image_malloc(size)), zuv_image_free);
      if (!pixels) throw std::bad_alloc();
      DecodeRleBmp(bytes, *rle, pixels.get(), file);
      RgbaImage image;
      image.width = rle->width;
      image.height = rle->height;
      image.rgba = PixelBytesAccess::Adopt(pixels.release(), size);
      return image;
    }
  }
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    const char* reason = stbi_failure_reason();
    const auto declared = DeclaredSize(b);
    if (declared && TooLarge(declared->first, declared->second)) {
      RefuseSize(file, declared->first, declared->second);
    }
    RefuseUnreadBmp(b, file);
    if (format != Format::Other && Walk(b).cut_short) RefuseCutShort(file);
    if (reason && std::string_view(reason) == "too large") {
      throw BatchError(file + " declares an image too large to decode");
    }
    const std::string other = OtherImageKind(bytes);
    if (!other.empty()) {
      throw BatchError(file + " is " + other +
                       ", which import does not read: it reads PNG, JPEG, GIF, BMP and TGA");
    }
    throw BatchError(file + " is not an image this command reads (PNG, JPEG, GIF, BMP or TGA)");
  }
  // A BMP stored top row first declares a negative height, which the decoder
  // passes on as it stands.
  if (format == Format::Bmp) height = std::abs(height);
  if (width < 1 || height < 1) throw BatchError(file + " holds an empty image");
  if (TooLarge(width, height)) RefuseSize(file, width, height);
  const Layout layout = Walk(b);
  if (layout.cut_short) RefuseCutShort(file);
  if (layout.scans > kMaxJpegScans) {
    throw BatchError(file + " holds " + std::to_string(layout.scans) + " scans, more than the " +
                     std::to_string(kMaxJpegScans) + " a JPEG encoder writes");
  }

  // What decoding the declared size can take, with room for the blocks a
  // decoder rounds up to and for the file's own compressed data; a PNG's data
  // may not inflate much past what its rows need.
  const size_t padded = (static_cast<size_t>(width) + 32) * (static_cast<size_t>(height) + 32);
  const size_t budget = 32 * padded + 2 * bytes.size() + (4 << 20);
  const size_t grow_limit =
      format == Format::Png ? 2 * layout.png_raw + 2 * bytes.size() + (64 << 10) : SIZE_MAX;
  Owned pixels(nullptr, zuv_image_free);
  // The browser build has no libjpeg: there a JPEG goes through stb_image too,
  // its scans counted and its size bounded all the same.
  if (kHaveLibjpeg && format == Format::Jpeg) {
    ZuvJpeg jpeg;
    if (!DecodeJpeg(bytes.data(), bytes.size(), static_cast<long>(budget), kMaxJpegScans, &jpeg)) {
      if (jpeg.asked_to_end) ThrowIfAskedToEnd();
      // The walk found every segment and the end marker: data that runs out
      // before the picture is whole is damaged, not cut short.
      if (jpeg.cut_short) {
        throw BatchError(file +
                         " is a damaged JPEG: its data runs out before its picture is whole");
      }
      if (jpeg.too_many_scans) {
        throw BatchError(file + " holds more than the " + std::to_string(kMaxJpegScans) +
                         " scans a JPEG encoder writes");
      }
      throw BatchError("cannot decode " + file + ": " + jpeg.message);
    }
    pixels.reset(jpeg.pixels);
    width = jpeg.width;
    height = jpeg.height;
  } else {
    const AllowanceScope scope(budget, grow_limit);
    pixels.reset(stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4));
    if (!pixels) {
      if (scope.refused()) {
        throw BatchError(file + " holds more image data than its " + SizeText(width, height) +
                         " need");
      }
      throw BatchError("cannot decode " + file + ": " + std::string(stbi_failure_reason()));
    }
  }
  if (format == Format::Png) {
    ApplyPngGamma(pixels.get(), static_cast<size_t>(width) * height, layout);
  }
  if (format == Format::Bmp)
    OpaqueUnlessAlphaUsed(pixels.get(), static_cast<size_t>(width) * height);
  int orientation = format == Format::Jpeg ? layout.orientation : 1;
  // A TGA whose header says its pixels run right to left: the decoder only
  // follows the row order.
  if (format == Format::Other && b.Has(17, 1) && (b.b[17] & 0x10)) orientation = 2;
  pixels = Upright(std::move(pixels), width, height, orientation);
  RgbaImage image;
  if (orientation >= 5) std::swap(width, height);
  image.width = width;
  image.height = height;
  image.rgba = PixelBytesAccess::Adopt(pixels.release(), static_cast<size_t>(width) * height * 4);
  return image;
}

}  // namespace frontend::batch
