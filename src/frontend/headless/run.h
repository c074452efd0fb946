// Runs the whole program from a key script, in-process: the headless front-end.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/state.h"
#include "frontend/headless/script_host.h"
#include "frontend/session.h"
#include "platform/machine.h"

namespace frontend::headless {

struct RunOptions {
  std::filesystem::path directory;                    // the program's current directory
  std::filesystem::path shotsDir;                     // where {shot} files go (default: directory)
  std::vector<std::filesystem::path> pictureFolders;  // where the .PIC files are found
  double startSeconds = 12 * 3600.0;                  // time of day at which the run starts
  std::string startPicture;  // loaded into the Canvas once the working screen is up
  // The longest real wait, after each key typed into the shell, for the shell to
  // take it and fall quiet.
  double shellSettleSeconds = ScriptHost::kShellSettleSeconds;
  // Called at every presented frame (tests sample what the screen shows).
  std::function<void(const platform::Machine&)> onPresent;
};

struct Run {
  std::unique_ptr<ScriptHost> host;
  std::unique_ptr<Session> session;
  platform::Machine* machine = nullptr;  // the session's
  core::State* state = nullptr;          // the session's
  int status = 0;                        // the program's exit status
  bool scriptUsedUp = false;             // the run ended because the script ran out
  std::string endMessage;                // platform description of an unhandled failure
  std::string screenText;                // what the text screen showed when the program ended
                                         // (by Quit or the ErrorHandler), as UTF-8
};

// Parses the script and runs the program until it ends. Throws ScriptError (a
// RunFailure) for a script that does not parse, before the program starts, and
// RunFailure for a {shot} that cannot be written.
Run RunScript(const std::string& script, const RunOptions& options);
// The same, reading the script from an open file (left open) as the program takes
// its keys. A script that ends within the reader's look-ahead is checked whole
// before the program starts; a fault further on ends the run where it stands.
Run RunScript(std::FILE* keys, const RunOptions& options);

}  // namespace frontend::headless
