/*
 * Turns a 24-hour time into twelve-hour clock text and carries out the steps of an idle pass.
 * ReadClock stores the text, ShowClock compares it with the one Finish kept from the pass before,
 * and RunScreenSaver acts on the count ShowClock built up. Finish therefore has to come after
 * ShowClock, or no change would be seen.
 */
#include "core/ticker.h"

#include <cstdlib>

#include "core/dancing_fool.h"
#include "core/layout.h"
#include "platform/number_text.h"

namespace core {

std::string ClockTextOf(const std::string& timeOfDay) {
  std::string t = timeOfDay;
  int h = std::atoi(t.substr(0, 3).c_str());
  if (h == 0) return "12" + t.substr(2) + "am";
  if (h <= 11) return t + "am";
  if (h == 12) return t + "pm";
  // Hours 13 to 21 come down to one digit and need the zero to keep the width: "21:05:00" gives
  // "09:05:00pm".
  if (h <= 21) return "0" + std::to_string(h - 12) + t.substr(2) + "pm";
  return std::to_string(h - 12) + t.substr(2) + "pm";
}

std::string ClockText(Machine& m) {
  return ClockTextOf(m.TimeOfDay());
}

namespace {

// The seconds change 18.2 times a second, and the dance test asks on every pass:
// the text of the last value is kept.
const std::string& SecondsText(float seconds) {
  static float last = -1;
  static std::string text;
  if (seconds != last) {
    last = seconds;
    text = platform::NumberText(seconds);
  }
  return text;
}

}  // namespace

bool DanceTest(Machine& m, State& s, int divisor) {
  const std::string& seconds = SecondsText(m.SecondsSinceMidnight());
  int d = 0;
  if (seconds.size() >= 7) {
    char c = seconds[6];
    d = (c >= '0' && c <= '9') ? c - '0' : 0;
  }
  // A text too short leaves d at 0, which passes for every nonzero divisor; with divisor 3 the
  // digits 0, 3, 6 and 9 pass.
  return d % divisor == 0 && s.settings.foolOn;
}

void IdleTicker::ReadClock(Machine& m) {
  m.SetTextColor(12);
  clock_ = ClockText(m);
}

bool IdleTicker::Dances(Machine& m, State& s) const {
  return DanceTest(m, s, divisor_);
}

void IdleTicker::DanceStep(Machine& m, State& s) {
  FoolStep(m, s);
}

void IdleTicker::Dance(Machine& m, State& s) {
  if (Dances(m, s)) DanceStep(m, s);
}

void IdleTicker::ShowClock(Machine& m) {
  if (kind_ == ClockKind::Counting && clock_ == lastClock_) return;
  std::string row(clockPrefix_);
  m.PrintAt(kClockRow, 1, row + clock_, false);
  if (kind_ == ClockKind::Counting) ++idleCount_;
}

void IdleTicker::RunScreenSaver(Machine& m, State& s) {
  if (!SaverDue()) return;
  ScreenSaver(m, s);
  // Left above the limit, the count would start the saver again on the next pass.
  idleCount_ = 0;
}

std::string WaitForAnswer(Machine& m, State& s) {
  return IdleTicker(3, ClockKind::Plain).WaitForKey(m, s, kNoCursor);
}

}  // namespace core
