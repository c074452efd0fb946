// The command-line batch mode: convert, render, import, export, open and show, run
// without opening the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frontend::batch {

// Whether the first word names a batch command (or asks for help or the version).
bool IsBatchCommand(std::string_view word);

// Runs the command the words start with; prints one line to standard error for
// anything that goes wrong. Returns the exit status: 0, 1 (the work failed) or
// 2 (a command line that cannot be run).
int RunBatch(const std::vector<std::string>& words);

// The text of --help.
std::string HelpText();

}  // namespace frontend::batch
