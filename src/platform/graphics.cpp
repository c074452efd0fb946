// Pixels, lines, boxes, the viewport and block images on the drawn graphics page.
// Ellipses, region fill and turtle strings have their own files.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/block_image.h"
#include "platform/machine.h"
#include "platform/number_text.h"

namespace platform {

namespace {

// Block images pack eight pixels a byte per plane, leftmost in the top bit; the
// page holds one colour a byte. Eight pixels are moved at a time as one 64-bit
// word, pixel i in byte i.
constexpr uint64_t kEveryByte = 0x0101010101010101ull;

static_assert(std::endian::native == std::endian::little, "pixel i is byte i of a word");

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

#if defined(__SSE2__)
// Sixteen pixels into two bytes of each plane. The pixels are put in reverse
// order within each group of eight, so that the byte mask of a plane's bit has
// the leftmost pixel in its top bit.
inline __m128i ReversedInEights(__m128i v) {
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

inline void PackSixteen(const uint8_t* src, uint8_t* out, size_t slice) {
  const __m128i v = ReversedInEights(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
  const auto store = [&](int plane, int mask) {
    const auto two = static_cast<uint16_t>(mask);
    std::memcpy(out + plane * slice, &two, 2);
  };
  store(0, _mm_movemask_epi8(_mm_slli_epi16(v, 7)));
  store(1, _mm_movemask_epi8(_mm_slli_epi16(v, 6)));
  store(2, _mm_movemask_epi8(_mm_slli_epi16(v, 5)));
  store(3, _mm_movemask_epi8(_mm_slli_epi16(v, 4)));
}

// The last 1..15 pixels of a row, the rest of the sixteen bytes read left out
// as black; only the plane bytes the row has are written.
inline void PackTail(const uint8_t* src, uint8_t* out, size_t slice, int count) {
  alignas(16) static constexpr uint8_t kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  v = _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - count)));
  v = ReversedInEights(v);
  for (int p = 0; p < 4; ++p) {
    const int mask = _mm_movemask_epi8(_mm_slli_epi16(v, 7 - p));
    out[p * slice] = static_cast<uint8_t>(mask);
    if (count > 8) out[p * slice + 1] = static_cast<uint8_t>(mask >> 8);
  }
}
#endif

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

// Eight pixels of one row from the four plane bytes, combined with what the page
// holds as the mode says.
template <PutMode mode>
inline uint64_t Combine(const uint8_t* in, size_t slice, size_t byte, uint64_t held) {
  uint64_t pixels = kSpread[in[byte]] | kSpread[in[slice + byte]] << 1 |
                    kSpread[in[2 * slice + byte]] << 2 | kSpread[in[3 * slice + byte]] << 3;
  if constexpr (mode == PutMode::Inverse) pixels ^= kEveryByte * 0x0F;  // 15 - c
  if constexpr (mode == PutMode::Xor) pixels ^= held;
  return pixels;
}

// The rows of a block image onto the page, whole groups of eight first.
template <PutMode mode>
void UnpackRows(const uint8_t* in, uint8_t* dst, int w, int h) {
  const size_t slice = block_image::SliceBytes(w);
  const size_t whole = static_cast<size_t>(w / 8);
  const int rest = w % 8;
  for (int row = 0; row < h; ++row, in += 4 * slice, dst += kWidth) {
    for (size_t byte = 0; byte < whole; ++byte) {
      uint8_t* at = dst + byte * 8;
      uint64_t held = 0;
      if constexpr (mode == PutMode::Xor) std::memcpy(&held, at, 8);
      const uint64_t pixels = Combine<mode>(in, slice, byte, held);
      std::memcpy(at, &pixels, 8);
    }
    if (rest > 0) {
      uint8_t* at = dst + whole * 8;
      const uint64_t held = mode == PutMode::Xor ? LoadPixels(at, rest) : 0;
      StorePixels(at, rest, Combine<mode>(in, slice, whole, held));
    }
  }
}

}  // namespace

// ---- private helpers -------------------------------------------------------------

bool Machine::InView(int x, int y) const {
  return x >= vx1_ && x <= vx2_ && y >= vy1_ && y <= vy2_;
}

void Machine::Plot(int x, int y, int colour) {
  if (InView(x, y)) pages_[drawn_][y * kWidth + x] = static_cast<uint8_t>(colour);
}

int Machine::ColourOf(double colour) const {
  return std::clamp(RoundToInt(colour), 0, 15);
}

// Screen coordinates, clipped to the viewport. The end points are put in one order
// first, so a line drawn from A to B covers exactly the pixels of one from B to A and
// a preview can be erased by drawing it again.
void Machine::RawLine(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2 || (x1 == x2 && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  GraphicsPage& page = pages_[drawn_];
  auto c = static_cast<uint8_t>(colour);
  if (y1 == y2) {
    if (y1 < vy1_ || y1 > vy2_) return;
    int l = std::max(x1, vx1_), r = std::min(x2, vx2_);
    if (l <= r) std::fill(&page[y1 * kWidth + l], &page[y1 * kWidth + r] + 1, c);
    return;
  }
  if (x1 == x2) {
    if (x1 < vx1_ || x1 > vx2_) return;
    int t = std::max(y1, vy1_), b = std::min(y2, vy2_);
    for (int y = t; y <= b; ++y) page[y * kWidth + x1] = c;
    return;
  }
  int dx = x2 - x1, dy = -std::abs(y2 - y1);
  int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    Plot(x, y, colour);
    if (x == x2 && y == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ++x;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// ---- pixels, lines and boxes ---------------------------------------------------

void Machine::SetPixel(double x, double y, double colour) {
  int c = ColourOf(colour);
  Plot(ScreenX(x), ScreenY(y), c);
  // The next turtle string starts here, in the coordinates of the current view.
  penX_ = ClampedCoord(x);
  penY_ = ClampedCoord(y);
  penColour_ = c;
  Spend(cost::kPixel);
}

int Machine::GetPixel(double x, double y) {
  int px = ScreenX(x), py = ScreenY(y);
  int value = InView(px, py) ? pages_[drawn_][py * kWidth + px] : -1;
  Spend(cost::kPixel);
  return value;
}

void Machine::DrawLine(double x1, double y1, double x2, double y2, double colour) {
  RawLine(ScreenX(x1), ScreenY(y1), ScreenX(x2), ScreenY(y2), ColourOf(colour));
  Spend(cost::kLine);
}

void Machine::DrawBox(double x1, double y1, double x2, double y2, double colour) {
  int l = ScreenX(x1), t = ScreenY(y1), r = ScreenX(x2), b = ScreenY(y2);
  int c = ColourOf(colour);
  RawLine(l, t, r, t, c);
  RawLine(l, b, r, b, c);
  RawLine(l, t, l, b, c);
  RawLine(r, t, r, b, c);
  Spend(cost::kLine);
}

void Machine::FillBox(double x1, double y1, double x2, double y2, double colour) {
  int l = ScreenX(x1), t = ScreenY(y1), r = ScreenX(x2), b = ScreenY(y2);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  l = std::max(l, vx1_);
  r = std::min(r, vx2_);
  t = std::max(t, vy1_);
  b = std::min(b, vy2_);
  if (l <= r) {
    auto c = static_cast<uint8_t>(ColourOf(colour));
    GraphicsPage& page = pages_[drawn_];
    for (int y = t; y <= b; ++y) std::fill(&page[y * kWidth + l], &page[y * kWidth + r] + 1, c);
  }
  // The cursor's blink is timed by this cost: keep it exactly one fill.
  Spend(cost::kFill);
}

// ---- viewport ----------------------------------------------------------------------

void Machine::SetViewport(double x1, double y1, double x2, double y2) {
  int l = ClampedCoord(x1), t = ClampedCoord(y1), r = ClampedCoord(x2), b = ClampedCoord(y2);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (l == r || t == b || l < 0 || t < 0 || r >= kWidth || b >= kHeight) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  viewActive_ = true;
  vx1_ = l;
  vy1_ = t;
  vx2_ = r;
  vy2_ = b;
  Spend(cost::kSetting);
}

void Machine::ResetViewport() {
  viewActive_ = false;
  vx1_ = 0;
  vy1_ = 0;
  vx2_ = kWidth - 1;
  vy2_ = kHeight - 1;
  Spend(cost::kSetting);
}

// ---- block images --------------------------------------------------------------------

void Machine::GetBlock(double x1, double y1, double x2, double y2, std::span<uint8_t> table,
                       size_t offset) {
  int l = ScreenX(x1), t = ScreenY(y1), r = ScreenX(x2), b = ScreenY(y2);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (!InView(l, t) || !InView(r, b)) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  block_image::Size size{r - l + 1, b - t + 1};
  size_t need = block_image::ByteSize(size.width, size.height);
  if (offset > table.size() || table.size() - offset < need) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  block_image::Begin(table, offset, size);
  const size_t slice = block_image::SliceBytes(size.width);
  uint8_t* out = table.data() + offset + block_image::kHeaderBytes;
  const GraphicsPage& page = pages_[drawn_];
  for (int y = t; y <= b; ++y, out += 4 * slice) {
    const uint8_t* src = &page[y * kWidth + l];
    size_t byte = 0;
#if defined(__SSE2__)
    for (; (byte + 2) * 8 <= static_cast<size_t>(size.width); byte += 2) {
      PackSixteen(src + byte * 8, out + byte, slice);
    }
    // The last few pixels, when sixteen bytes can be read from them.
    const int left = size.width - static_cast<int>(byte) * 8;
    if (left > 0 && src + byte * 8 + 16 <= page.data() + page.size()) {
      PackTail(src + byte * 8, out + byte, slice, left);
      byte = slice;
    }
#endif
    for (; byte < slice; ++byte) {
      const int first = static_cast<int>(byte) * 8;
      const uint64_t pixels = LoadPixels(src + first, std::min(8, size.width - first));
      for (int p = 0; p < 4; ++p) out[p * slice + byte] = PlaneByte(pixels, p);
    }
  }
  Spend(cost::kBlock + static_cast<int64_t>(size.width) * size.height / 64);
}

void Machine::PutBlock(double x, double y, std::span<const uint8_t> table, size_t offset,
                       PutMode mode) {
  auto size = block_image::ReadSize(table, offset);
  if (!size) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  int w = size->width, h = size->height;
  size_t need = block_image::ByteSize(w, h);
  if (table.size() - offset < need) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  int l = ScreenX(x), t = ScreenY(y);
  if (w > 0 && h > 0 && (!InView(l, t) || !InView(l + w - 1, t + h - 1))) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  if (w == 0 || h == 0) return;  // a block without pixels draws nothing
  const uint8_t* in = table.data() + offset + block_image::kHeaderBytes;
  uint8_t* dst = &pages_[drawn_][t * kWidth + l];
  switch (mode) {
    case PutMode::Replace:
      UnpackRows<PutMode::Replace>(in, dst, w, h);
      break;
    case PutMode::Inverse:
      UnpackRows<PutMode::Inverse>(in, dst, w, h);
      break;
    case PutMode::Xor:
      UnpackRows<PutMode::Xor>(in, dst, w, h);
      break;
  }
  Spend(cost::kBlock + static_cast<int64_t>(w) * h / 64);
}

}  // namespace platform
