/*
 * Passes the file to the shared art reader with NearestPaletteColour as its colour matcher.
 */
#include "frontend/batch/ansi_reader.h"

#include "frontend/batch/image_to_canvas.h"

namespace frontend::batch {

ArtReading ReadAnsiArt(std::span<const uint8_t> file, ArtEncoding encoding) {
  return formats::ansi_art::Read(file, encoding, NearestPaletteColour);
}

}  // namespace frontend::batch
