// The main loop's command table: which key runs which command.
#pragma once

#include <string>
#include <string_view>

#include "core/state.h"
#include "core/ticker.h"
#include "platform/machine.h"

namespace app {

using core::State;
using platform::Machine;

// Every command gets the main loop's ticker; only the non-draw mode uses it, as it
// keeps the loop's clock and idle count.
using CommandFn = void (*)(Machine& m, State& s, core::IdleTicker& loopTicker);

struct Command {
  std::string_view keys;  // each character is a key that runs the command
  CommandFn run;
};

// The command of a one-character key, or nullptr: extended keys, and keys such
// as "K", "W", "Y" or digits, run nothing.
const Command* FindCommand(const std::string& key);

// Runs the command of the key, if it has one.
void Dispatch(Machine& m, State& s, const std::string& key, core::IdleTicker& loopTicker);

}  // namespace app
