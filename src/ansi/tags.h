// The signature lines at the end of every ANSI file.
#pragma once

#include <string>
#include <string_view>

#include "ansi/ansi_writer.h"
#include "core/state.h"
#include "platform/machine.h"

namespace ansi {

// Built-in tag line n (1..5, others clamped): 78 bytes, starting with the "m" that closes the
// colour sequence written before it.
std::string BuiltInTagLine(int n);

// Appends the AutoTag lines (read from `autoTagName`) and the built-in tag line
// to the conversion's output, closes it and blanks the progress text.
void TagAppender(platform::Machine& m, core::State& s, AnsiOutput& out,
                 std::string_view autoTagName = kAutoTagFileName);

}  // namespace ansi
