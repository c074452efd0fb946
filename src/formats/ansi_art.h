// Reading ANSI art: what an .ANS file shows on an 80-column screen, as the
// program holds it (a Canvas and a text layer).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "formats/text_layer.h"
#include "formats/zuv.h"

namespace formats::ansi_art {

// What a file shows, as the program holds it. Blanks, half and full blocks
// become pixels, every other character a text cell with its colours (a bright
// background as its dark form, the only backgrounds a text cell holds). In art
// the program did not sign with its built-in tag line, the pixels under a text
// cell take the colour the cell shows most of, so the picture alone looks like
// the art; the program's own conversion never wrote those pixels, and in its
// files they stay colour 0.
// How the bytes of a file stand for characters: code page 437 as the PC writes
// them, UTF-8 as a terminal tool writes them, or a guess from the file itself.
enum class ArtEncoding { Guess, Cp437, Utf8 };

struct ArtReading {
  zuv::Canvas canvas;
  std::unique_ptr<TextLayer> layer = std::make_unique<TextLayer>();
  // Visible cells that lie outside the Canvas (right of column 79, below line
  // 76, text in column 79 or in line 76) or that cannot be text cells.
  int cellsLeftOut = 0;
  // Text lines the file reaches, the program's built-in tag line not counted.
  int lines = 0;
  // Characters of a UTF-8 file that code page 437 has no form for, drawn as the
  // nearest block or a blank.
  int charactersWithoutForm = 0;
  // A terminal's control strings skipped, as a terminal shows none of them:
  // pictures in sixel, kitty or iTerm graphics, window titles.
  int controlStrings = 0;
  // How the file was read: Cp437 or Utf8, never Guess.
  ArtEncoding encoding = ArtEncoding::Cp437;
};

// Reads the art of an ANSI file: its SAUCE record and everything after an
// end-of-file byte are skipped, lines are 80 columns wide and longer ones wrap.
// A guess takes valid UTF-8 that draws with terminal art's symbols or sets a
// terminal's colours as UTF-8, anything else as code page 437. Code page 437 art
// wraps as soon as a line is full, as the PC's screen (and ansilove) draw it;
// UTF-8 art wraps at the next character, as a terminal does, so a full line
// followed by its line end stays one line. A SAUCE record that asks for iCE
// colours makes blink a bright background; a file without a line feed ends its
// lines with carriage returns alone.
// 256-colour and 24-bit colours become the palette colour `nearest` gives for
// their sRGB value.
using NearestColour = int (*)(uint8_t r, uint8_t g, uint8_t b);
ArtReading Read(std::span<const uint8_t> file, ArtEncoding encoding, NearestColour nearest);

}  // namespace formats::ansi_art
