// Converts three console fonts (PSF1 or PSF2, gzipped) into the C++ definitions of
// platform/fonts.h:
//   fontgen <8x8 code-page font> <8x8 Unicode font> <8x16 Unicode font> <out.cpp>
// The 8 x 8 code-page font is taken glyph for glyph, except the three codes where its
// code page differs from 437; those come from the 8 x 8 Unicode font. The 8 x 16 font
// is looked up code by code through its Unicode table. A missing glyph is an error,
// so the build never ships a font with holes.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Code page 437 in Unicode, with the graphic characters the PC shows for the control
// codes 1..31 and 127. Code 0 has no glyph of its own and is drawn blank.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Where the 8 x 8 code-page font's own code page is not 437.
constexpr std::array<int, 3> kNot437 = {155, 157, 175};

struct Font {
  std::string file;
  int width = 0;
  int height = 0;
  int bytesPerGlyph = 0;
  std::vector<std::vector<uint8_t>> glyphs;
  std::map<char32_t, int> byCodePoint;  // single code points only, first glyph wins
};

[[noreturn]] void Fail(const std::string& message) {
  throw std::runtime_error(message);
}

std::vector<uint8_t> Gunzip(const std::string& file) {
  gzFile gz = gzopen(file.c_str(), "rb");
  if (!gz) Fail(file + ": cannot open");
  std::vector<uint8_t> data;
  std::array<uint8_t, 16384> chunk;
  for (;;) {
    int n = gzread(gz, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (n < 0) {
      gzclose(gz);
      Fail(file + ": not a readable gzip file");
    }
    if (n == 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + n);
  }
  gzclose(gz);
  return data;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

void ReadGlyphs(Font& font, const std::vector<uint8_t>& data, size_t at, size_t count) {
  if (data.size() < at || (data.size() - at) / font.bytesPerGlyph < count)
    Fail(font.file + ": truncated glyph data");
  for (size_t i = 0; i < count; ++i) {
    auto begin = data.begin() + static_cast<ptrdiff_t>(at + i * font.bytesPerGlyph);
    font.glyphs.emplace_back(begin, begin + font.bytesPerGlyph);
  }
}

void MapCodePoint(Font& font, char32_t cp, int glyph) {
  font.byCodePoint.emplace(cp, glyph);
}

// PSF1 table: per glyph, 16-bit code points; 0xFFFE starts the glyph's sequences
// (skipped: only single code points matter here), 0xFFFF ends the glyph's entry.
void ReadPsf1Table(Font& font, const std::vector<uint8_t>& data, size_t at) {
  for (int glyph = 0; glyph < static_cast<int>(font.glyphs.size()); ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at + 2 > data.size()) Fail(font.file + ": truncated Unicode table");
      char32_t value = data[at] | (data[at + 1] << 8);
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) inSequences = true;
      if (!inSequences) MapCodePoint(font, value, glyph);
    }
  }
}

// PSF2 table: per glyph, UTF-8 code points; 0xFE starts sequences, 0xFF ends the entry.
void ReadPsf2Table(Font& font, const std::vector<uint8_t>& data, size_t at) {
  for (int glyph = 0; glyph < static_cast<int>(font.glyphs.size()); ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at >= data.size()) Fail(font.file + ": truncated Unicode table");
      uint8_t lead = data[at];
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        inSequences = true;
        ++at;
        continue;
      }
      int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
      if (extra < 0 || at + 1 + extra > data.size()) Fail(font.file + ": bad UTF-8 in table");
      char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
      for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (data[at + i] & 0x3F);
      at += 1 + extra;
      if (!inSequences) MapCodePoint(font, cp, glyph);
    }
  }
}

Font LoadPsf(const std::string& file) {
  std::vector<uint8_t> data = Gunzip(file);
  Font font;
  font.file = file;
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    uint8_t mode = data[2];
    font.width = 8;
    font.height = data[3];
    font.bytesPerGlyph = font.height;
    size_t count = (mode & 0x01) ? 512 : 256;
    ReadGlyphs(font, data, 4, count);
    if (mode & 0x06) ReadPsf1Table(font, data, 4 + count * font.bytesPerGlyph);
  } else if (data.size() >= 32 && Le32(data, 0) == 0x864AB572) {
    uint32_t headerSize = Le32(data, 8);
    uint32_t flags = Le32(data, 12);
    uint32_t count = Le32(data, 16);
    font.bytesPerGlyph = static_cast<int>(Le32(data, 20));
    font.height = static_cast<int>(Le32(data, 24));
    font.width = static_cast<int>(Le32(data, 28));
    if (font.bytesPerGlyph != font.height * ((font.width + 7) / 8))
      Fail(file + ": inconsistent glyph size");
    ReadGlyphs(font, data, headerSize, count);
    if (flags & 0x01) ReadPsf2Table(font, data, headerSize + count * font.bytesPerGlyph);
  } else {
    Fail(file + ": not a PSF font");
  }
  return font;
}

void Expect(const Font& font, int width, int height) {
  if (font.width != width || font.height != height)
    Fail(font.file + ": expected an " + std::to_string(width) + " x " + std::to_string(height) +
         " font, found " + std::to_string(font.width) + " x " + std::to_string(font.height));
}

std::string Hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%0*X", digits, value);
  return buf;
}

// The glyph of a code-page-437 code through the font's Unicode table; code 0 may
// fall back to blank.
std::vector<uint8_t> ByUnicode(const Font& font, int code) {
  char32_t cp = kCp437[code];
  auto it = font.byCodePoint.find(cp);
  if (it != font.byCodePoint.end()) return font.glyphs[it->second];
  if (code == 0) return std::vector<uint8_t>(font.bytesPerGlyph, 0);
  Fail(font.file + ": no glyph for code " + std::to_string(code) + " (" + Hex(cp, 4) + ")");
}

void WriteTable(std::ostream& out, const char* name, int rows,
                const std::array<std::vector<uint8_t>, 256>& glyphs) {
  out << "const uint8_t " << name << "[256][" << rows << "] = {\n";
  for (int code = 0; code < 256; ++code) {
    out << "    {";
    for (int r = 0; r < rows; ++r) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "0x%02X", glyphs[code][r]);
      out << (r ? ", " : "") << buf;
    }
    out << "},  // " << code << "\n";
  }
  out << "};\n\n";
}

void WriteHas(std::ostream& out, const char* name) {
  // Every code reaching this point has its glyph: a missing one already failed.
  out << "const bool " << name << "[256] = {\n";
  for (int code = 0; code < 256; ++code)
    out << (code % 16 == 0 ? "    " : " ") << "true," << (code % 16 == 15 ? "\n" : "");
  out << "};\n\n";
}

void Run(const std::string& codePage8, const std::string& unicode8, const std::string& unicode16,
         const std::string& outFile) {
  Font cp8 = LoadPsf(codePage8);
  Font uni8 = LoadPsf(unicode8);
  Font uni16 = LoadPsf(unicode16);
  Expect(cp8, 8, 8);
  Expect(uni8, 8, 8);
  Expect(uni16, 8, 16);
  if (cp8.glyphs.size() < 256) Fail(codePage8 + ": fewer than 256 glyphs");
  if (uni16.byCodePoint.empty()) Fail(unicode16 + ": no Unicode table");
  if (uni8.byCodePoint.empty()) Fail(unicode8 + ": no Unicode table");

  std::array<std::vector<uint8_t>, 256> small, large;
  for (int code = 0; code < 256; ++code) {
    small[code] = cp8.glyphs[code];
    large[code] = ByUnicode(uni16, code);
  }
  for (int code : kNot437) small[code] = ByUnicode(uni8, code);

  std::ostringstream out;
  out << "// Generated by fontgen from the console fonts; do not edit.\n"
      << "#include \"platform/fonts.h\"\n\n"
      << "namespace platform::fonts {\n\n";
  WriteTable(out, "kFont8x8", 8, small);
  WriteTable(out, "kFont8x16", 16, large);
  WriteHas(out, "kHas8x8");
  WriteHas(out, "kHas8x16");
  out << "}  // namespace platform::fonts\n";

  std::string tmp = outFile + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) Fail(outFile + ": cannot write");
    f << out.str();
    if (!f.flush()) Fail(outFile + ": cannot write");
  }
  if (std::rename(tmp.c_str(), outFile.c_str()) != 0) Fail(outFile + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: fontgen <8x8 code-page font> <8x8 Unicode font> <8x16 Unicode font> "
                 "<out.cpp>\n");
    return 2;
  }
  try {
    Run(argv[1], argv[2], argv[3], argv[4]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
