/*
 * Reads the inputs of batch commands whole into memory, decodes pictures and text layers from
 * them, and passes finished bytes to Outputs. ReadPicture and ReadTextLayer take one path:
 * ReadInput, a check of the kind, the decoder, then a BatchError naming the file if decoding
 * failed. ReadInput alone keeps state between calls: whether standard input was taken.
 */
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
#include "frontend/batch/asked_to_end.h"
#include "frontend/batch/outputs.h"
#include "frontend/input_file.h"
#include "platform/failure.h"
#include "platform/memory_image_file.h"

namespace frontend::batch {

namespace fs = std::filesystem;
namespace mif = platform::memory_image_file;

bool IsStandardStream(const fs::path& file) {
  return file == "-";
}

std::string Shown(const fs::path& file) {
  return IsStandardStream(file) ? "standard input" : file.string();
}

std::vector<uint8_t> ReadInput(const fs::path& file, size_t limit, Wanted wanted) {
  const bool stream = IsStandardStream(file);
  // What one read took is gone: a second input from it would come empty.
  static bool standardInputTaken = false;
  if (stream && standardInputTaken) {
    throw UsageError("standard input can be read for one input only");
  }
  // Set before anything is opened, so a failed attempt uses up standard input too; a named file
  // leaves the flag unchanged.
  standardInputTaken = standardInputTaken || stream;
  frontend::InputFile in;
  std::vector<uint8_t> bytes;
  bool complete = false;
  if (!(stream ? in.OpenStandardInput() : in.Open(file)) || !in.Read(limit, bytes, complete)) {
    // Asked before the problem is reported, so that a request to end is not shown as an unreadable
    // file.
    ThrowIfAskedToEnd();
    throw BatchError("cannot read " + Shown(file) + ": " + in.problem());
  }
  if (!complete) {
    RefuseOtherKind(bytes, Shown(file), wanted);
    if (stream) {
      throw BatchError(Shown(file) + " is too large (more than " + std::to_string(limit) +
                       " bytes)");
    }
    // Should size() be within the limit although the read found more, the message still shows a
    // number above it: size 80 with limit 100 gives 101.
    throw BatchError(Shown(file) + " is too large (" +
                     std::to_string(std::max<uint64_t>(in.size(), limit + 1)) + " bytes, at most " +
                     std::to_string(limit) + ")");
  }
  ThrowIfAskedToEnd();
  return bytes;
}

void WriteOutput(const fs::path& file, std::span<const uint8_t> bytes) {
  Outputs outputs;
  // If Commit throws, the destructor of `outputs` removes the temporary file, so no cleanup is
  // needed here.
  outputs.Stage(file, bytes);
  outputs.Commit();
}

// Letters are only ever lowered. One capital in the file's extension, or no extension at all,
// leaves the wanted one as given: with ".ANS", art.zuv becomes art.ans but art.Zuv becomes
// art.ANS.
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
  const std::vector<uint8_t> bytes = ReadInput(file, mif::kMaxFileBytes, Wanted::Picture);
  // ReadInput checks the kind only of files over the limit; those within it are checked here,
  // before decoding.
  RefuseOtherKind(bytes, Shown(file), Wanted::Picture);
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
  const std::vector<uint8_t> bytes = ReadInput(file, mif::kMaxFileBytes, Wanted::TextLayer);
  RefuseOtherKind(bytes, Shown(file), Wanted::TextLayer);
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
  // Reached only after a clean decode, so a refused file leaves the layer untouched. The copy
  // checks no bounds: ZtxBytes must have room for all the decoded cells.
  std::copy(decoded.cells.begin(), decoded.cells.end(), layer.ZtxBytes().begin());
}

std::vector<uint8_t> TextLayerFileBytes(const core::TextLayer& layer) {
  return formats::ztx::Encode(layer.ZtxBytes());
}

}  // namespace frontend::batch
