#include "frontend/sdl/window.h"

#include <memory>
#include <optional>

#include "core/error_handler.h"
#include "frontend/sdl/bench_host.h"
#include "frontend/sdl/sdl_host.h"
#include "frontend/session.h"

namespace frontend::sdl {

int RunInWindow(const WindowOptions& options) {
  SdlHost host(options);
  // The benchmarks' keys and logs lie over the window, only when asked for.
  std::unique_ptr<BenchHost> bench;
  if (options.bench.Any()) bench = std::make_unique<BenchHost>(host, options.bench);
  platform::Host& run = bench ? static_cast<platform::Host&>(*bench) : host;
  Session session(run,
                  {options.directory.empty() ? std::filesystem::current_path() : options.directory,
                   options.pictureFolders, std::nullopt});
  host.Attach(session.state());

  const Ending ending = session.Run(options.startPicture);
  // A failed backup is said on the screen even when the window was closed.
  host.HoldLastScreen(session.machine(), ending.status == core::kBackupFailedStatus);
  // The credits or an error message stay readable after the window has gone.
  ReportEnding(session.ScreenText(), ending.message);
  return ending.status;
}

}  // namespace frontend::sdl
