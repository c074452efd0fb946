// The program in a window (SDL2): shows the emulated screen, types the keys,
// holds the emulated clock to real time, and writes the backups when the window
// is closed.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

struct SDL_Window;

namespace core {
struct State;
}

namespace frontend::sdl {

struct WindowOptions {
  std::filesystem::path directory;  // the program's current directory (default: the process's)
  std::vector<std::filesystem::path> pictureFolders;
  int maxSeconds = 0;  // 0: no limit; >0 ends after that many real seconds (tests, benchmarks)
  // Keys typed one at a time, each when the program polls with an empty keyboard
  // buffer, before any key of the user's.
  std::string autoKeys;
  // Called at every keyboard poll after the window's events are taken in (tests).
  // `window` is null when no window could be opened.
  std::function<void(platform::Machine&, core::State&, SDL_Window* window)> onPoll;
  // Benchmarks: a file that gets one line per key, the milliseconds from its
  // event to the present that shows what it did.
  std::filesystem::path latencyLog;
  // Benchmarks: a file that gets the time of day the first frame was presented
  // at, in nanoseconds since 1970 (the clock date(1) reads), after which the
  // program ends at its next poll.
  std::filesystem::path firstFrameLog;
  // A picture loaded into the Canvas once the working screen is up.
  std::string startPicture;
};

// Runs the program; returns its exit status.
int RunInWindow(const WindowOptions& options);

}  // namespace frontend::sdl
