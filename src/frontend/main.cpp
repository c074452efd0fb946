// zuvenator: the paint program in a window, headless from a key script, or one
// of the batch commands.
//   zuvenator [FILE]                           window, with FILE's picture loaded
//   zuvenator --headless --keys FILE [--shots DIR] [--time HH:MM:SS] [--open FILE]
//   zuvenator convert|render|import|export|open|show ...   (zuvenator --help)
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/batch/batch.h"
#include "frontend/batch/start_picture.h"
#include "frontend/command_line.h"
#include "frontend/headless/run.h"
#include "frontend/input_file.h"
#include "frontend/program_files.h"
#include "frontend/session.h"
#include "platform/signals.h"

namespace {

// The window's benchmark options stay out of it: they are for the benchmarks.
int Usage(const std::string& problem = {}) {
  if (!problem.empty()) std::cerr << "zuvenator: " << problem << "\n";
  std::cerr
      << "usage: zuvenator [FILE]\n"
         "       zuvenator --headless --keys FILE|- [--shots DIR] [--time HH:MM:SS] "
         "[--open FILE]\n"
         "       zuvenator convert|render|import|export|open|show ... (see zuvenator --help)\n";
  return 2;
}

// The window is a program of its own, so that nothing else loads its libraries:
// it takes over this process with these arguments.
int OpenWindow(const char* argv0, std::vector<std::string> args) {
  const std::filesystem::path dir = frontend::ExecutableFolder(argv0);
  for (const std::filesystem::path& candidate :
       {dir / "zuvenator-window", dir / ".." / "libexec" / "zuvenator" / "zuvenator-window"}) {
    if (::access(candidate.c_str(), X_OK) != 0) continue;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(candidate.c_str()));
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(candidate.c_str(), argv.data());
    std::cerr << "zuvenator: cannot start " << candidate.string() << ": " << std::strerror(errno)
              << "\n";
    return 1;
  }
  std::cerr << "zuvenator: the window program zuvenator-window is not installed beside "
            << dir.string() << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::CatchEndSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && frontend::batch::IsBatchCommand(args.front())) {
    return frontend::batch::RunBatch(args);
  }
  bool headless = false;
  std::string keysFile, shotsDir, time = "12:00:00", startFile;
  // The window program gets the same words, with the picture it is to load.
  std::vector<std::string> windowArgs;
  // The window's benchmark options are taken here too, for the window program.
  frontend::CommandLine line(
      args, {.valued = {"--keys", "--shots", "--time", "--open", "--idle-bench", "--auto-keys",
                        "--latency-log", "--first-frame-log"},
             .flags = {"--headless"}});
  while (const std::optional<frontend::CommandLineItem> item = line.Next()) {
    using Kind = frontend::CommandLineItem::Kind;
    if (item->kind == Kind::Unknown) return Usage("unknown option " + *item->value);
    if (item->kind == Kind::Word || item->name == "--open") {
      // The picture to start with; a word that is no command names one, when
      // it is a file or looks like the name of one.
      if (item->kind == Kind::Word && !std::filesystem::exists(*item->value) &&
          std::filesystem::path(*item->value).extension().empty()) {
        return Usage("unknown command " + *item->value);
      }
      if (!startFile.empty()) {
        return Usage("one picture to open only, not also " +
                     (item->kind == Kind::Word ? *item->value : item->name));
      }
      if (!item->value) return Usage();
      startFile = *item->value;
      continue;
    }
    if (item->kind == Kind::Option && !item->value) return Usage();
    if (item->name == "--headless") {
      headless = true;
    } else if (item->name == "--keys") {
      keysFile = *item->value;
    } else if (item->name == "--shots") {
      shotsDir = *item->value;
    } else if (item->name == "--time") {
      time = *item->value;
    }
    windowArgs.insert(windowArgs.end(), args.begin() + static_cast<std::ptrdiff_t>(item->first),
                      args.begin() + static_cast<std::ptrdiff_t>(item->end));
  }

  if (headless && keysFile.empty()) return Usage();
  std::string startPicture;
  if (!startFile.empty()) {
    const std::optional<std::string> name =
        frontend::batch::PrepareStartPicture(startFile, std::filesystem::current_path());
    if (!name) return 1;
    startPicture = *name;
  }

  if (!headless) {
    if (!startPicture.empty()) windowArgs.insert(windowArgs.end(), {"--open", startPicture});
    return OpenWindow(argv[0], windowArgs);
  }

  // The script is read as the program takes its keys, never whole, through the
  // one descriptor that was checked to be a plain file.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, &std::fclose);
  std::FILE* keys = stdin;
  if (keysFile != "-") {
    frontend::InputFile in;
    if (!in.Open(keysFile)) {
      std::cerr << "zuvenator: cannot read key script " << keysFile << ": " << in.problem() << "\n";
      return 2;
    }
    const int fd = in.Release();
    opened.reset(::fdopen(fd, "rb"));
    if (!opened) {
      ::close(fd);
      std::cerr << "zuvenator: cannot read key script " << keysFile << ": " << std::strerror(errno)
                << "\n";
      return 2;
    }
    keys = opened.get();
  }
  frontend::headless::RunOptions options;
  options.directory = std::filesystem::current_path();
  options.shotsDir = shotsDir.empty() ? options.directory : std::filesystem::path(shotsDir);
  options.pictureFolders = frontend::PictureFolders(argv[0]);
  options.startPicture = startPicture;
  if (!frontend::ParseTime(time, options.startSeconds)) {
    std::cerr << "zuvenator: --time wants HH:MM:SS\n";
    return 2;
  }
  if (!shotsDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.shotsDir, ec);
  }
  try {
    frontend::headless::Run run = frontend::headless::RunScript(keys, options);
    frontend::ReportEnding(run.screenText, run.endMessage);
    return run.status;
  } catch (const frontend::headless::RunFailure& e) {
    std::cerr << "zuvenator: " << e.what() << "\n";
    return e.status();
  } catch (const std::exception& e) {
    std::cerr << "zuvenator: " << e.what() << "\n";
    return 2;
  }
}
