// The full-screen text editor on the 80 x 25 text screen, and the "Tiny" item of
// the text manager that opens it on a block of the text layer.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace text {

// The block dialog (height, width, starting row and column), then the editor on
// that block of the TextLayer; back on the graphics screen afterwards, with the
// screen as it was.
void TinyText(platform::Machine& m, core::State& s);

}  // namespace text
