/*
 * Hands the run to StartUp and, if a close request ends it once the working screen is up, writes
 * the backups before rethrowing.
 */
#include "app/program.h"

#include "app/startup.h"
#include "core/error_handler.h"

namespace app {

int Run(platform::Machine& m, core::State& s, const RunOptions& options) {
  try {
    return StartUp(m, s, options.startPicture);
  } catch (const platform::ProgramEnd& end) {
    if (end.closed && s.session.workingScreenReached) core::BackupOnClose(m, s);
    throw;
  }
}

}  // namespace app
