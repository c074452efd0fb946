// The one handler every failed platform operation reaches.
#pragma once

#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace core {

using platform::Machine;

// Installs the handler with its variant (picture or text layer).
void ArmErrorHandler(Machine& m, State& s, HandlerVariant variant);

// Acts on s.session.errorContext: ends the program (throws platform::ProgramEnd) or returns
// to let the failed operation's caller go on.
void ErrorHandler(Machine& m, State& s, platform::Failure failure);

// Sets errorContext for the operations in its scope and back to ordinary when the
// scope ends, however it ends.
class ContextGuard {
 public:
  ContextGuard(State& s, ErrorContext context) : s_(s) { s_.session.errorContext = context; }
  ~ContextGuard() { s_.session.errorContext = context::kOrdinary; }
  ContextGuard(const ContextGuard&) = delete;
  ContextGuard& operator=(const ContextGuard&) = delete;

 private:
  State& s_;
};

// The exit status of a program that could not save its backups.
inline constexpr int kBackupFailedStatus = 3;

// Choice c: BAKUP.ZUV (the picture as the user last saw it between commands, with
// the gap and the frame beside it) and BAKUP.ZTX (the text layer as a .ZTX save),
// both or neither. A failure is shown on the text screen and ends the program
// with kBackupFailedStatus.
void WriteBackups(Machine& m, State& s);

// The program is ending on a close request: writes the same backups as choice c,
// from wherever it stood (a dialog, a preview, the screen saver or the text
// screen), so closing never loses a picture.
void BackupOnClose(Machine& m, State& s);

}  // namespace core
