// The file-name prompt on page 2, and how a typed name gets its extension.
#pragma once

#include <optional>
#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace ui {

// The file name typed at "FileName:" on page 2 with its extension forced, or nothing
// when cancelled. The caller selects page 0 again.
std::optional<std::string> FileNamePrompt(platform::Machine& m, core::State& s,
                                          const std::string& extension);

// "PIC" + ".ZUV" -> "PIC.ZUV", "MYPICTURE.X" -> "MYPICTUR.ZUV", "A.B.C" -> "A.ZUV".
std::string ForceExtension(const std::string& name, const std::string& extension);

}  // namespace ui
