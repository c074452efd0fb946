// Where the program's own files are: the read-only start-up pictures, and the
// window program, beside the executable or in an installed tree.
#pragma once

#include <filesystem>
#include <vector>

namespace frontend {

inline std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  return exe.parent_path();
}

inline std::vector<std::filesystem::path> PictureFolders(const char* argv0) {
  const std::filesystem::path dir = ExecutableFolder(argv0);
  return {dir, dir / ".." / "share" / "zuvenator"};
}

}  // namespace frontend
