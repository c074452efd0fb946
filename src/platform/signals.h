// Asking the program to end from outside: the signals a terminal or a session
// manager sends (SIGTERM, SIGHUP, SIGQUIT, SIGINT) end it the way closing the
// window does, at its next keyboard poll, so it unwinds and saves its backups.
#pragma once

namespace platform {

// Installs the handlers; they only note the request.
void CatchEndSignals();

// Whether such a signal has arrived.
bool EndSignalled();

// The last such signal to arrive, or 0: a batch command ends with 128 plus it,
// as shell tools do.
int EndSignal();

}  // namespace platform
