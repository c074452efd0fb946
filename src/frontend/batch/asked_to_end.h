// Ending a batch command when the user asks (Ctrl+C, a SIGTERM): the long stages
// look at the request between their steps and unwind, so nothing is written and
// every temporary file goes with the unwinding.
#pragma once

#include "platform/signals.h"

namespace frontend::batch {

// Thrown, never caught on the way, up to the command's runner, which ends the
// process with 128 plus the signal. Not a std::exception, so that no handler of
// failures swallows it.
struct AskedToEnd {
  int signal = 0;
};

inline void ThrowIfAskedToEnd() {
  if (const int signal = platform::EndSignal()) throw AskedToEnd{signal};
}

}  // namespace frontend::batch
