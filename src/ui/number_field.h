// The numeric entry field on row 24 and the file-name prompt.
#pragma once

#include <optional>
#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace ui {

// Where the field is typed: on the graphics screen's 40-column grid, with the
// idle ticker running, or on the 80-column text screen, without it.
enum class FieldScreen { Text, Graphics };

void NumberField(platform::Machine& m, core::State& s, float min, float max, float deflt,
                 float maxDigits, float decimals, FieldScreen screen, const std::string& prompt,
                 float& result);

// The file name typed at "FileName:" on page 2 with its extension forced, or nothing
// when cancelled. The caller selects page 0 again.
std::optional<std::string> FileNamePrompt(platform::Machine& m, core::State& s,
                                          const std::string& extension);

// "PIC" + ".ZUV" -> "PIC.ZUV", "MYPICTURE.X" -> "MYPICTUR.ZUV", "A.B.C" -> "A.ZUV".
std::string ForceExtension(const std::string& name, const std::string& extension);

}  // namespace ui
