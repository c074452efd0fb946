#include "frontend/sdl/window.h"

#include <iostream>
#include <memory>

#include "app/program.h"
#include "core/error_handler.h"
#include "core/state.h"
#include "frontend/sdl/bench_host.h"
#include "frontend/sdl/sdl_host.h"

namespace frontend::sdl {

int RunInWindow(const WindowOptions& options) {
  SdlHost host(options);
  // The benchmarks' keys and logs lie over the window, only when asked for.
  std::unique_ptr<BenchHost> bench;
  if (options.bench.Any()) bench = std::make_unique<BenchHost>(host, options.bench);
  platform::Host& run = bench ? static_cast<platform::Host&>(*bench) : host;
  auto machine = std::make_unique<platform::Machine>(run);
  machine->SetDirectory(options.directory.empty() ? std::filesystem::current_path()
                                                  : options.directory);
  machine->SetPictureFolders(options.pictureFolders);
  // The state holds every table of the program: too large for the stack.
  auto state = std::make_unique<core::State>();
  host.Attach(*state);

  int status = 0;
  std::string message;
  try {
    status = app::Run(*machine, *state, {.startPicture = options.startPicture});
  } catch (const platform::ProgramEnd& end) {
    status = end.status;
    message = end.message;
  }
  // A failed backup is said on the screen even when the window was closed.
  host.HoldLastScreen(*machine, status == core::kBackupFailedStatus);
  // The credits or an error message stay readable after the window has gone.
  if (machine->mode() == platform::ScreenMode::Text) std::cout << machine->TextScreenAsUtf8();
  std::cout.flush();
  if (!message.empty()) std::cerr << "zuvenator: " << message << "\n";
  return status;
}

}  // namespace frontend::sdl
