// What the window's benchmarks ask of a run: keys typed for them and the logs
// they read.
#pragma once

#include <filesystem>
#include <string>

namespace frontend::sdl {

struct BenchOptions {
  // Keys typed one at a time, each when the program polls with an empty keyboard
  // buffer, before any key of the user's.
  std::string autoKeys;
  // A file that gets one line per key, the milliseconds from its event to the
  // present that shows what it did.
  std::filesystem::path latencyLog;
  // A file that gets the time of day the first frame was presented at, in
  // nanoseconds since 1970 (the clock date(1) reads), after which the program
  // ends at its next poll.
  std::filesystem::path firstFrameLog;

  bool Any() const { return !autoKeys.empty() || !latencyLog.empty() || !firstFrameLog.empty(); }
};

}  // namespace frontend::sdl
