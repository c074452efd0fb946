// Reading ANSI art for the batch commands: the .ANS reader with import's colour
// measure for the colours beyond the 16.
#pragma once

#include <cstdint>
#include <span>

#include "formats/ansi_art.h"

namespace frontend::batch {

using formats::ansi_art::ArtEncoding;
using formats::ansi_art::ArtReading;

ArtReading ReadAnsiArt(std::span<const uint8_t> file, ArtEncoding encoding = ArtEncoding::Guess);

}  // namespace frontend::batch
