// The window's icon (in the title bar, the task bar and the window switcher): the
// program's icon, drawn from the Kolix logo picture that the program's pictures
// come with.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <vector>

#include "frontend/program_icon.h"

namespace frontend::sdl {

// The side of the window's icon, in pixels.
inline constexpr int kWindowIconSide = 64;

// The icon as a surface of RGBA pixels, the ground see-through; null when SDL
// cannot make one. The caller frees it.
SDL_Surface* IconSurface(const ProgramIcon& icon);

// The icon from the first of `folders` that holds the logo picture; nothing when
// none does.
std::optional<ProgramIcon> LoadProgramIcon(const std::vector<std::filesystem::path>& folders);

}  // namespace frontend::sdl
