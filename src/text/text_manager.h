// The text manager (T): text on the Canvas in the screen font and in the stroke
// font, the tiny text editor, saving and loading the text layer, the map of its
// filled cells, copying and moving blocks of cells, and picture-to-text.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace text {

void TextManager(platform::Machine& m, core::State& s);

// A block of text-layer cells, columns left..right by rows top..bottom.
struct TextBlock {
  int left = 1, top = 1, right = 1, bottom = 1;
};

// Stages the whole source block in TextBlockBuffer first, emptying each source
// cell as it is taken when `move` is set, then writes the buffer back with its
// top-left corner at (destLeft, destTop): overlapping blocks come out right. A
// block that does not lie within the layer, is higher than the buffer or whose
// destination would leave the layer changes nothing.
void MoveTextBlock(core::State& s, const TextBlock& source, int destLeft, int destTop, bool move);

}  // namespace text
