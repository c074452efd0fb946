/*
 * Reads the logo picture from the first folder whose copy can be drawn as an icon, and turns such
 * an icon into an SDL surface that the caller must free.
 */
#include "frontend/sdl/window_icon.h"

#include <fstream>
#include <iterator>

#include "formats/memory_image.h"
#include "platform/render.h"

namespace frontend::sdl {

SDL_Surface* IconSurface(const ProgramIcon& icon) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, icon.side, icon.side, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < icon.side; ++y) {
    // The pitch is in bytes and may exceed four times the side, so each row's start is found in
    // bytes before the cast.
    auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < icon.side; ++x) {
      // The mask keeps the palette index within 0..15 whatever the pixel byte holds: 18 becomes 2.
      const int colour = icon.pixels[static_cast<size_t>(y) * icon.side + x] & 15;
      const platform::Rgb& c = platform::kPalette[colour];
      row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, colour == 0 ? 0 : 255);
    }
  }
  return s;
}

std::optional<ProgramIcon> LoadProgramIcon(const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    std::ifstream in(folder / "KOLIX.PIC", std::ios::binary);
    if (!in) continue;
    std::vector<uint8_t> file;
    file.reserve(formats::memory_image::kMaxFileBytes);
    std::istreambuf_iterator<char> it(in), end;
    // Stops at one byte past the limit, so an oversized file still differs in length from one
    // exactly at it, without being read whole.
    while (it != end && file.size() <= formats::memory_image::kMaxFileBytes) {
      file.push_back(static_cast<uint8_t>(*it++));
    }
    // A file that yields no icon does not end the search; the next folder is tried.
    if (std::optional<ProgramIcon> icon = DrawProgramIcon(file, kWindowIconSide)) return icon;
  }
  return std::nullopt;
}

}  // namespace frontend::sdl
