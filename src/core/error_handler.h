// The one handler every failed platform operation reaches.
#pragma once

#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace core {

using platform::Machine;

// Installs the handler with its variant (picture or text layer).
void ArmErrorHandler(Machine& m, State& s, HandlerVariant variant);

// Acts on s.errorContext: ends the program (throws platform::ProgramEnd) or returns
// to let the failed operation's caller go on.
void ErrorHandler(Machine& m, State& s, platform::Failure failure);

// Sets errorContext for the operations in its scope and back to ordinary when the
// scope ends, however it ends.
class ContextGuard {
 public:
  ContextGuard(State& s, float context) : s_(s) { s_.errorContext = context; }
  ~ContextGuard() { s_.errorContext = context::kOrdinary; }
  ContextGuard(const ContextGuard&) = delete;
  ContextGuard& operator=(const ContextGuard&) = delete;

 private:
  State& s_;
};

// BAKUP.ZUV (8,035 payload bytes of PictureBuffer after taking (120,10)-(200,160))
// and BAKUP.ZTX (the text layer as a .ZTX save).
void WriteBackups(Machine& m, State& s);

// The program is ending on a close request: writes the backups from wherever it
// stood (a dialog on another page, or the text screen with the picture saved
// away), with failures ignored, so closing never loses a picture.
void BackupOnClose(Machine& m, State& s);

}  // namespace core
