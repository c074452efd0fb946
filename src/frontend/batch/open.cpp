#include "frontend/batch/open.h"

#include <algorithm>
#include <iostream>
#include <string_view>

#include "frontend/batch/arguments.h"
#include "platform/memory_image_file.h"

namespace frontend::batch {

namespace {

namespace mif = platform::memory_image_file;

constexpr size_t kAnsiLimit = 2 << 20;

}  // namespace

void RefuseForeign(std::span<const uint8_t> bytes, const std::string& file) {
  static constexpr std::pair<std::string_view, std::string_view> kImages[] = {
      {"\x89PNG", "a PNG image"},
      {"GIF8", "a GIF image"},
      {"\xFF\xD8\xFF", "a JPEG image"},
      {"BM", "a BMP image"},
      {"\x7F"
       "ELF",
       "a program"},
  };
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                              std::min<size_t>(bytes.size(), 8));
  for (const auto& [magic, what] : kImages) {
    if (head.substr(0, magic.size()) == magic) {
      throw BatchError(file + " is " + std::string(what) + ", not an ANSI file");
    }
  }
  if (mif::Check(bytes, mif::kMaxPayload).error == mif::ParseError::None) {
    throw BatchError(file + " is a picture or text layer file, not an ANSI file");
  }
}

int Open(const std::vector<std::string>& words) {
  const Arguments args(words, {"-o", "--text"}, {"--cp437", "--utf8"});
  args.Exclusive("--cp437", "--utf8");
  const ArtEncoding encoding = args.Has("--cp437")  ? ArtEncoding::Cp437
                               : args.Has("--utf8") ? ArtEncoding::Utf8
                                                    : ArtEncoding::Guess;
  const std::filesystem::path input = args.input();
  const std::filesystem::path picture =
      args.Value("-o").value_or(WithExtension(input, ".ZUV").string());
  const std::filesystem::path text =
      args.Value("--text").value_or(WithExtension(picture, ".ZTX").string());

  const std::vector<uint8_t> bytes = ReadInput(input, kAnsiLimit);
  RefuseForeign(bytes, Shown(input));
  const ArtReading reading = ReadAnsiArt(bytes, encoding);
  WriteOutput(picture, PictureFileBytes(reading.canvas));
  WriteOutput(text, TextLayerFileBytes(*reading.layer));
  if (reading.cellsLeftOut > 0) {
    std::cerr << "zuvenator open: " << reading.cellsLeftOut
              << " cells outside the Canvas or the text layer were left out\n";
  }
  if (reading.charactersWithoutForm > 0) {
    std::cerr << "zuvenator open: " << reading.charactersWithoutForm
              << " characters with no code page 437 form were drawn as the nearest block or a "
                 "blank\n";
  }
  return 0;
}

}  // namespace frontend::batch
