// The whole program: start-up, the main loop and the credits.
#pragma once

#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace app {

struct RunOptions {
  // A picture loaded into the Canvas once the working screen is up, as P's Load
  // loads it; a name the machine's files resolve. Empty: a white Canvas.
  std::string startPicture;
};

// Runs the program to its end; returns its exit status or throws
// platform::ProgramEnd. When the end is a close request (the window closed), the
// backups are written first, from the state the program had, once the working
// screen has been reached.
int Run(platform::Machine& m, core::State& s, const RunOptions& options = {});

}  // namespace app
