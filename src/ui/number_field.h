// The numeric entry field on row 24 and the file-name prompt.
#pragma once

#include <optional>
#include <string>

#include "app/state.h"
#include "platform/machine.h"

namespace ui {

inline constexpr float kGraphicsMode = 7;  // 40 columns, with the IdleTicker
inline constexpr float kTextMode = 0;      // 80-column text screen, no ticker

void NumberField(platform::Machine& m, app::State& s, float min, float max, float deflt,
                 float maxDigits, float decimals, float mode, const std::string& prompt,
                 float& result);

// The file name typed at "FileName:" on page 2 with its extension forced, or nothing
// when cancelled. The caller selects page 0 again.
std::optional<std::string> FileNamePrompt(platform::Machine& m, app::State& s,
                                          const std::string& extension);

// "PIC" + ".ZUV" -> "PIC.ZUV", "MYPICTURE.X" -> "MYPICTUR.ZUV", "A.B.C" -> "A.ZUV".
std::string ForceExtension(const std::string& name, const std::string& extension);

}  // namespace ui
