#include "frontend/web/uploads.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <system_error>

#include "frontend/batch/arguments.h"
#include "frontend/batch/import.h"
#include "frontend/batch/open.h"
#include "frontend/batch/picture_files.h"

namespace frontend::web {

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// From the last ".", as the command line reads a file's kind.
std::string Extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

bool IsImage(std::string_view extension) {
  static constexpr std::string_view kImages[] = {".png",  ".jpg", ".jpeg", ".jpe",
                                                 ".jfif", ".gif", ".bmp",  ".tga"};
  const std::string lower = Lower(extension);
  return std::find(std::begin(kImages), std::end(kImages), lower) != std::end(kImages);
}

// The names the program itself reads and writes: such a file is kept as it is,
// whatever its bytes.
bool IsProgramFile(std::string_view extension) {
  static constexpr std::string_view kOwn[] = {".zuv", ".ztx", ".ans", ".pic"};
  const std::string lower = Lower(extension);
  return std::find(std::begin(kOwn), std::end(kOwn), lower) != std::end(kOwn);
}

// A picture by its name, or by its first bytes under a name of no kind the
// program knows: browsers save photos as "photo.jfif", "pic.jpg_large" or with
// no extension at all. An image of a kind import does not read goes to it too,
// so that the page says what it is rather than keep it unread.
bool ImportsAsImage(std::string_view extension, std::span<const uint8_t> bytes) {
  if (IsImage(extension)) return true;
  return !IsProgramFile(extension) && batch::LooksLikeImage(bytes);
}

// The AutoTag is read by that name: it is kept as it is, not opened as art.
bool IsAnsiArt(std::string_view name) {
  return Lower(Extension(name)) == ".ans" && Lower(name) != "autotag.ans";
}

// Works byte by byte, so a character of two UTF-8 bytes becomes two underscores.
char Typeable(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 33 || byte > 126 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?') {
    return '_';
  }
  return c;
}

// A batch command over the file as the user named it, run in the scratch folder
// so that its messages name the file as the user knows it.
UploadResult RunCommand(std::string_view command, std::string_view fileName,
                        std::span<const uint8_t> bytes, const fs::path& scratch,
                        std::vector<std::string> outputs, const NameResolver& resolve) {
  UploadResult result;
  std::string held;
  // A separator left in would make the path point into a subfolder, or replace the scratch folder
  // altogether if it came first.
  for (char c : fileName) held += c == '/' || c == '\\' ? '_' : c;
  std::error_code ec;
  fs::create_directories(scratch, ec);
  const fs::path input = scratch / held;
  const fs::path before = fs::current_path(ec);
  try {
    // Written before the folder changes, since a relative scratch path would name another place
    // afterwards.
    batch::WriteOutput(input, bytes);
    fs::current_path(scratch);
    std::vector<std::string> words = {held, "-o", resolve(outputs[0]).string()};
    if (command == "open") {
      words.insert(words.end(), {"--text", resolve(outputs[1]).string()});
      batch::Open(words);
    } else {
      batch::Import(words);
    }
    // Reached only when the command did not throw, so a failure reports no files.
    result.written = std::move(outputs);
  } catch (const batch::BatchError& e) {
    result.message = "zuvenator " + std::string(command) + ": " + e.what();
  } catch (const std::bad_alloc&) {
    result.message = "zuvenator " + std::string(command) + ": out of memory";
  } catch (const std::exception& e) {
    result.message = "zuvenator " + std::string(command) + ": " + e.what();
  }
  // Also runs after a failure, and comes before the removal because a relative input path counts
  // from the old folder.
  if (!before.empty()) fs::current_path(before, ec);
  fs::remove(input, ec);
  return result;
}

}  // namespace

// The stem ends at the first dot and is cut to 8 bytes before odd ones are replaced: "holiday
// pics.v2.png" with ".ZUV" gives "holiday_.ZUV". A name that starts with a dot has no stem and
// becomes UPLOAD.
std::string ProgramName(std::string_view fileName, std::string_view extension) {
  std::string stem(fileName.substr(0, std::min(fileName.find('.'), fileName.size())));
  if (stem.size() > 8) stem.resize(8);
  for (char& c : stem) c = Typeable(c);
  if (stem.empty()) stem = "UPLOAD";
  std::string ext;
  for (char c : extension) ext += c == '.' ? c : Typeable(c);
  return stem + ext;
}

std::vector<std::string> UploadNames(std::string_view fileName, std::span<const uint8_t> bytes) {
  const std::string extension = Extension(fileName);
  if (ImportsAsImage(extension, bytes)) return {ProgramName(fileName, ".ZUV")};
  if (IsAnsiArt(fileName)) return {ProgramName(fileName, ".ZUV"), ProgramName(fileName, ".ZTX")};
  return {ProgramName(fileName, extension)};
}

UploadResult Upload(std::string_view fileName, std::span<const uint8_t> bytes,
                    const fs::path& scratch, const NameResolver& resolve) {
  std::vector<std::string> names = UploadNames(fileName, bytes);
  if (ImportsAsImage(Extension(fileName), bytes)) {
    return RunCommand("import", fileName, bytes, scratch, std::move(names), resolve);
  }
  if (IsAnsiArt(fileName)) {
    return RunCommand("open", fileName, bytes, scratch, std::move(names), resolve);
  }
  UploadResult result;
  const std::string& name = names[0];
  try {
    batch::WriteOutput(resolve(name), bytes);
    result.written.push_back(name);
  } catch (const batch::BatchError& e) {
    result.message = "zuvenator: " + std::string(e.what());
  }
  return result;
}

}  // namespace frontend::web
