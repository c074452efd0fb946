// P: save and load .ZUV pictures, list files, and convert a band to an .ANS file.
#pragma once

#include <cstddef>
#include <string>

#include "core/state.h"
#include "formats/zuv.h"
#include "platform/machine.h"

namespace ansi {

// A .ZUV payload: the start of PictureBuffer, whose first bytes are the BlockImage
// of the Canvas (6,044 bytes); the rest is whatever the buffer held.
inline constexpr size_t kZuvPayloadBytes = formats::zuv::kPayloadBytes;

void PictureManager(platform::Machine& m, core::State& s);

// Load, after the file name has been asked: reads the file into PictureBuffer,
// draws it over the Canvas keeping the strip right of it, and takes the cursor
// colour from the picture.
void LoadPicture(platform::Machine& m, core::State& s, const std::string& name);

}  // namespace ansi
