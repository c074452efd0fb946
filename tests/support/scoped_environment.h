// Environment variables set for one scope and put back as they were afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Saves a variable's prior value on each Set and undoes the records last to first on destruction.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // A null value unsets the variable.
  void Set(const char* name, const char* value) {
    const char* before = std::getenv(name);
    // Copied before the change below, as setenv may invalidate getenv's pointer; nullopt means
    // unset, not empty.
    saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  void Set(const char* name, const std::string& value) { Set(name, value.c_str()); }

  ~ScopedEnvironment() {
    // Newest first, so the oldest record wins: an unset X given 1, then 2, goes back to 1 and is
    // then unset.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
