// The signature lines at the end of every ANSI file.
#pragma once

#include <string>
#include <string_view>

#include "ansi/ansi_writer.h"
#include "core/state.h"
#include "formats/tag_lines.h"
#include "platform/machine.h"

namespace ansi {

using formats::tag_lines::BuiltInTagLine;

// Appends the AutoTag lines (read from `autoTagName`) and the built-in tag line
// to the conversion's output, closes it and blanks the progress text.
void TagAppender(platform::Machine& m, core::State& s, AnsiOutput& out,
                 std::string_view autoTagName = kAutoTagFileName);

}  // namespace ansi
