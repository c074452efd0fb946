// The signature lines at the end of every ANSI file, and the AutoTag file.
#pragma once

#include "app/state.h"
#include "platform/machine.h"

namespace ansi {

// Appends the AutoTag lines and the built-in tag line to the open ANSI file, closes
// it and blanks the progress text.
void TagAppender(platform::Machine& m, app::State& s, int ansiFile);

// Writes "AutoTag.ANS" from the text editor's screen (block rows at text row r + 7).
void AutoTagWriter(platform::Machine& m, app::State& s, float height);

}  // namespace ansi
