#include "frontend/batch/picture_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "formats/ztx.h"
#include "formats/zuv.h"
#include "frontend/batch/arguments.h"
#include "platform/failure.h"
#include "platform/memory_image_file.h"
#include "platform/replace_file.h"

namespace frontend::batch {

namespace fs = std::filesystem;
namespace mif = platform::memory_image_file;

std::string Shown(const fs::path& file) {
  return file.string();
}

std::vector<uint8_t> ReadInput(const fs::path& file, size_t limit) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) throw BatchError("cannot read " + Shown(file) + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(::fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
    throw BatchError("cannot read " + Shown(file) + ": not a file");
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    throw BatchError(Shown(file) + " is too large (" + std::to_string(st.st_size) +
                     " bytes, at most " + std::to_string(limit) + ")");
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
    // The size may change under our feet; the limit holds all the same.
    if (bytes.size() + got > limit) throw BatchError(Shown(file) + " is too large");
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  if (std::ferror(f.get()))
    throw BatchError("cannot read " + Shown(file) + ": " + std::strerror(errno));
  return bytes;
}

void WriteOutput(const fs::path& file, std::span<const uint8_t> bytes) {
  std::error_code ec;
  if (fs::is_directory(file, ec))
    throw BatchError("cannot write " + Shown(file) + ": it is a folder");
  const platform::Failure failure = platform::ReplaceFile(file, bytes);
  if (failure != platform::Failure::None) {
    throw BatchError("cannot write " + Shown(file) + ": " +
                     std::string(platform::FailureText(failure)));
  }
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
  const std::vector<uint8_t> bytes = ReadInput(file, mif::kMaxFileBytes);
  const formats::zuv::Decoded decoded = formats::zuv::Decode(bytes);
  if (decoded.error == formats::Error::NoCanvasImage) {
    throw BatchError(Shown(file) + " is not a picture file: it holds no image of the Canvas");
  }
  if (decoded.error != formats::Error::None) {
    throw BatchError(Shown(file) + " is not a picture file: " +
                     std::string(platform::FailureText(mif::Describe(decoded.error))));
  }
  return decoded.canvas;
}

std::vector<uint8_t> PictureFileBytes(const Canvas& canvas) {
  return formats::zuv::Encode(canvas);
}

void ReadTextLayer(const fs::path& file, core::TextLayer& layer) {
  const std::vector<uint8_t> bytes = ReadInput(file, mif::kMaxFileBytes);
  const formats::ztx::Decoded decoded = formats::ztx::Decode(bytes);
  if (decoded.error == formats::Error::BadTextCell) {
    throw BatchError(Shown(file) + " is not a text layer file: the cell at column " +
                     std::to_string(decoded.column) + ", row " + std::to_string(decoded.row) +
                     " holds no colours");
  }
  if (decoded.error != formats::Error::None) {
    throw BatchError(Shown(file) + " is not a text layer file: " +
                     std::string(platform::FailureText(mif::Describe(decoded.error))));
  }
  std::copy(decoded.cells.begin(), decoded.cells.end(), layer.ZtxBytes().begin());
}

std::vector<uint8_t> TextLayerFileBytes(const core::TextLayer& layer) {
  return formats::ztx::Encode(layer.ZtxBytes());
}

}  // namespace frontend::batch
