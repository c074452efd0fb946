// The program in a window (SDL2): shows the emulated screen, types the keys,
// holds the emulated clock to real time, and writes the backups when the window
// is closed.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontend/sdl/bench_options.h"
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
  // Called at every keyboard poll after the window's events are taken in (tests).
  // `window` is null when no window could be opened.
  std::function<void(platform::Machine&, core::State&, SDL_Window* window)> onPoll;
  // What the benchmarks measure; none of it by default.
  BenchOptions bench;
  // A picture loaded into the Canvas once the working screen is up.
  std::string startPicture;
};

// Runs the program; returns its exit status.
int RunInWindow(const WindowOptions& options);

}  // namespace frontend::sdl
