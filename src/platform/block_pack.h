// The rows of a block image to and from a graphics page: the page holds one colour
// a byte, a block image eight pixels a byte in each of four plane slices (see
// block_image.h). The main loop takes the Canvas's undo copy on every key and the
// band dialog puts the Canvas back on every poll, so these move eight pixels a
// word, or thirty-two a vector where the processor has AVX2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/machine.h"

namespace platform::block_pack {

// Which instructions move the pixels: Portable works everywhere (eight pixels in
// one 64-bit word), Avx2 moves thirty-two at a time.
enum class Lanes { Portable, Avx2 };

// Whether this processor can run `lanes`, and the widest one it can.
bool Runs(Lanes lanes);
Lanes Widest();

// The part of a page the rows of a rectangle lie in: `first` is the rectangle's
// top-left pixel, rows are `stride` bytes apart, and nothing at or past `end` is
// read or written (the vector paths read and write back a little past a row's end
// while that stays inside the page).
struct PageRows {
  uint8_t* first;
  size_t stride;
  const uint8_t* end;
};

// The plane slices of a block image (the bytes after its header) and the end of
// the table they stand in: reads may go past the image up to there.
struct Planes {
  const uint8_t* first;
  const uint8_t* end;
};

// Packs `height` rows of `width` pixels into the plane slices at `out` (the bytes
// after the header), writing every byte of them.
void Pack(Lanes lanes, const PageRows& rows, int width, int height, uint8_t* out);

// Puts the plane slices onto the page as `mode` says.
void Unpack(Lanes lanes, PutMode mode, const Planes& planes, const PageRows& rows, int width,
            int height);

}  // namespace platform::block_pack
