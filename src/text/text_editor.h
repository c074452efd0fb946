// The full-screen text editor on the 80 x 25 text screen, and the "Tiny" item of
// the text manager that opens it on a block of the text layer.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace text {

// What F8 does with the block: lay it into the TextLayer, or write it out as the
// AutoTag file.
inline constexpr float kEditTextLayer = 0;
inline constexpr float kEditAutoTag = 1;

// The function keys deliver these one-character keys once the editor has run.
inline constexpr int kFirstFunctionCode = 201;  // F1; F10 is 210

// Edits a block of s.session.textRowLimit rows (1..15) by s.session.textColLimit columns (1..78)
// whose top-left cell is TextLayer cell (blockLeft, blockTop). The caller is on
// the text screen with the graphics screen kept by core::LeaveForTextScreen. On
// return the graphics screen is back, except after a confirmed F8 with
// kEditAutoTag: then "AutoTag.ANS" has been written and the screen is still the
// text screen for the caller to leave.
void TextEditor(platform::Machine& m, core::State& s, float blockTop, float blockLeft,
                float autoTagMode);

// The block dialog (height, width, starting row and column), then the editor on
// that block of the TextLayer; back on the graphics screen afterwards, with the
// screen as it was.
void TinyText(platform::Machine& m, core::State& s);

}  // namespace text
