// How near two colours look, and which of the 16 palette colours stands nearest
// for a colour from outside: one measure for pictures coming in, the 256 and
// 24-bit colours of ANSI art and those a shell program sets.
#pragma once

#include <array>
#include <cstdint>

namespace platform::colour {

// OKLab: distances in it follow how different colours look.
struct Lab {
  float l = 0, a = 0, b = 0;
};

// sRGB bytes 0..255 in linear light 0..1.
const std::array<float, 256>& LinearTable();

// From linear-light RGB.
Lab ToLab(float r, float g, float b);

// Squared OKLab distance.
float Distance2(const Lab& x, const Lab& y);

// The palette colours in OKLab.
const std::array<Lab, 16>& PaletteLab();

// How far a palette colour looks from a wanted one, squared. Plain OKLab
// distance would show a mid grey as cyan, the one saturated colour that lies
// nearer to it than the greys do; so the less colourful the wanted colour, the
// more a colourful palette entry is held off. For a grey every grey of the
// palette comes before every other colour; from a chroma of 0.04 on the plain
// distance holds.
float Remoteness(const Lab& want, const Lab& palette);

// The palette colour (0..15) that looks nearest by Remoteness.
int Nearest(const Lab& want);
int NearestPaletteColour(uint8_t r, uint8_t g, uint8_t b);

}  // namespace platform::colour
