// Files the user hands the page (the upload button, or dropped onto it) put into
// the program's directory: an image becomes a picture as `zuvenator import`
// makes it, an ANSI file a picture and a text layer as `zuvenator open` reads
// it, and any other file is kept as it is, under a name the program can read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frontend::web {

struct UploadResult {
  // The names written into the directory, in order.
  std::vector<std::string> written;
  // Empty on success; else the one line the command line would have printed.
  std::string message;
};

// The program's file for a name typed at its prompt (case ignored, "\" between
// folders): where a file of that name is written.
using NameResolver = std::function<std::filesystem::path(std::string_view name)>;

// `scratch` is a folder of its own where the file is held while it is read.
UploadResult Upload(std::string_view fileName, std::span<const uint8_t> bytes,
                    const std::filesystem::path& scratch, const NameResolver& resolve);

// The names Upload writes for that file, in order: an image is known by its
// bytes as well as by its name.
std::vector<std::string> UploadNames(std::string_view fileName, std::span<const uint8_t> bytes);

// The name a file of the program keeps: what comes before the first "." cut to
// eight characters, as the file-name prompt cuts what is typed, and `extension`;
// characters the prompt cannot give become "_".
std::string ProgramName(std::string_view fileName, std::string_view extension);

}  // namespace frontend::web
