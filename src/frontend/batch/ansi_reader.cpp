/*
 * Hands the bytes to the ANSI art reader with NearestPaletteColour as its colour-matching
 * callback.
 */
#include "frontend/batch/ansi_reader.h"

#include "platform/colour_measure.h"

namespace frontend::batch {

ArtReading ReadAnsiArt(std::span<const uint8_t> file, ArtEncoding encoding) {
  return formats::ansi_art::Read(file, encoding, platform::colour::NearestPaletteColour);
}

}  // namespace frontend::batch
