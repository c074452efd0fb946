#include "platform/block_pack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/block_image.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZUV_HAS_AVX2_PATH 1
#define ZUV_AVX2 __attribute__((target("avx2")))
#endif

namespace platform::block_pack {

namespace {

static_assert(std::endian::native == std::endian::little, "pixel i is byte i of a word");

// A plane byte has the leftmost of its eight pixels in the top bit.
constexpr uint64_t kEveryByte = 0x0101010101010101ull;

// ---- eight pixels in a 64-bit word, pixel i in byte i ------------------------------

uint64_t LoadPixels(const uint8_t* p, int count) {
  uint64_t v = 0;
  if (count == 8) {
    std::memcpy(&v, p, 8);  // one load
  } else {
    std::memcpy(&v, p, static_cast<size_t>(count));
  }
  return v;
}

void StorePixels(uint8_t* p, int count, uint64_t v) {
  if (count == 8) {
    std::memcpy(p, &v, 8);
  } else {
    std::memcpy(p, &v, static_cast<size_t>(count));
  }
}

// Bit `plane` of each of the eight pixels, pixel 0 in the top bit. The multiply
// sends bit 8i to bit 63 - i, and no two products meet, so nothing carries.
uint8_t PlaneByte(uint64_t pixels, int plane) {
  return static_cast<uint8_t>((((pixels >> plane) & kEveryByte) * 0x8040201008040201ull) >> 56);
}

// The eight bits of a plane byte spread to bit 0 of the eight pixel bytes.
constexpr std::array<uint64_t, 256> kSpread = [] {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < 8; ++i) {
      if (b & (0x80 >> i)) t[b] |= uint64_t{1} << (8 * i);
    }
  }
  return t;
}();

template <PutMode mode>
uint64_t ApplyMode(uint64_t pixels, uint64_t held) {
  if constexpr (mode == PutMode::Inverse) pixels ^= kEveryByte * 0x0F;  // 15 - c
  if constexpr (mode == PutMode::Xor) pixels ^= held;
  return pixels;
}

void PackRowPortable(const uint8_t* src, int width, uint8_t* out, size_t slice, size_t byte) {
  for (; byte < slice; ++byte) {
    const int first = static_cast<int>(byte) * 8;
    const uint64_t pixels = LoadPixels(src + first, std::min(8, width - first));
    for (int p = 0; p < 4; ++p) out[p * slice + byte] = PlaneByte(pixels, p);
  }
}

template <PutMode mode>
void UnpackRowPortable(const uint8_t* in, size_t slice, uint8_t* dst, int width, size_t byte) {
  for (; byte < slice; ++byte) {
    const int first = static_cast<int>(byte) * 8;
    const int count = std::min(8, width - first);
    const uint64_t pixels = kSpread[in[byte]] | kSpread[in[slice + byte]] << 1 |
                            kSpread[in[2 * slice + byte]] << 2 | kSpread[in[3 * slice + byte]] << 3;
    const uint64_t held = mode == PutMode::Xor ? LoadPixels(dst + first, count) : 0;
    StorePixels(dst + first, count, ApplyMode<mode>(pixels, held));
  }
}

// ---- thirty-two pixels in an AVX2 register -----------------------------------------

#if defined(ZUV_HAS_AVX2_PATH)
// The bit of each of eight pixels within its plane byte, in pixel order.
constexpr uint64_t kPixelBits = 0x0102040810204080ull;

// `n` 0xFF bytes then zeros, from kKeep + 32 - n for n up to 32: the pixels of a
// row's last vector that belong to the row.
alignas(32) constexpr std::array<uint8_t, 64> kKeep = [] {
  std::array<uint8_t, 64> k{};
  for (int i = 0; i < 32; ++i) k[i] = 0xFF;
  return k;
}();
const uint8_t* KeepFirst(int n) {
  return kKeep.data() + 32 - n;
}

// The first `n` (1 to 4) bytes at `p`, little-endian.
uint32_t LoadUpToFour(const uint8_t* p, size_t n) {
  uint16_t two = 0;
  uint32_t four = 0;
  switch (n) {
    case 1:
      return p[0];
    case 2:
      std::memcpy(&two, p, 2);
      return two;
    case 3:
      std::memcpy(&two, p, 2);
      return two | uint32_t{p[2]} << 16;
    default:
      std::memcpy(&four, p, 4);
      return four;
  }
}

void StoreUpToFour(uint8_t* p, size_t n, uint32_t v) {
  switch (n) {
    case 1:
      p[0] = static_cast<uint8_t>(v);
      break;
    case 2:
      std::memcpy(p, &v, 2);
      break;
    case 3:
      std::memcpy(p, &v, 2);
      p[2] = static_cast<uint8_t>(v >> 16);
      break;
    default:
      std::memcpy(p, &v, 4);
      break;
  }
}

ZUV_AVX2 inline void PackThirtyTwo(__m256i pixels, uint8_t* out, size_t slice, size_t count) {
  const __m256i reverse = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,  //
                                           7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  const __m256i v = _mm256_shuffle_epi8(pixels, reverse);
  const auto mask = [](int m) { return static_cast<uint32_t>(m); };
  StoreUpToFour(out, count, mask(_mm256_movemask_epi8(_mm256_slli_epi16(v, 7))));
  StoreUpToFour(out + slice, count, mask(_mm256_movemask_epi8(_mm256_slli_epi16(v, 6))));
  StoreUpToFour(out + 2 * slice, count, mask(_mm256_movemask_epi8(_mm256_slli_epi16(v, 5))));
  StoreUpToFour(out + 3 * slice, count, mask(_mm256_movemask_epi8(_mm256_slli_epi16(v, 4))));
}

ZUV_AVX2 void PackRowsAvx2(const PageRows& rows, int width, int height, uint8_t* out) {
  const size_t slice = block_image::SliceBytes(width);
  const uint8_t* src = rows.first;
  for (int row = 0; row < height; ++row, src += rows.stride, out += 4 * slice) {
    size_t byte = 0;
    for (; (byte + 4) * 8 <= static_cast<size_t>(width); byte += 4) {
      PackThirtyTwo(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + byte * 8)),
                    out + byte, slice, 4);
    }
    const int left = width - static_cast<int>(byte) * 8;
    if (left <= 0) continue;
    if (src + byte * 8 + 32 > rows.end) {
      PackRowPortable(src, width, out, slice, byte);
      continue;
    }
    const __m256i keep = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(KeepFirst(left)));
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + byte * 8));
    PackThirtyTwo(_mm256_and_si256(v, keep), out + byte, slice, slice - byte);
  }
}

// The pixels that have bit `plane` set among thirty-two, from four bytes of the
// plane: byte k goes to pixels 8k .. 8k + 7 (each lane holds all four).
ZUV_AVX2 inline __m256i PlaneBits32(uint32_t four, int plane) {
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                          2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i bits = _mm256_set1_epi64x(static_cast<int64_t>(kPixelBits));
  const __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(four)), spread);
  const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(v, bits), bits);
  return _mm256_and_si256(set, _mm256_set1_epi8(static_cast<char>(1 << plane)));
}

// Thirty-two pixels from four bytes of each plane (fewer when fewer are left).
ZUV_AVX2 inline __m256i UnpackThirtyTwo(const uint8_t* in, size_t slice, size_t count) {
  const __m256i low = _mm256_or_si256(PlaneBits32(LoadUpToFour(in, count), 0),
                                      PlaneBits32(LoadUpToFour(in + slice, count), 1));
  const __m256i high = _mm256_or_si256(PlaneBits32(LoadUpToFour(in + 2 * slice, count), 2),
                                       PlaneBits32(LoadUpToFour(in + 3 * slice, count), 3));
  return _mm256_or_si256(low, high);
}

template <PutMode mode>
ZUV_AVX2 inline __m256i ApplyModeAvx2(__m256i pixels, __m256i held) {
  if constexpr (mode == PutMode::Inverse) pixels = _mm256_xor_si256(pixels, _mm256_set1_epi8(0x0F));
  if constexpr (mode == PutMode::Xor) pixels = _mm256_xor_si256(pixels, held);
  return pixels;
}

template <PutMode mode>
ZUV_AVX2 void UnpackRowsAvx2(const uint8_t* in, const PageRows& rows, int width, int height) {
  const size_t slice = block_image::SliceBytes(width);
  uint8_t* dst = rows.first;
  for (int row = 0; row < height; ++row, in += 4 * slice, dst += rows.stride) {
    size_t byte = 0;
    for (; (byte + 4) * 8 <= static_cast<size_t>(width); byte += 4) {
      auto* at = reinterpret_cast<__m256i*>(dst + byte * 8);
      const __m256i held = mode == PutMode::Xor ? _mm256_loadu_si256(at) : _mm256_setzero_si256();
      _mm256_storeu_si256(at, ApplyModeAvx2<mode>(UnpackThirtyTwo(in + byte, slice, 4), held));
    }
    const int left = width - static_cast<int>(byte) * 8;
    if (left <= 0) continue;
    if (dst + byte * 8 + 32 > rows.end) {
      UnpackRowPortable<mode>(in, slice, dst, width, byte);
      continue;
    }
    // The whole vector is written back, the pixels past the row as they were.
    auto* at = reinterpret_cast<__m256i*>(dst + byte * 8);
    const __m256i held = _mm256_loadu_si256(at);
    const __m256i keep = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(KeepFirst(left)));
    const __m256i pixels =
        ApplyModeAvx2<mode>(UnpackThirtyTwo(in + byte, slice, slice - byte), held);
    _mm256_storeu_si256(at, _mm256_blendv_epi8(held, pixels, keep));
  }
}
#endif

template <PutMode mode>
void UnpackRows([[maybe_unused]] Lanes lanes, const uint8_t* in, const PageRows& rows, int width,
                int height) {
#if defined(ZUV_HAS_AVX2_PATH)
  if (lanes == Lanes::Avx2) {
    UnpackRowsAvx2<mode>(in, rows, width, height);
    return;
  }
#endif
  const size_t slice = block_image::SliceBytes(width);
  uint8_t* dst = rows.first;
  for (int row = 0; row < height; ++row, in += 4 * slice, dst += rows.stride) {
    UnpackRowPortable<mode>(in, slice, dst, width, 0);
  }
}

}  // namespace

bool Runs(Lanes lanes) {
  switch (lanes) {
    case Lanes::Portable:
      return true;
    case Lanes::Avx2:
#if defined(ZUV_HAS_AVX2_PATH)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

Lanes Widest() {
  static const Lanes widest = Runs(Lanes::Avx2) ? Lanes::Avx2 : Lanes::Portable;
  return widest;
}

void Pack([[maybe_unused]] Lanes lanes, const PageRows& rows, int width, int height, uint8_t* out) {
#if defined(ZUV_HAS_AVX2_PATH)
  if (lanes == Lanes::Avx2) {
    PackRowsAvx2(rows, width, height, out);
    return;
  }
#endif
  const size_t slice = block_image::SliceBytes(width);
  const uint8_t* src = rows.first;
  for (int row = 0; row < height; ++row, src += rows.stride, out += 4 * slice) {
    PackRowPortable(src, width, out, slice, 0);
  }
}

void Unpack(Lanes lanes, PutMode mode, const Planes& planes, const PageRows& rows, int width,
            int height) {
  switch (mode) {
    case PutMode::Replace:
      UnpackRows<PutMode::Replace>(lanes, planes.first, rows, width, height);
      break;
    case PutMode::Inverse:
      UnpackRows<PutMode::Inverse>(lanes, planes.first, rows, width, height);
      break;
    case PutMode::Xor:
      UnpackRows<PutMode::Xor>(lanes, planes.first, rows, width, height);
      break;
  }
}

}  // namespace platform::block_pack
