// The idle housekeeping every key-waiting loop runs between polls: the clock on
// row 25, a step of the dancing figure, and the screen saver after five idle
// minutes. Also the clock text itself and the wait for a yes/no answer.
#pragma once

#include <string>
#include <string_view>

#include "core/layout.h"
#include "core/state.h"
#include "platform/machine.h"

namespace core {

using platform::Machine;

// hh:mm:ss with the hour 01..12, then "am" or "pm": exactly 10 characters.
std::string ClockText(Machine& m);
std::string ClockTextOf(const std::string& timeOfDay);

// The dance test: the 7th character of NumberText(SecondsSinceMidnight) read as a
// digit (0 when shorter) is divisible by the divisor, and foolOn is -1.
bool DanceTest(Machine& m, State& s, int divisor);

// Counting: the clock row is rewritten only when its text changes, each change
// counts as an idle step, and after 300 of them the screen saver runs. Plain: the
// clock row is rewritten on every pass and nothing is counted.
enum class ClockKind { Counting, Plain };

// Five minutes of clock changes without a key.
inline constexpr int kIdleStepsBeforeSaver = 300;

// One waiting loop's ticker. `Pass` is one whole idle pass; the main loop and the
// non-draw mode paint their cursor between its steps, so the steps are public too.
class IdleTicker {
 public:
  IdleTicker(int divisor, ClockKind kind, std::string_view clockPrefix = kHelpLong)
      : divisor_(divisor), kind_(kind), clockPrefix_(clockPrefix) {}

  void Pass(Machine& m, State& s) {
    ReadClock(m);
    Dance(m, s);
    ShowClock(m);
    SaveScreen(m, s);
    Finish();
  }

  // Text colour 12, and the current clock text.
  void ReadClock(Machine& m);
  void Dance(Machine& m, State& s);
  void ShowClock(Machine& m);
  void SaveScreen(Machine& m, State& s);
  void Finish() { lastClock_ = clock_; }

  // The loop received a key: the idle time starts again.
  void KeyReceived() { idleCount_ = 0; }
  int idleCount() const { return idleCount_; }

 private:
  int divisor_;
  ClockKind kind_;
  std::string_view clockPrefix_;
  std::string clock_;
  std::string lastClock_;
  int idleCount_ = 0;
};

// Waits for one key with the plain ticker of divisor 3; returns it (consumed).
std::string WaitForAnswer(Machine& m, State& s);

// Yes/no questions take only "Y" or "y" as yes.
inline bool IsYes(const std::string& key) {
  return key == "Y" || key == "y";
}

}  // namespace core
