// A shell of the test's own for O: a small script set as $SHELL for the life of
// the fixture, and the processes it leaves behind.
#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

class ShellScript {
 public:
  // `body` runs under /bin/sh; an empty body makes $SHELL the path given instead.
  explicit ShellScript(const std::string& body, const std::string& shellPath = {}) {
    if (const char* before = std::getenv("SHELL")) saved_ = before;
    std::string path = shellPath;
    if (path.empty()) {
      path = (dir_.path() / "shell.sh").string();
      std::ofstream(path) << "#!/bin/sh\n" << body;
      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    setenv("SHELL", path.c_str(), 1);
  }
  ~ShellScript() {
    if (saved_) {
      setenv("SHELL", saved_->c_str(), 1);
    } else {
      unsetenv("SHELL");
    }
  }
  ShellScript(const ShellScript&) = delete;
  ShellScript& operator=(const ShellScript&) = delete;

 private:
  TempDir dir_;
  std::optional<std::string> saved_;
};

// The process ids a shell script wrote to `file`, one a line.
inline std::vector<long> ReadPids(const std::filesystem::path& file) {
  std::vector<long> pids;
  std::ifstream in(file);
  for (long pid; in >> pid;) pids.push_back(pid);
  return pids;
}

// Alive: the process exists and is not a zombie waiting for its parent.
inline bool Alive(long pid) {
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z' &&
         text[close + 2] != 'X';
}

}  // namespace testing_support
