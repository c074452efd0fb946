#include "frontend/batch/picture_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/batch/arguments.h"
#include "frontend/batch/asked_to_end.h"
#include "frontend/batch/outputs.h"
#include "frontend/input_file.h"
#include "platform/block_image.h"
#include "platform/failure.h"
#include "platform/memory_image_file.h"

namespace frontend::batch {

namespace fs = std::filesystem;
namespace bi = platform::block_image;
namespace mif = platform::memory_image_file;

namespace {

// Room of the program's PictureBuffer, which every picture load fills.
constexpr size_t kPictureRoom = 40004;
// A .ZUV payload: the Canvas image and the buffer's filler after it.
constexpr size_t kPicturePayload = 7993;
// Where the program draws a loaded picture, and the screen it must fit on.
constexpr int kCanvasLeft = 120, kCanvasTop = 10, kScreenWidth = 320, kScreenHeight = 200;

bool IsCellDigits(const core::TextCell& cell) {
  auto digit = [](uint8_t b) { return b >= '0' && b <= '9'; };
  if (!digit(cell[0]) || !digit(cell[1]) || !digit(cell[2])) return false;
  const int fore = (cell[0] - '0') * 10 + (cell[1] - '0');
  return fore <= 31 && cell[2] <= '7';
}

}  // namespace

std::string Shown(const fs::path& file) {
  return file.string();
}

std::vector<uint8_t> ReadInput(const fs::path& file, size_t limit, Wanted wanted) {
  frontend::InputFile in;
  std::vector<uint8_t> bytes;
  bool complete = false;
  if (!in.Open(file) || !in.Read(limit, bytes, complete)) {
    throw BatchError("cannot read " + Shown(file) + ": " + in.problem());
  }
  if (!complete) {
    RefuseOtherKind(bytes, Shown(file), wanted);
    throw BatchError(Shown(file) + " is too large (" +
                     std::to_string(std::max<uint64_t>(in.size(), limit + 1)) + " bytes, at most " +
                     std::to_string(limit) + ")");
  }
  ThrowIfAskedToEnd();
  return bytes;
}

void WriteOutput(const fs::path& file, std::span<const uint8_t> bytes) {
  Outputs outputs;
  outputs.Stage(file, bytes);
  outputs.Commit();
}

fs::path WithExtension(const fs::path& file, std::string_view extension) {
  const std::string own = file.extension().string();
  bool small = !own.empty();
  for (char c : own) {
    if (c >= 'A' && c <= 'Z') small = false;
  }
  std::string wanted(extension);
  if (small) {
    for (char& c : wanted) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  fs::path out = file;
  out.replace_extension(wanted);
  return out;
}

Canvas ReadPicture(const fs::path& file) {
  const std::vector<uint8_t> bytes =
      ReadInput(file, mif::kHeaderBytes + mif::kMaxPayload, Wanted::Picture);
  RefuseOtherKind(bytes, Shown(file), Wanted::Picture);
  const mif::Parsed parsed = mif::Check(bytes, kPictureRoom);
  if (parsed.error != mif::ParseError::None) {
    throw BatchError(Shown(file) + " is not a picture file: " +
                     std::string(platform::FailureText(mif::Describe(parsed.error))));
  }
  const std::span<const uint8_t> payload(bytes.data() + mif::kHeaderBytes, parsed.length);
  const std::optional<bi::Size> size = bi::ReadSize(payload, 0);
  if (!size || size->width < 1 || size->height < 1 || kCanvasLeft + size->width > kScreenWidth ||
      kCanvasTop + size->height > kScreenHeight ||
      bi::ByteSize(size->width, size->height) > payload.size()) {
    throw BatchError(Shown(file) + " is not a picture file: it holds no image of the Canvas");
  }
  Canvas canvas;
  for (int y = 0; y < std::min(size->height, kCanvasHeight); ++y) {
    for (int x = 0; x < std::min(size->width, kCanvasWidth); ++x) {
      canvas.at(x, y) = static_cast<uint8_t>(bi::PixelAt(payload, 0, *size, x, y));
    }
  }
  return canvas;
}

std::vector<uint8_t> PictureFileBytes(const Canvas& canvas) {
  std::vector<uint8_t> payload(kPicturePayload, 0);
  const bi::Size size{kCanvasWidth, kCanvasHeight};
  bi::Begin(payload, 0, size);
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) bi::SetPixelAt(payload, 0, size, x, y, canvas.at(x, y));
  }
  return mif::Encode(payload);
}

void ReadTextLayer(const fs::path& file, core::TextLayer& layer) {
  const std::vector<uint8_t> bytes =
      ReadInput(file, mif::kHeaderBytes + mif::kMaxPayload, Wanted::TextLayer);
  RefuseOtherKind(bytes, Shown(file), Wanted::TextLayer);
  const mif::Parsed parsed = mif::Check(bytes, core::kZtxBytes);
  if (parsed.error != mif::ParseError::None) {
    throw BatchError(Shown(file) + " is not a text layer file: " +
                     std::string(platform::FailureText(mif::Describe(parsed.error))));
  }
  core::TextLayer loaded = layer;
  std::copy_n(bytes.begin() + mif::kHeaderBytes, parsed.length, loaded.ZtxBytes().begin());
  // Every stored cell is empty or holds colour digits; anything else is some
  // other kind of file.
  for (int row = 1; row <= 75; ++row) {
    for (int col = 1; col <= core::kLayerCols; ++col) {
      const core::TextCell& cell = loaded.at(col, row);
      if (cell != core::TextCell{} && !IsCellDigits(cell)) {
        throw BatchError(Shown(file) + " is not a text layer file: the cell at column " +
                         std::to_string(col) + ", row " + std::to_string(row) +
                         " holds no colours");
      }
    }
  }
  layer = loaded;
}

std::vector<uint8_t> TextLayerFileBytes(const core::TextLayer& layer) {
  return mif::Encode(layer.ZtxBytes());
}

}  // namespace frontend::batch
