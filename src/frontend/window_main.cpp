// zuvenator-window: the paint program in a window. Started by zuvenator, so that
// headless runs and batch commands never load the window's libraries.
//   zuvenator-window [--idle-bench SECONDS [--auto-keys KEYS]] [--latency-log FILE]
//                    [--first-frame-log FILE] [--open PICTURE.ZUV]
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "frontend/command_line.h"
#include "frontend/program_files.h"
#include "frontend/sdl/window.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  platform::CatchEndSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  frontend::sdl::WindowOptions options;
  options.directory = std::filesystem::current_path();
  options.pictureFolders = frontend::PictureFolders(argv[0]);
  frontend::CommandLine line(args, {.valued = {"--idle-bench", "--auto-keys", "--latency-log",
                                               "--first-frame-log", "--open"}});
  while (const std::optional<frontend::CommandLineItem> item = line.Next()) {
    if (item->kind != frontend::CommandLineItem::Kind::Option || !item->value) {
      std::cerr
          << "usage: zuvenator [--idle-bench SECONDS [--auto-keys KEYS]] [--latency-log FILE] "
             "[--first-frame-log FILE] [--open PICTURE.ZUV]\n";
      return 2;
    }
    const std::string& value = *item->value;
    if (item->name == "--idle-bench") {
      // Types the keys that pass the title and notice screens, then idles.
      options.bench.autoKeys = "  ";
      options.maxSeconds = std::atoi(value.c_str());
    } else if (item->name == "--auto-keys") {
      // Benchmarks: keys typed before the user's, to reach a dialog to idle in.
      options.bench.autoKeys = value;
    } else if (item->name == "--latency-log") {
      options.bench.latencyLog = value;
    } else if (item->name == "--first-frame-log") {
      options.bench.firstFrameLog = value;
    } else if (item->name == "--open") {
      options.startPicture = value;
    }
  }
  return frontend::sdl::RunInWindow(options);
}
