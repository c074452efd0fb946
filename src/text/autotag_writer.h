// The AutoTag file, written from the text editor's screen.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace text {

// Writes "AutoTag.ANS" from the text editor's screen (block rows at text row r + 7).
void AutoTagWriter(platform::Machine& m, core::State& s, float height);

}  // namespace text
