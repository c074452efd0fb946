// The main command loop, the idle housekeeping every key-waiting loop runs, the
// clock text and the status rows.
#pragma once

#include <string>

#include "app/state.h"
#include "platform/machine.h"

namespace app {

using platform::Machine;

// hh:mm:ss with the hour 01..12, then "am" or "pm": exactly 10 characters.
std::string ClockText(Machine& m);
std::string ClockTextOf(const std::string& timeOfDay);

// The dance test: the 7th character of NumberText(SecondsSinceMidnight) read as a
// digit (0 when shorter) is divisible by the divisor, and foolOn is -1.
bool DanceTest(Machine& m, State& s, int divisor);

enum class ClockKind { Counting, Plain };

// What a key-waiting loop keeps between its ticker passes. The loop sets idleCount
// to 0 whenever it receives a key.
struct TickerState {
  std::string lastClock;
  int idleCount = 0;
};

// One idle housekeeping pass.
void IdleTicker(Machine& m, State& s, int divisor, ClockKind kind, bool screenSaver,
                TickerState& t);

// Rewrites rows 17..21 from the shared state.
void StatusRedraw(Machine& m, State& s);

// Lays out the working screen and runs until quitRequested is set; leaves the
// 80-column text screen selected.
void MainLoop(Machine& m, State& s);

// Handles one key of the main loop (after the cursor moves): the command table.
void Dispatch(Machine& m, State& s, const std::string& key);

// Key N.
void NonDrawMode(Machine& m, State& s, TickerState& t);

}  // namespace app
