// A: a circle, an ellipse or an arc of one, typed and then fine-tuned with the
// cursor keys while it is shown on the Canvas.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace tools {

void ArcTool(platform::Machine& m, core::State& s);

// The eccentricity after Up (direction 1) or Down (direction -1): a step of a
// hundredth, truncated to hundredths, wrapping from above 8.99 to 0 and from below
// .01 to 9.
float EccentricityStep(float value, int direction);

}  // namespace tools
