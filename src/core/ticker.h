// The idle housekeeping every key-waiting loop runs between polls: the clock on
// row 25, a step of the dancing figure, and the screen saver after five idle
// minutes. Also the clock text itself and the wait for a yes/no answer.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "core/layout.h"
#include "core/state.h"
#include "platform/machine.h"

namespace core {

using platform::Machine;

// hh:mm:ss with the hour 01..12, then "am" or "pm": exactly 10 characters.
std::string ClockText(Machine& m);
std::string ClockTextOf(const std::string& timeOfDay);

// The dance test: the 7th character of NumberText(SecondsSinceMidnight) read as a
// digit (0 when shorter) is divisible by the divisor, and foolOn is set.
bool DanceTest(Machine& m, State& s, int divisor);

// Counting: the clock row is rewritten only when its text changes, each change
// counts as an idle step, and after 300 of them the screen saver runs. Plain: the
// clock row is rewritten on every pass and nothing is counted.
enum class ClockKind { Counting, Plain };

// Five minutes of clock changes without a key.
inline constexpr int kIdleStepsBeforeSaver = 300;

// The points of an idle pass where a waiting loop paints its cursor: the brush
// blinks by being painted in another colour at each.
enum class WaitStep { PassStarted, ClockRead, Danced, ClockShown, KeyPolled };

// Runs what the ticker draws outside the Canvas (the dancing figure, the screen
// saver) as it is; a loop that draws through a Canvas view widens it around them.
inline constexpr auto kAsItIs = [](auto&& draw) { draw(); };
// Paints nothing between the steps.
inline constexpr auto kNoCursor = [](WaitStep) {};

// One waiting loop's ticker. `Pass` is one whole idle pass and `WaitForKey` the
// loop of them that every key-waiting command runs.
class IdleTicker {
 public:
  IdleTicker(int divisor, ClockKind kind, std::string_view clockPrefix = kHelpLong)
      : divisor_(divisor), kind_(kind), clockPrefix_(clockPrefix) {}

  void Pass(Machine& m, State& s) {
    ReadClock(m);
    Dance(m, s);
    ShowClock(m);
    RunScreenSaver(m, s);
    Finish();
  }

  // Idle passes until a key comes, which it returns (consumed) with the idle time
  // started again. `paint` is called at each WaitStep of every pass; `outside`
  // is handed the drawing of the dancing figure and the screen saver to run.
  template <typename Paint, typename Outside = std::remove_cvref_t<decltype(kAsItIs)>>
  std::string WaitForKey(Machine& m, State& s, const Paint& paint,
                         const Outside& outside = kAsItIs) {
    while (true) {
      paint(WaitStep::PassStarted);
      ReadClock(m);
      paint(WaitStep::ClockRead);
      if (Dances(m, s)) outside([&] { DanceStep(m, s); });
      paint(WaitStep::Danced);
      ShowClock(m);
      paint(WaitStep::ClockShown);
      if (SaverDue()) outside([&] { RunScreenSaver(m, s); });
      Finish();
      std::string key = m.PollKey();
      paint(WaitStep::KeyPolled);
      if (key.empty()) continue;
      KeyReceived();
      return key;
    }
  }

  // Text colour 12, and the current clock text.
  void ReadClock(Machine& m);
  void Dance(Machine& m, State& s);
  void ShowClock(Machine& m);
  void RunScreenSaver(Machine& m, State& s);
  void Finish() { lastClock_ = clock_; }
  // Whether the figure dances on this pass (the dance test, which reads the clock)
  // and its step; whether RunScreenSaver would run the screen saver.
  bool Dances(Machine& m, State& s) const;
  void DanceStep(Machine& m, State& s);
  bool SaverDue() const {
    return kind_ == ClockKind::Counting && idleCount_ > kIdleStepsBeforeSaver;
  }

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
