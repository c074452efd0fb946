/*
 * Tells a file's kind from its bytes and refuses, with a one-line BatchError, a file the calling
 * command cannot use. Recognise tries signatures first, then the memory image format, then text;
 * the first match wins, so the order of its tests matters. RefuseOtherKind lets Fits judge the
 * kind found and, on a mismatch, builds its message from the kind's description, WantedText and
 * Readers. KindOf turns the same finding into a Wanted instead of throwing.
 */
#include "frontend/batch/file_kinds.h"

#include <algorithm>
#include <string_view>

#include "core/text_layer.h"
#include "frontend/batch/arguments.h"
#include "platform/memory_image_file.h"

namespace frontend::batch {

namespace {

namespace mif = platform::memory_image_file;

enum class Kind { Unknown, Empty, Image, OtherImage, Program, Picture, TextLayer, Ansi, Text };

struct Recognised {
  Kind kind = Kind::Unknown;
  std::string what;  // "a PNG image"
};

// Bounds the signature and text scans however large the file is; the memory image check alone is
// given every byte.
constexpr size_t kLookedAt = 4096;

// Bytes of a text file: printable code page 437 and the few controls that
// ANSI art and plain text hold.
bool IsText(std::span<const uint8_t> head) {
  // The bytes are unsigned, so those from 0x80 up pass as well, while a single zero byte is enough
  // to fail.
  return std::all_of(head.begin(), head.end(), [](uint8_t b) {
    return b >= 0x20 || b == '\t' || b == '\n' || b == '\r' || b == '\f' || b == 0x1A || b == 0x1B;
  });
}

// P1 to P7, then the width and the height, each after blanks and comments.
bool IsNetpbm(std::string_view head) {
  if (head.size() < 3 || head[0] != 'P' || head[1] < '1' || head[1] > '7') return false;
  size_t at = 2;
  for (int number = 0; number < 2; ++number) {
    const size_t start = at;
    // For "P6", 10, "# x", 10, "64 48" this loop passes the line end and the whole comment, the
    // next one reads 64, and the second round reads 48.
    while (at < head.size() && (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' ||
                                head[at] == '\n' || head[at] == '#')) {
      if (head[at] == '#') {
        at = head.find('\n', at);
        if (at == std::string_view::npos) return false;
      }
      ++at;
    }
    // At least one blank or comment must come before each number, so "P664 48" is not taken for a
    // P6 header.
    if (at == start) return false;
    const size_t digits = at;
    while (at < head.size() && head[at] >= '0' && head[at] <= '9') ++at;
    if (at == digits) return false;
  }
  return true;
}

// Images of kinds no command here reads, named from their first bytes.
std::string_view OtherImage(std::string_view head) {
  auto at = [&](size_t i, std::string_view magic) {
    // substr throws for a start past the end, so the length test has to come first: a 3-byte file
    // asked about offset 4 simply doesn't match.
    return i <= head.size() && head.substr(i, magic.size()) == magic;
  };
  using namespace std::string_view_literals;
  if (at(0, "RIFF") && at(8, "WEBP")) return "a WebP image";
  // The sv suffix keeps the zero bytes in the signature. A plain literal would stop at the first
  // one, and any text starting with "MM" would pass for a TIFF.
  if (at(0, "II*\0"sv) || at(0, "MM\0*"sv)) return "a TIFF image";
  if (at(4, "ftyp")) {
    if (at(8, "avif") || at(8, "avis")) return "an AVIF image";
    for (std::string_view brand : {"heic", "heix", "hevc", "heim", "heis", "mif1", "msf1"}) {
      if (at(8, brand)) return "a HEIF image";
    }
  }
  if (at(0, "\xff\x0a"sv) || at(0, "\0\0\0\x0cJXL "sv)) return "a JPEG XL image";
  // Four such bytes are a weak signature, so the image count in the next two must also be
  // non-zero.
  if (at(0, "\0\0\1\0"sv) && head.size() >= 6 && (head[4] != 0 || head[5] != 0)) {
    return "an icon file";
  }
  if (at(0, "8BPS")) return "a Photoshop image";
  if (at(0, "qoif")) return "a QOI image";
  if (IsNetpbm(head)) return "a Netpbm image";
  // An SVG drawing is text that opens with its <svg element, or with an XML
  // declaration, a comment or a doctype before it.
  if (head.starts_with("\xef\xbb\xbf")) head.remove_prefix(3);
  // With nothing but blanks the search gives npos, which min cuts to the length: remove_prefix
  // must not go past the end.
  head.remove_prefix(std::min(head.size(), head.find_first_not_of(" \t\r\n")));
  // A web page can also open with "<!" and hold an <svg element; finding "<html" keeps it out.
  if ((head.starts_with("<?xml") || head.starts_with("<!") || head.starts_with("<svg")) &&
      head.find("<svg") != std::string_view::npos && head.find("<html") == std::string_view::npos) {
    return "an SVG drawing";
  }
  return "";
}

Recognised Recognise(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {Kind::Empty, "empty"};
  static constexpr std::pair<std::string_view, std::string_view> kMagic[] = {
      {"\x89PNG", "a PNG image"},
      {"GIF8", "a GIF image"},
      {"\xFF\xD8\xFF", "a JPEG image"},
      {"BM", "a BMP image"},
  };
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                              std::min(bytes.size(), kLookedAt));
  for (const auto& [magic, what] : kMagic) {
    if (head.substr(0, magic.size()) == magic) return {Kind::Image, std::string(what)};
  }
  if (const std::string_view other = OtherImage(head); !other.empty()) {
    return {Kind::OtherImage, std::string(other)};
  }
  // The literal is split because E is a hex digit: written as one, the escape would run on into
  // "ELF".
  if (head.substr(0, 4) ==
      "\x7F"
      "ELF") {
    return {Kind::Program, "a program"};
  }
  // This must precede the search for escapes, since a payload may happen to contain the bytes 1B
  // 5B and would then be called ANSI art. The declared length alone separates the two kinds:
  // anything but kZtxBytes counts as a picture.
  const mif::Parsed parsed = mif::Check(bytes, mif::kMaxPayload);
  if (parsed.error == mif::ParseError::None) {
    return parsed.length == core::kZtxBytes ? Recognised{Kind::TextLayer, "a text layer file"}
                                            : Recognised{Kind::Picture, "a picture file"};
  }
  if (head.find("\x1B[") != std::string_view::npos) return {Kind::Ansi, "ANSI art"};
  if (IsText({bytes.data(), head.size()})) return {Kind::Text, "a text file"};
  return {};
}

std::string_view WantedText(Wanted wanted) {
  switch (wanted) {
    case Wanted::Picture:
      return "a picture file";
    case Wanted::TextLayer:
      return "a text layer file";
    case Wanted::Ansi:
      return "an ANSI file";
    case Wanted::Image:
      return "an image";
  }
  return "";
}

// Which command reads a file of the kind; empty for none.
std::string_view Readers(Kind kind, Wanted wanted) {
  switch (kind) {
    case Kind::Image:
      return "zuvenator import reads it";
    case Kind::Picture:
      return wanted == Wanted::Ansi ? "zuvenator convert turns it into one"
                                    : "zuvenator convert and export read it";
    case Kind::TextLayer:
      return "zuvenator convert reads it with --text";
    case Kind::Ansi:
    case Kind::Text:
      return "zuvenator open and render read it";
    default:
      return "";
  }
}

bool Fits(Kind kind, Wanted wanted) {
  switch (kind) {
    // Unknown files are let through for the command's own reader to judge, so the empty
    // description of this kind never reaches a message.
    case Kind::Unknown:
      return true;
    case Kind::Image:
      return wanted == Wanted::Image;
    // Import's decoder names it, and says what it reads instead.
    case Kind::OtherImage:
      return wanted == Wanted::Image;
    case Kind::Picture:
      return wanted == Wanted::Picture;
    case Kind::TextLayer:
      return wanted == Wanted::TextLayer;
    case Kind::Ansi:
      return wanted == Wanted::Ansi;
    // ANSI art needs no escape; an image decoder says for itself what it makes
    // of plain text.
    case Kind::Text:
      return wanted == Wanted::Ansi || wanted == Wanted::Image;
    // An empty ANSI file is an empty picture; each command that cannot use one
    // says so.
    case Kind::Empty:
      return wanted == Wanted::Ansi;
    case Kind::Program:
      return false;
  }
  return true;
}

}  // namespace

std::string OtherImageKind(std::span<const uint8_t> bytes) {
  return std::string(OtherImage(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                 std::min(bytes.size(), kLookedAt))));
}

// Gives nothing for an empty file, although Fits accepts one where ANSI is wanted.
std::optional<Wanted> KindOf(std::span<const uint8_t> bytes) {
  switch (Recognise(bytes).kind) {
    case Kind::Image:
      return Wanted::Image;
    case Kind::Picture:
      return Wanted::Picture;
    case Kind::TextLayer:
      return Wanted::TextLayer;
    case Kind::Ansi:
    case Kind::Text:
      return Wanted::Ansi;
    default:
      return std::nullopt;
  }
}

void RefuseOtherKind(std::span<const uint8_t> bytes, const std::string& file, Wanted wanted) {
  const Recognised seen = Recognise(bytes);
  if (Fits(seen.kind, wanted)) return;
  // A PNG where a picture is wanted gives "a.png is a PNG image, not a picture file: zuvenator
  // import reads it"; a kind without readers ends before the colon.
  std::string line = file + " is " + seen.what + ", not " + std::string(WantedText(wanted));
  const std::string_view readers = Readers(seen.kind, wanted);
  if (!readers.empty()) line += ": " + std::string(readers);
  throw BatchError(line);
}

}  // namespace frontend::batch
