/*
 * Keeps the machine and the state past the program's end, so the last text screen can still be
 * read once Run has returned. A ProgramEnd thrown on the way comes back as an Ending; other
 * exceptions pass to the caller.
 */
#include "frontend/session.h"

#include <cstdio>
#include <iostream>

#include "app/program.h"

namespace frontend {

Session::Session(platform::Host& host, const Place& place)
    : machine_(MakeMachine(host, place)), state_(std::make_unique<core::State>()) {}

Ending Session::Run(const std::string& startPicture) {
  return RunToEnd([&] { return app::Run(*machine_, *state_, {.startPicture = startPicture}); });
}

std::string Session::ScreenText() const {
  return machine_->mode() == platform::ScreenMode::Text ? machine_->TextScreenAsUtf8() : "";
}

void ReportEnding(const std::string& screenText, const std::string& message) {
  std::cout << screenText;
  std::cout.flush();
  if (!message.empty()) std::cerr << "zuvenator: " << message << "\n";
}

bool ParseTime(const std::string& text, double& seconds) {
  int h = 0, m = 0, s = 0;
  char tail = 0;
  // The trailing %c catches leftover text: "12:30:00" converts three fields, "12:30:00x" four,
  // which is refused.
  if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
  seconds = h * 3600.0 + m * 60.0 + s;
  return true;
}

}  // namespace frontend
