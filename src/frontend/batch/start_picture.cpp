/*
 * Decides how a file named at the start becomes a picture the program can load.
 * PrepareStartPicture reads only the head, tells the kind from its bytes or else from the
 * extension, and either returns the path, refuses a text layer, or runs a batch command that
 * writes to a name from FreePictureName.
 */
#include "frontend/batch/start_picture.h"

#include <iostream>
#include <set>
#include <vector>

#include "frontend/batch/batch.h"
#include "frontend/batch/file_kinds.h"
#include "frontend/batch/picture_files.h"
#include "frontend/input_file.h"

namespace frontend::batch {

namespace fs = std::filesystem;

namespace {

// Enough of the file to tell its kind.
constexpr size_t kHead = 4096;

// Changes A to Z only, whatever the locale; other bytes, such as those of accented letters, stay
// as they are.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

std::optional<Wanted> KindByExtension(const fs::path& file) {
  const std::string ext = Lower(file.extension().string());
  if (ext == ".zuv") return Wanted::Picture;
  if (ext == ".ans" || ext == ".txt" || ext == ".asc") return Wanted::Ansi;
  if (ext == ".ztx") return Wanted::TextLayer;
  return std::nullopt;
}

}  // namespace

std::string FreePictureName(const fs::path& file, const fs::path& folder) {
  std::set<std::string> taken;
  std::error_code ec;
  // The error_code forms make a folder that cannot be listed end the loop instead of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    taken.insert(Lower(it->path().filename().string()));
  }
  std::string stem = file.stem().string();
  for (char& c : stem) {
    if (c == '\\' || c == '*' || c == '?') c = '_';
  }
  if (stem.empty() || stem == "." || stem == "..") stem = "PICTURE";
  // WithExtension is called only for its choice of letter case; the name it makes is dropped.
  const bool small = WithExtension(file, ".ZUV").extension() == ".zuv";
  for (int n = 0;; ++n) {
    const std::string base = n == 0 ? stem : stem + "-" + std::to_string(n);
    const std::string picture = base + (small ? ".zuv" : ".ZUV");
    // With only ART.ZTX in the folder, ART.ANS gets ART-1.ZUV, so the new picture is not paired
    // with an old text layer.
    if (!taken.count(Lower(picture)) && !taken.count(Lower(base + ".ztx"))) return picture;
  }
}

std::optional<std::string> PrepareStartPicture(const fs::path& file, const fs::path& folder) {
  frontend::InputFile in;
  std::vector<uint8_t> head;
  bool complete = false;
  if (!in.Open(file) || !in.Read(kHead, head, complete)) {
    std::cerr << "zuvenator: cannot open " << file.string() << ": " << in.problem() << "\n";
    return std::nullopt;
  }
  // The bytes come before the name: a picture called art.png is still loaded directly.
  std::optional<Wanted> kind = KindOf(head);
  if (!kind) kind = KindByExtension(file);
  if (kind == Wanted::Picture) return file.string();
  if (kind == Wanted::TextLayer) {
    std::cerr << "zuvenator: " << file.string()
              << " is a text layer file, not a picture: load it with T in the program\n";
    return std::nullopt;
  }
  // Anything else may be an image: import says what it makes of it.
  const std::string name = FreePictureName(file, folder);
  const std::string command = kind == Wanted::Ansi ? "open" : "import";
  const fs::path target = folder / name;
  if (RunBatch({command, file.string(), "-o", target.string()}) != 0) return std::nullopt;
  std::cerr << "zuvenator: " << file.string() << " is in the picture " << name << "\n";
  return name;
}

}  // namespace frontend::batch
