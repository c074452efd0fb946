// Image files built here byte by byte, so that a test can make exactly the odd
// file it needs: JPEGs of flat 8 x 8 blocks (each block one colour, so the
// decoded pixels are known), PNGs with as much compressed data as wanted, and
// the headers of BMP, TGA and GIF files.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

inline void Put16be(std::string& s, unsigned v) {
  s += static_cast<char>(v >> 8 & 0xff);
  s += static_cast<char>(v & 0xff);
}
inline void Put32be(std::string& s, unsigned long v) {
  Put16be(s, static_cast<unsigned>(v >> 16 & 0xffff));
  Put16be(s, static_cast<unsigned>(v & 0xffff));
}
inline void Put16le(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8 & 0xff);
}
inline void Put32le(std::string& s, unsigned long v) {
  Put16le(s, static_cast<unsigned>(v & 0xffff));
  Put16le(s, static_cast<unsigned>(v >> 16 & 0xffff));
}

// ---- JPEG ---------------------------------------------------------------------

struct Rgb8 {
  int r = 0, g = 0, b = 0;
};

struct JpegPlan {
  int width = 16, height = 8;
  bool colour = false;  // three components (4:4:4) or grey
  // The colour of the 8 x 8 block at block column bx, block row by.
  std::function<Rgb8(int bx, int by)> block = [](int, int) { return Rgb8{128, 128, 128}; };
  bool progressive = false;
  int refining_scans = 0;  // scans after the first that add nothing (progressive)
  int orientation = 0;     // an Exif orientation tag, 0 for none
  bool big_endian_exif = false;
};

namespace jpeg_detail {

// Writes bits most significant first, stuffing a zero after every 0xFF.
struct BitWriter {
  std::string out;
  unsigned acc = 0;
  int count = 0;
  void Put(unsigned code, int length) {
    for (int i = length - 1; i >= 0; --i) {
      acc = acc << 1 | (code >> i & 1);
      if (++count == 8) Flush();
    }
  }
  void Flush() {
    out += static_cast<char>(acc);
    if (acc == 0xff) out += '\0';
    acc = 0;
    count = 0;
  }
  void Finish() {
    while (count != 0) Put(1, 1);
  }
};

// The usual DC table: category -> code.
inline void PutDc(BitWriter& w, int diff) {
  static const unsigned kCode[] = {0x0, 0x2,  0x3,  0x4,  0x5,  0x6,
                                   0xe, 0x1e, 0x3e, 0x7e, 0xfe, 0x1fe};
  static const int kLength[] = {2, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9};
  int magnitude = diff < 0 ? -diff : diff, category = 0;
  while (magnitude >> category) ++category;
  w.Put(kCode[category], kLength[category]);
  if (category > 0) {
    const int bits = diff < 0 ? diff + (1 << category) - 1 : diff;
    w.Put(static_cast<unsigned>(bits), category);
  }
}

inline void Segment(std::string& s, int marker, const std::string& body) {
  s += '\xff';
  s += static_cast<char>(marker);
  Put16be(s, static_cast<unsigned>(body.size() + 2));
  s += body;
}

inline std::string ExifBody(int orientation, bool big_endian) {
  std::string tiff = big_endian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
  auto p16 = [&](unsigned v) { big_endian ? Put16be(tiff, v) : Put16le(tiff, v); };
  auto p32 = [&](unsigned long v) { big_endian ? Put32be(tiff, v) : Put32le(tiff, v); };
  p32(8);  // IFD0 right after the header
  p16(2);  // two entries: a resolution unit first, then the orientation
  p16(0x0128), p16(3), p32(1), p16(2), p16(0);
  p16(0x0112), p16(3), p32(1), p16(static_cast<unsigned>(orientation)), p16(0);
  p32(0);  // no next IFD
  return std::string("Exif\0\0", 6) + tiff;
}

}  // namespace jpeg_detail

inline std::string JpegFile(const JpegPlan& plan) {
  using namespace jpeg_detail;
  std::string s("\xff\xd8", 2);
  if (plan.orientation != 0) Segment(s, 0xe1, ExifBody(plan.orientation, plan.big_endian_exif));
  Segment(s, 0xdb, std::string(1, '\0') + std::string(64, '\1'));  // every step 1
  const int comps = plan.colour ? 3 : 1;
  std::string sof(1, '\x08');
  Put16be(sof, static_cast<unsigned>(plan.height));
  Put16be(sof, static_cast<unsigned>(plan.width));
  sof += static_cast<char>(comps);
  for (int c = 1; c <= comps; ++c) sof += std::string{static_cast<char>(c), '\x11', '\0'};
  Segment(s, plan.progressive ? 0xc2 : 0xc0, sof);
  // DC table 0 (the usual one) and an AC table 0 that holds only end-of-block.
  std::string dht{'\x00', 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  for (char v = 0; v < 12; ++v) dht += v;
  dht += std::string{'\x10', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Segment(s, 0xc4, dht);

  std::string sos(1, static_cast<char>(comps));
  for (int c = 1; c <= comps; ++c) sos += std::string{static_cast<char>(c), '\0'};
  sos += plan.progressive ? std::string{0, 0, 0} : std::string{0, 63, 0};
  Segment(s, 0xda, sos);
  BitWriter w;
  int previous[3] = {0, 0, 0};
  const int bw = (plan.width + 7) / 8, bh = (plan.height + 7) / 8;
  for (int by = 0; by < bh; ++by) {
    for (int bx = 0; bx < bw; ++bx) {
      const Rgb8 c = plan.block(bx, by);
      double v[3];
      if (plan.colour) {
        v[0] = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        v[1] = -0.168736 * c.r - 0.331264 * c.g + 0.5 * c.b + 128;
        v[2] = 0.5 * c.r - 0.418688 * c.g - 0.081312 * c.b + 128;
      } else {
        v[0] = c.r;
      }
      for (int k = 0; k < comps; ++k) {
        const int dc = static_cast<int>(8 * (v[k] - 128) + (v[k] >= 128 ? 0.5 : -0.5));
        PutDc(w, dc - previous[k]);
        previous[k] = dc;
        if (!plan.progressive) w.Put(0, 1);  // end of block
      }
    }
  }
  w.Finish();
  s += w.out;
  for (int i = 0; i < plan.refining_scans; ++i) {
    // A DC refinement scan: a zero bit for every block.
    std::string refine(1, static_cast<char>(comps));
    for (int c = 1; c <= comps; ++c) refine += std::string{static_cast<char>(c), '\0'};
    refine += std::string{0, 0, 0x10};
    Segment(s, 0xda, refine);
    s += std::string(static_cast<size_t>(bw * bh * comps + 7) / 8, '\0');
  }
  s += "\xff\xd9";
  return s;
}

// ---- PNG ----------------------------------------------------------------------

inline void PngChunk(std::string& s, const char* type, const std::string& data) {
  Put32be(s, data.size());
  const std::string typed = std::string(type, 4) + data;
  s += typed;
  Put32be(s,
          crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
}

// An 8-bit RGBA PNG of `width` x `height` whose image data inflates to `raw`
// bytes of zeros (the right amount is height * (1 + 4 * width)).
inline std::string PngWithData(int width, int height, size_t raw) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Put32be(ihdr, static_cast<unsigned long>(width));
  Put32be(ihdr, static_cast<unsigned long>(height));
  ihdr += std::string{8, 6, 0, 0, 0};
  PngChunk(s, "IHDR", ihdr);
  z_stream z{};
  deflateInit(&z, 9);
  const std::vector<uint8_t> zeros(1 << 20, 0);
  std::string idat;
  std::vector<uint8_t> out(1 << 16);
  int flush = Z_NO_FLUSH;
  do {
    const size_t n = std::min(raw, zeros.size());
    raw -= n;
    flush = raw == 0 ? Z_FINISH : Z_NO_FLUSH;
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(n);
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      idat.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&z);
  PngChunk(s, "IDAT", idat);
  PngChunk(s, "IEND", "");
  return s;
}

// ---- BMP, TGA, GIF ------------------------------------------------------------

// A BMP with a 40-byte info header and `data` after it (24 bits a pixel unless
// told otherwise).
inline std::string BmpFile(int width, int height, const std::string& data, int bits = 24,
                           int compression = 0) {
  std::string s("BM", 2);
  Put32le(s, 54 + data.size());
  Put32le(s, 0);
  Put32le(s, 54);
  Put32le(s, 40);
  Put32le(s, static_cast<unsigned long>(width));
  Put32le(s, static_cast<unsigned long>(static_cast<uint32_t>(height)));
  Put16le(s, 1);
  Put16le(s, static_cast<unsigned>(bits));
  Put32le(s, static_cast<unsigned long>(compression));
  Put32le(s, data.size());
  Put32le(s, 2835);
  Put32le(s, 2835);
  Put32le(s, 0);
  Put32le(s, 0);
  return s + data;
}

// A true-colour TGA (type 2, or 10 for run-length packets) with `data` after
// its 18-byte header.
inline std::string TgaFile(int width, int height, const std::string& data, int type = 2) {
  std::string s{0, 0, static_cast<char>(type), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16le(s, static_cast<unsigned>(width));
  Put16le(s, static_cast<unsigned>(height));
  s += std::string{24, 0x20};  // 24 bits, top row first
  return s + data;
}

// A GIF with a two-colour global table and one image covering the screen whose
// LZW data is `lzw` (code size 2), in one sub-block; `end` follows it.
inline std::string GifFile(int width, int height, const std::string& lzw, bool whole = true) {
  std::string s("GIF89a", 6);
  Put16le(s, static_cast<unsigned>(width));
  Put16le(s, static_cast<unsigned>(height));
  s += std::string{'\x80', 0, 0};
  s += std::string{0, 0, 0, '\xff', '\xff', '\xff'};
  s += ',';
  Put16le(s, 0);
  Put16le(s, 0);
  Put16le(s, static_cast<unsigned>(width));
  Put16le(s, static_cast<unsigned>(height));
  s += '\0';
  s += '\x02';
  if (!whole) return s + lzw;
  s += static_cast<char>(lzw.size());
  s += lzw;
  s += '\0';
  s += ';';
  return s;
}

}  // namespace testing_support
