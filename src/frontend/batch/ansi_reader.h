// Reading ANSI art: what an .ANS file shows on an 80-column screen, as the
// program holds it (a Canvas and a text layer).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/text_layer.h"
#include "frontend/batch/picture_files.h"

namespace frontend::batch {

// What a file shows, as the program holds it. Blanks, half and full blocks
// become pixels, every other character a text cell with its colours.
struct ArtReading {
  Canvas canvas;
  std::unique_ptr<core::TextLayer> layer = std::make_unique<core::TextLayer>();
  // Visible cells that lie outside the Canvas (right of column 79, below line
  // 76, text in column 79 or in line 76) or that cannot be text cells.
  int cellsLeftOut = 0;
  // Text lines the file reaches, the program's built-in tag line not counted.
  int lines = 0;
};

// Reads the art of an ANSI file: its SAUCE record and everything after an
// end-of-file byte are skipped, lines are 80 columns wide and longer ones wrap.
ArtReading ReadAnsiArt(std::span<const uint8_t> file);

}  // namespace frontend::batch
