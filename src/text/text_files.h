// .ZTX files: a MemoryImageFile whose payload is the text layer's rows 1..75
// (23,400 bytes, row by row, columns 1..78). Rows 0 and 76 never reach a file.
#pragma once

#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace text {

// A failure (disk full, bad name) reaches the ErrorHandler with the caller's
// errorContext, 0 for an ordinary save.
void SaveTextLayer(platform::Machine& m, core::State& s, const std::string& name);

// Puts the file's payload back over rows 1..75. The name goes into fileName for the
// "File Not Found:" notice, and errorContext is 3 around the read; a payload
// longer than rows 1..75 is refused before anything is copied.
void LoadTextLayer(platform::Machine& m, core::State& s, const std::string& name);

}  // namespace text
