// The working screen around the Canvas: the title, the status rows 17..21 and the
// clock row, laid out when the main loop starts and redrawn after an excursion.
#pragma once

#include "core/layout.h"
#include "core/state.h"
#include "platform/machine.h"

namespace core {

using platform::Machine;

// Rewrites rows 17..21 from the shared state.
void StatusRedraw(Machine& m, State& s);

// Row 20 alone: "X=" and "Y=" with the cursor position, in 7 on 0.
void PositionRedraw(Machine& m, State& s);

// Blanks `area` of the prompt rows on the drawing page (kPromptArea unless a
// prompt wrote less or more).
void ClearPromptArea(Machine& m, const ScreenArea& area = kPromptArea);

// Row 25 with the 24-hour time and row 1 with the title, as the screen is first
// laid out (the clock row in `clockColour`, the title in 15).
void TitleAndClockRedraw(Machine& m, double clockColour);

// A visit to the 80 x 25 text screen. Switching screens clears every page, so the
// working screen (page 0) is kept whole in PictureBuffer and the PatternPage's
// rectangle in PatternPageImage until the visit ends.
void LeaveForTextScreen(Machine& m, State& s);
// Back on the graphics screen with both put back, drawing on and showing page 0.
void BackFromTextScreen(Machine& m, State& s);

}  // namespace core
