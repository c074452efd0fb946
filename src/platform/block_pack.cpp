#include "platform/block_pack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/block_image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define ZUV_HAS_WIDE_PATHS 1
#define ZUV_AVX2 __attribute__((target("avx2")))
#define ZUV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
#define ZUV_AVX512_GFNI __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,gfni")))
#endif

namespace platform::block_pack {

namespace {

static_assert(std::endian::native == std::endian::little, "pixel i is byte i of a word");

// A plane byte has the leftmost of its eight pixels in the top bit.
constexpr uint64_t kEveryByte = 0x0101010101010101ull;
#if defined(ZUV_HAS_WIDE_PATHS)
// The bit of each of eight pixels within its plane byte, in pixel order.
constexpr uint64_t kPixelBits = 0x0102040810204080ull;
#endif

// The vector paths' helpers; a processor without them (WebAssembly) packs eight
// pixels in a word and has no use for them.
#if defined(__SSE2__)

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
#endif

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

// ---- sixteen pixels in an SSE2 register --------------------------------------------

#if defined(__SSE2__)
// The pixels in reverse order within each group of eight, so that the byte mask of
// a plane's bit has the leftmost pixel in its top bit.
inline __m128i ReversedInEights(__m128i v) {
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

// Sixteen pixels (those past the row already zero) into `count` bytes of each plane.
inline void PackSixteen(__m128i pixels, uint8_t* out, size_t slice, size_t count) {
  const __m128i v = ReversedInEights(pixels);
  const auto mask = [](int m) { return static_cast<uint32_t>(m); };
  StoreUpToFour(out, count, mask(_mm_movemask_epi8(_mm_slli_epi16(v, 7))));
  StoreUpToFour(out + slice, count, mask(_mm_movemask_epi8(_mm_slli_epi16(v, 6))));
  StoreUpToFour(out + 2 * slice, count, mask(_mm_movemask_epi8(_mm_slli_epi16(v, 5))));
  StoreUpToFour(out + 3 * slice, count, mask(_mm_movemask_epi8(_mm_slli_epi16(v, 4))));
}

void PackRowSse2(const uint8_t* src, const uint8_t* end, int width, uint8_t* out, size_t slice,
                 size_t byte) {
  for (; (byte + 2) * 8 <= static_cast<size_t>(width); byte += 2) {
    PackSixteen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + byte * 8)), out + byte,
                slice, 2);
  }
  const int left = width - static_cast<int>(byte) * 8;
  if (left <= 0) return;
  if (src + byte * 8 + 16 > end) {
    PackRowPortable(src, width, out, slice, byte);
    return;
  }
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(KeepFirst(left)));
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + byte * 8));
  PackSixteen(_mm_and_si128(v, keep), out + byte, slice, slice - byte);
}

#endif

// ---- thirty-two pixels in an AVX2 register -----------------------------------------

#if defined(ZUV_HAS_WIDE_PATHS)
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
      PackRowSse2(src, rows.end, width, out, slice, byte);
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

// ---- sixty-four pixels in an AVX-512 register ---------------------------------------
//
// A mask register holds one bit a pixel, so a plane's eight bytes are one mask and
// the row's last pixels are loaded and stored under a mask, with no tail of their own.

#if defined(ZUV_HAS_WIDE_PATHS)
ZUV_AVX512 inline __m512i ReversedInEights512(__m512i v) {
  const __m512i reverse = _mm512_set4_epi32(0x08090A0B, 0x0C0D0E0F, 0x00010203, 0x04050607);
  return _mm512_shuffle_epi8(v, reverse);
}

// The first `count` (1 to 8) bytes at `p` as a mask, byte k in bits 8k .. 8k + 7.
ZUV_AVX512 inline __mmask64 LoadPlaneMask(const uint8_t* p, size_t count) {
  uint64_t bits = 0;
  if (count == 8) {
    std::memcpy(&bits, p, 8);
  } else if (count > 4) {
    bits = LoadUpToFour(p, 4) | uint64_t{LoadUpToFour(p + 4, count - 4)} << 32;
  } else {
    bits = LoadUpToFour(p, count);
  }
  return _cvtu64_mask64(bits);
}

ZUV_AVX512 inline void StorePlaneMask(uint8_t* p, size_t count, __mmask64 mask) {
  const uint64_t bits = _cvtmask64_u64(mask);
  if (count == 8) {
    std::memcpy(p, &bits, 8);
  } else if (count > 4) {
    StoreUpToFour(p, 4, static_cast<uint32_t>(bits));
    StoreUpToFour(p + 4, count - 4, static_cast<uint32_t>(bits >> 32));
  } else {
    StoreUpToFour(p, count, static_cast<uint32_t>(bits));
  }
}

// The first `count` (0 to 64) pixels of a vector.
ZUV_AVX512 inline __mmask64 FirstPixels(int count) {
  return _cvtu64_mask64(count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1);
}

// The row's last `count` (1 to 63) pixels at `p`, the rest of the vector zero. The
// load is masked only at the end of the page (a masked load is slow on some
// processors).
ZUV_AVX512 inline __m512i LoadLastPixels(const uint8_t* p, int count, const uint8_t* end) {
  const __mmask64 keep = FirstPixels(count);
  if (p + 64 <= end) return _mm512_maskz_mov_epi8(keep, _mm512_loadu_si512(p));
  return _mm512_maskz_loadu_epi8(keep, p);
}

ZUV_AVX512 inline void PackSixtyFour(__m512i pixels, uint8_t* out, size_t slice, size_t count) {
  const __m512i v = ReversedInEights512(pixels);
  StorePlaneMask(out, count, _mm512_test_epi8_mask(v, _mm512_set1_epi8(1)));
  StorePlaneMask(out + slice, count, _mm512_test_epi8_mask(v, _mm512_set1_epi8(2)));
  StorePlaneMask(out + 2 * slice, count, _mm512_test_epi8_mask(v, _mm512_set1_epi8(4)));
  StorePlaneMask(out + 3 * slice, count, _mm512_test_epi8_mask(v, _mm512_set1_epi8(8)));
}

// A row's last pixels are often few: up to thirty-two of them are taken in a
// 256-bit register, which costs half a 512-bit one on some processors.
ZUV_AVX512 inline void PackLastThirtyTwo(const uint8_t* p, int count, uint8_t* out, size_t slice,
                                         size_t bytes) {
  const auto keep = _cvtu32_mask32(static_cast<uint32_t>((uint64_t{1} << count) - 1));
  const __m256i reverse = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,  //
                                           7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  const __m256i pixels =
      _mm256_maskz_mov_epi8(keep, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  const __m256i v = _mm256_shuffle_epi8(pixels, reverse);
  StoreUpToFour(out, bytes, _cvtmask32_u32(_mm256_test_epi8_mask(v, _mm256_set1_epi8(1))));
  StoreUpToFour(out + slice, bytes, _cvtmask32_u32(_mm256_test_epi8_mask(v, _mm256_set1_epi8(2))));
  StoreUpToFour(out + 2 * slice, bytes,
                _cvtmask32_u32(_mm256_test_epi8_mask(v, _mm256_set1_epi8(4))));
  StoreUpToFour(out + 3 * slice, bytes,
                _cvtmask32_u32(_mm256_test_epi8_mask(v, _mm256_set1_epi8(8))));
}

ZUV_AVX512 void PackRowsAvx512(const PageRows& rows, int width, int height, uint8_t* out) {
  const size_t slice = block_image::SliceBytes(width);
  const size_t whole = static_cast<size_t>(width / 64) * 64;  // pixels in whole vectors
  const int left = width % 64;
  const size_t leftBytes = slice - whole / 8;
  const uint8_t* src = rows.first;
  for (int row = 0; row < height; ++row, src += rows.stride, out += 4 * slice) {
    for (size_t x = 0; x < whole; x += 64) {
      PackSixtyFour(_mm512_loadu_si512(src + x), out + x / 8, slice, 8);
    }
    if (left == 0) continue;
    const uint8_t* last = src + whole;
    if (left <= 32 && last + 32 <= rows.end) {
      PackLastThirtyTwo(last, left, out + whole / 8, slice, leftBytes);
    } else {
      PackSixtyFour(LoadLastPixels(last, left, rows.end), out + whole / 8, slice, leftBytes);
    }
  }
}

// Eight bytes of a plane as a mask. Bytes past the row's own only set pixels past
// its end, which are never written, so a whole word is read wherever the image
// has one.
ZUV_AVX512 inline __mmask64 PlaneMask(const uint8_t* p, size_t count, const uint8_t* end) {
  if (p + 8 <= end) {
    uint64_t bits;
    std::memcpy(&bits, p, 8);
    return _cvtu64_mask64(bits);
  }
  return LoadPlaneMask(p, count);
}

// The pixels that have bit `plane` set among sixty-four.
ZUV_AVX512 inline __m512i PlaneBits512(const uint8_t* p, size_t count, const uint8_t* end,
                                       int plane) {
  return _mm512_maskz_mov_epi8(PlaneMask(p, count, end),
                               _mm512_set1_epi8(static_cast<char>(1 << plane)));
}

// Sixty-four pixels from `count` (1 to 8) bytes of each plane.
ZUV_AVX512 inline __m512i UnpackSixtyFour(const uint8_t* in, size_t slice, size_t count,
                                          const uint8_t* end) {
  // Bit j of a plane byte is pixel 7 - j of its eight: the planes are put together
  // in bit order and the pixels put in order afterwards.
  constexpr int kOrOfThree = 0xFE;  // the truth table of a | b | c
  const __m512i low = _mm512_ternarylogic_epi32(
      PlaneBits512(in, count, end, 0), PlaneBits512(in + slice, count, end, 1),
      PlaneBits512(in + 2 * slice, count, end, 2), kOrOfThree);
  return ReversedInEights512(_mm512_or_si512(low, PlaneBits512(in + 3 * slice, count, end, 3)));
}

template <PutMode mode>
ZUV_AVX512 inline __m512i ApplyMode512(__m512i pixels, __m512i held) {
  if constexpr (mode == PutMode::Inverse) pixels = _mm512_xor_si512(pixels, _mm512_set1_epi8(0x0F));
  if constexpr (mode == PutMode::Xor) pixels = _mm512_xor_si512(pixels, held);
  return pixels;
}

// The row's last `count` (1 to 63) pixels onto the page at `p`, the pixels past the
// row as they were; only at the end of the page is the store masked.
template <PutMode mode>
ZUV_AVX512 inline void StoreLastPixels(__m512i pixels, uint8_t* p, int count, const uint8_t* end) {
  const __mmask64 keep = FirstPixels(count);
  if (p + 64 <= end) {
    const __m512i held = _mm512_loadu_si512(p);
    _mm512_storeu_si512(p, _mm512_mask_blend_epi8(keep, held, ApplyMode512<mode>(pixels, held)));
  } else {
    const __m512i held = _mm512_maskz_loadu_epi8(keep, p);
    _mm512_mask_storeu_epi8(p, keep, ApplyMode512<mode>(pixels, held));
  }
}

// Four bytes of a plane as a mask, read whole wherever the image has them.
ZUV_AVX512 inline __mmask32 PlaneMask32(const uint8_t* p, size_t count, const uint8_t* end) {
  return _cvtu32_mask32(LoadUpToFour(p, p + 4 <= end ? 4 : count));
}

ZUV_AVX512 inline __m256i PlaneBits256(const uint8_t* p, size_t count, const uint8_t* end,
                                       int plane) {
  return _mm256_maskz_mov_epi8(PlaneMask32(p, count, end),
                               _mm256_set1_epi8(static_cast<char>(1 << plane)));
}

// Up to thirty-two last pixels of a row in a 256-bit register (see PackLastThirtyTwo),
// written back whole with the pixels past the row as they were.
template <PutMode mode>
ZUV_AVX512 inline void UnpackLastThirtyTwo(const uint8_t* in, size_t slice, size_t bytes,
                                           const uint8_t* end, uint8_t* p, int count) {
  constexpr int kOrOfThree = 0xFE;
  const __m256i reverse = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,  //
                                           7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  const __m256i low = _mm256_ternarylogic_epi32(
      PlaneBits256(in, bytes, end, 0), PlaneBits256(in + slice, bytes, end, 1),
      PlaneBits256(in + 2 * slice, bytes, end, 2), kOrOfThree);
  __m256i v = _mm256_shuffle_epi8(_mm256_or_si256(low, PlaneBits256(in + 3 * slice, bytes, end, 3)),
                                  reverse);
  auto* at = reinterpret_cast<__m256i*>(p);
  const __m256i held = _mm256_loadu_si256(at);
  if constexpr (mode == PutMode::Inverse) v = _mm256_xor_si256(v, _mm256_set1_epi8(0x0F));
  if constexpr (mode == PutMode::Xor) v = _mm256_xor_si256(v, held);
  const auto keep = _cvtu32_mask32(static_cast<uint32_t>((uint64_t{1} << count) - 1));
  _mm256_storeu_si256(at, _mm256_mask_blend_epi8(keep, held, v));
}

template <PutMode mode>
ZUV_AVX512 void UnpackRowsAvx512(const Planes& planes, const PageRows& rows, int width,
                                 int height) {
  const size_t slice = block_image::SliceBytes(width);
  const size_t whole = static_cast<size_t>(width / 64) * 64;  // pixels in whole vectors
  const int left = width % 64;
  const size_t leftBytes = slice - whole / 8;
  const uint8_t* in = planes.first;
  uint8_t* dst = rows.first;
  for (int row = 0; row < height; ++row, in += 4 * slice, dst += rows.stride) {
    for (size_t x = 0; x < whole; x += 64) {
      const __m512i held = mode == PutMode::Xor ? _mm512_loadu_si512(dst + x) : __m512i{};
      const __m512i pixels = UnpackSixtyFour(in + x / 8, slice, 8, planes.end);
      _mm512_storeu_si512(dst + x, ApplyMode512<mode>(pixels, held));
    }
    if (left == 0) continue;
    uint8_t* last = dst + whole;
    if (left <= 32 && last + 32 <= rows.end) {
      UnpackLastThirtyTwo<mode>(in + whole / 8, slice, leftBytes, planes.end, last, left);
    } else {
      const __m512i pixels = UnpackSixtyFour(in + whole / 8, slice, leftBytes, planes.end);
      StoreLastPixels<mode>(pixels, last, left, rows.end);
    }
  }
}
#endif

// ---- sixty-four pixels with a bit-matrix transpose ----------------------------------
//
// The four plane bytes of eight pixels, put in one 64-bit word as the rows of a bit
// matrix, are turned into the eight pixels by one affine transform of GF(2): the
// byte of pixel j takes bit 7 - j of each row. A byte permute gathers the words of
// eight such groups from the row's four planes at once.

#if defined(ZUV_HAS_WIDE_PATHS)
// Where the permute finds the plane bytes of group k, read from 128 bytes that start
// at the group's plane-0 byte: plane p's byte is p slices on, as row 7 - p of the
// word; rows 0 to 3 are zero.
ZUV_AVX512_GFNI inline __m512i GroupIndex(size_t slice) {
  alignas(64) std::array<uint8_t, 64> index{};
  for (size_t k = 0; k < 8; ++k) {
    for (size_t p = 0; p < 4; ++p) index[8 * k + 7 - p] = static_cast<uint8_t>(p * slice + k);
  }
  return _mm512_load_si512(index.data());
}

// Sixty-four pixels from eight bytes of each plane at `in`. Bytes past the row's
// own only give pixels past its end, which are never written.
ZUV_AVX512_GFNI inline __m512i UnpackGroups(const uint8_t* in, const uint8_t* end, __m512i index) {
  __m512i low, high;
  if (in + 128 <= end) {
    low = _mm512_loadu_si512(in);
    high = _mm512_loadu_si512(in + 64);
  } else {
    const size_t n = static_cast<size_t>(end - in);
    low = _mm512_maskz_loadu_epi8(FirstPixels(static_cast<int>(std::min<size_t>(n, 64))), in);
    high = n > 64 ? _mm512_maskz_loadu_epi8(FirstPixels(static_cast<int>(n - 64)), in + 64)
                  : _mm512_setzero_si512();
  }
  constexpr __mmask64 kPlaneRows = 0xF0F0F0F0F0F0F0F0ull;
  const __m512i matrices = _mm512_maskz_permutex2var_epi8(kPlaneRows, low, index, high);
  return _mm512_gf2p8affine_epi64_epi8(_mm512_set1_epi64(static_cast<int64_t>(kPixelBits)),
                                       matrices, 0);
}

template <PutMode mode>
ZUV_AVX512_GFNI void UnpackRowsGfni(const Planes& planes, const PageRows& rows, int width,
                                    int height) {
  const size_t slice = block_image::SliceBytes(width);
  const size_t whole = static_cast<size_t>(width / 64) * 64;  // pixels in whole vectors
  const int left = width % 64;
  const __m512i index = GroupIndex(slice);
  const uint8_t* in = planes.first;
  uint8_t* dst = rows.first;
  for (int row = 0; row < height; ++row, in += 4 * slice, dst += rows.stride) {
    for (size_t x = 0; x < whole; x += 64) {
      const __m512i held = mode == PutMode::Xor ? _mm512_loadu_si512(dst + x) : __m512i{};
      const __m512i pixels = UnpackGroups(in + x / 8, planes.end, index);
      _mm512_storeu_si512(dst + x, ApplyMode512<mode>(pixels, held));
    }
    if (left == 0) continue;
    uint8_t* last = dst + whole;
    const __m512i pixels = UnpackGroups(in + whole / 8, planes.end, index);
    if (left <= 32 && last + 32 <= rows.end) {
      // Few pixels are left as a rule: only a 256-bit part is written back.
      auto* at = reinterpret_cast<__m256i*>(last);
      const __m256i held = _mm256_loadu_si256(at);
      __m256i v = _mm512_maskz_extracti64x4_epi64(0xF, pixels, 0);
      if constexpr (mode == PutMode::Inverse) v = _mm256_xor_si256(v, _mm256_set1_epi8(0x0F));
      if constexpr (mode == PutMode::Xor) v = _mm256_xor_si256(v, held);
      const auto keep = _cvtu32_mask32(static_cast<uint32_t>((uint64_t{1} << left) - 1));
      _mm256_storeu_si256(at, _mm256_mask_blend_epi8(keep, held, v));
    } else {
      StoreLastPixels<mode>(pixels, last, left, rows.end);
    }
  }
}
#endif

template <PutMode mode>
void UnpackRows([[maybe_unused]] Lanes lanes, const Planes& planes, const PageRows& rows, int width,
                int height) {
#if defined(ZUV_HAS_WIDE_PATHS)
  if (lanes == Lanes::Avx512Gfni) {
    UnpackRowsGfni<mode>(planes, rows, width, height);
    return;
  }
  if (lanes == Lanes::Avx512) {
    UnpackRowsAvx512<mode>(planes, rows, width, height);
    return;
  }
  if (lanes == Lanes::Avx2) {
    UnpackRowsAvx2<mode>(planes.first, rows, width, height);
    return;
  }
#endif
  const uint8_t* in = planes.first;
  const size_t slice = block_image::SliceBytes(width);
  uint8_t* dst = rows.first;
  // Sixteen pixels at a time gain nothing over a word: the table lookups of the
  // portable rows are as fast as building the bytes in an SSE2 register.
  for (int row = 0; row < height; ++row, in += 4 * slice, dst += rows.stride) {
    UnpackRowPortable<mode>(in, slice, dst, width, 0);
  }
}

}  // namespace

bool Runs(Lanes lanes) {
  switch (lanes) {
    case Lanes::Portable:
      return true;
    case Lanes::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case Lanes::Avx2:
#if defined(ZUV_HAS_WIDE_PATHS)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
    case Lanes::Avx512:
#if defined(ZUV_HAS_WIDE_PATHS)
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vl");
#else
      return false;
#endif
    case Lanes::Avx512Gfni:
#if defined(ZUV_HAS_WIDE_PATHS)
      return Runs(Lanes::Avx512) && __builtin_cpu_supports("avx512vbmi") &&
             __builtin_cpu_supports("gfni");
#else
      return false;
#endif
  }
  return false;
}

Lanes Widest() {
  static const Lanes widest = Runs(Lanes::Avx512Gfni) ? Lanes::Avx512Gfni
                              : Runs(Lanes::Avx512)   ? Lanes::Avx512
                              : Runs(Lanes::Avx2)     ? Lanes::Avx2
                              : Runs(Lanes::Sse2)     ? Lanes::Sse2
                                                      : Lanes::Portable;
  return widest;
}

void Pack([[maybe_unused]] Lanes lanes, const PageRows& rows, int width, int height, uint8_t* out) {
#if defined(ZUV_HAS_WIDE_PATHS)
  if (lanes == Lanes::Avx512 || lanes == Lanes::Avx512Gfni) {
    PackRowsAvx512(rows, width, height, out);
    return;
  }
  if (lanes == Lanes::Avx2) {
    PackRowsAvx2(rows, width, height, out);
    return;
  }
#endif
  const size_t slice = block_image::SliceBytes(width);
  const uint8_t* src = rows.first;
  for (int row = 0; row < height; ++row, src += rows.stride, out += 4 * slice) {
#if defined(__SSE2__)
    if (lanes != Lanes::Portable) {
      PackRowSse2(src, rows.end, width, out, slice, 0);
      continue;
    }
#endif
    PackRowPortable(src, width, out, slice, 0);
  }
}

void Unpack(Lanes lanes, PutMode mode, const Planes& planes, const PageRows& rows, int width,
            int height) {
  switch (mode) {
    case PutMode::Replace:
      UnpackRows<PutMode::Replace>(lanes, planes, rows, width, height);
      break;
    case PutMode::Inverse:
      UnpackRows<PutMode::Inverse>(lanes, planes, rows, width, height);
      break;
    case PutMode::Xor:
      UnpackRows<PutMode::Xor>(lanes, planes, rows, width, height);
      break;
  }
}

}  // namespace platform::block_pack
