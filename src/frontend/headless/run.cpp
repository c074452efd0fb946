#include "frontend/headless/run.h"

#include <cstdio>
#include <stdexcept>

#include "app/program.h"

namespace frontend::headless {

bool ParseTime(const std::string& text, double& seconds) {
  int h = 0, m = 0, s = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
  seconds = h * 3600.0 + m * 60.0 + s;
  return true;
}

namespace {

Run RunReader(ScriptReader reader, const RunOptions& options) {
  if (reader.ReadAhead()) reader.CheckBuffered();
  Run run;
  std::filesystem::path shots = options.shotsDir.empty() ? options.directory : options.shotsDir;
  run.host = std::make_unique<ScriptHost>(std::move(reader), shots);
  run.host->onPresent = options.onPresent;
  run.host->shellSettleSeconds = options.shellSettleSeconds;
  run.machine = std::make_unique<platform::Machine>(*run.host);
  run.machine->SetDirectory(options.directory);
  run.machine->SetPictureFolders(options.pictureFolders);
  run.machine->SetStartTime(options.startSeconds);
  run.state = std::make_unique<core::State>();
  try {
    run.status = app::Run(*run.machine, *run.state, {.startPicture = options.startPicture});
  } catch (const platform::ProgramEnd& end) {
    run.status = end.status;
    run.scriptUsedUp = end.scriptUsedUp;
    run.endMessage = end.message;
  }
  if (!run.scriptUsedUp && run.machine->mode() == platform::ScreenMode::Text) {
    run.screenText = run.machine->TextScreenAsUtf8();
  }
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
