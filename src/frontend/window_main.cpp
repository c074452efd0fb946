// zuvenator-window: the paint program in a window. Started by zuvenator, so that
// headless runs and batch commands never load the window's libraries.
//   zuvenator-window [--idle-bench SECONDS [--auto-keys KEYS]] [--latency-log FILE]
//                    [--first-frame-log FILE] [--open PICTURE.ZUV]
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "frontend/program_files.h"
#include "frontend/sdl/window.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  platform::CatchEndSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  frontend::sdl::WindowOptions options;
  options.directory = std::filesystem::current_path();
  options.pictureFolders = frontend::PictureFolders(argv[0]);
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--idle-bench" && i + 1 < args.size()) {
      const int seconds = std::atoi(args[++i].c_str());
      // Types the keys that pass the title and notice screens, then idles.
      options.bench.autoKeys = "  ";
      options.maxSeconds = seconds;
    } else if (args[i] == "--auto-keys" && i + 1 < args.size()) {
      // Benchmarks: keys typed before the user's, to reach a dialog to idle in.
      options.bench.autoKeys = args[++i];
    } else if (args[i] == "--latency-log" && i + 1 < args.size()) {
      options.bench.latencyLog = args[++i];
    } else if (args[i] == "--first-frame-log" && i + 1 < args.size()) {
      options.bench.firstFrameLog = args[++i];
    } else if (args[i] == "--open" && i + 1 < args.size()) {
      options.startPicture = args[++i];
    } else {
      std::cerr
          << "usage: zuvenator [--idle-bench SECONDS [--auto-keys KEYS]] [--latency-log FILE] "
             "[--first-frame-log FILE] [--open PICTURE.ZUV]\n";
      return 2;
    }
  }
  return frontend::sdl::RunInWindow(options);
}
