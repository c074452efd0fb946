/*
 * One handler stores the latest end signal's number in a flag that the queries read and nothing
 * clears.
 */
#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

volatile std::sig_atomic_t endSignalled = 0;

extern "C" void NoteEndSignal(int signal) {
  endSignalled = signal;
}

}  // namespace

void CatchEndSignals() {
  // Zeroed flags leave out SA_RESTART, so a signal can make a blocking read fail with EINTR.
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) sigaction(signal, &action, nullptr);
}

bool EndSignalled() {
  return endSignalled != 0;
}

int EndSignal() {
  return endSignalled;
}

}  // namespace platform
