#include "frontend/headless/run.h"

#include <cstdio>

namespace frontend::headless {

namespace {

Run RunReader(ScriptReader reader, const RunOptions& options) {
  if (reader.ReadAhead()) reader.CheckBuffered();
  Run run;
  std::filesystem::path shots = options.shotsDir.empty() ? options.directory : options.shotsDir;
  run.host = std::make_unique<ScriptHost>(std::move(reader), shots);
  run.host->onPresent = options.onPresent;
  run.host->shellSettleSeconds = options.shellSettleSeconds;
  run.session = std::make_unique<Session>(
      *run.host, Place{options.directory, options.pictureFolders, options.startSeconds});
  run.machine = &run.session->machine();
  run.state = &run.session->state();
  const Ending ending = run.session->Run(options.startPicture);
  run.status = ending.status;
  run.scriptUsedUp = ending.scriptUsedUp;
  run.endMessage = ending.message;
  // A script that ran out ended the program midway: its screen says nothing.
  if (!run.scriptUsedUp) run.screenText = run.session->ScreenText();
  return run;
}

}  // namespace

Run RunScript(const std::string& script, const RunOptions& options) {
  // The text is in memory already: all of it is checked before the run.
  ScriptReader check(script);
  while (check.Next()) {
  }
  return RunReader(ScriptReader(script), options);
}

Run RunScript(std::FILE* keys, const RunOptions& options) {
  return RunReader(ScriptReader(keys), options);
}

}  // namespace frontend::headless
