// One run of the program on a machine of a front-end's host: the machine and the
// state made alike for every front-end, the program run to its end however it
// ends, and what is left to say about it. What a front-end shows or prints, and
// where, stays with the front-end.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/machine.h"

namespace frontend {

// Where the program works.
struct Place {
  std::filesystem::path directory;                    // its current directory
  std::vector<std::filesystem::path> pictureFolders;  // where the .PIC files are found
  // The time of day at emulated time zero, for a host that lets the emulated
  // clock drive it.
  std::optional<double> startSeconds;
};

// A machine on the host, working in the place.
inline std::unique_ptr<platform::Machine> MakeMachine(platform::Host& host, const Place& place) {
  auto machine = std::make_unique<platform::Machine>(host);
  machine->SetDirectory(place.directory);
  machine->SetPictureFolders(place.pictureFolders);
  if (place.startSeconds) machine->SetStartTime(*place.startSeconds);
  return machine;
}

// How a run ended.
struct Ending {
  int status = 0;             // the exit status
  bool ended = false;         // ended from inside a platform call (a close, the script
                              // used up, a failure no handler took)
  bool scriptUsedUp = false;  // the script ran out
  std::string message;        // what an unhandled failure was, for standard error
};

// Runs `body` (which returns the exit status) until it returns or the machine
// ends it.
inline Ending RunToEnd(const std::function<int()>& body) {
  Ending ending;
  try {
    ending.status = body();
  } catch (const platform::ProgramEnd& end) {
    ending.status = end.status;
    ending.ended = true;
    ending.scriptUsedUp = end.scriptUsedUp;
    ending.message = end.message;
  }
  return ending;
}

// The whole program on one machine.
class Session {
 public:
  Session(platform::Host& host, const Place& place);

  platform::Machine& machine() { return *machine_; }
  const platform::Machine& machine() const { return *machine_; }
  core::State& state() { return *state_; }

  // Runs the program from its start to its end, with `startPicture` loaded into
  // the Canvas once the working screen is up. A close writes the backups as the
  // program unwinds.
  Ending Run(const std::string& startPicture = {});

  // What the text screen shows, as UTF-8; nothing in graphics mode.
  std::string ScreenText() const;

 private:
  std::unique_ptr<platform::Machine> machine_;
  // The state holds every table of the program: too large for the stack.
  std::unique_ptr<core::State> state_;
};

// The end of a run on the terminal: the last text screen on standard output, so
// the credits or an error message can be read, and the failure that ended it on
// standard error.
void ReportEnding(const std::string& screenText, const std::string& message);

// Parses "HH:MM:SS"; false when malformed.
bool ParseTime(const std::string& text, double& seconds);

}  // namespace frontend
