// The one handler every failed platform operation reaches.
#pragma once

#include <string>

#include "app/state.h"
#include "platform/machine.h"

namespace app {

using platform::Machine;

// Installs the handler with its variant (picture or text layer).
void ArmErrorHandler(Machine& m, State& s, HandlerVariant variant);

// Acts on s.errorContext: ends the program (throws platform::ProgramEnd) or returns
// to let the failed operation's caller go on.
void ErrorHandler(Machine& m, State& s, const std::string& description);

// BAKUP.ZUV (8,035 payload bytes of PictureBuffer after taking (120,10)-(200,160))
// and BAKUP.ZTX (the text layer as a .ZTX save).
void WriteBackups(Machine& m, State& s);

// The window was closed: writes the backups from wherever the program stands (a
// dialog on another page, or the text screen with the picture saved away), with
// failures ignored, so closing never loses a picture.
void BackupOnClose(Machine& m, State& s);

}  // namespace app
