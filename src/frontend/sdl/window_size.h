// How large the window opens and how small it may become. Both screens are shown
// at whole multiples of their width: the 320-pixel graphics screen and the
// 640-pixel text screen fill a window of an even multiple of 320 x 240 alike.
#pragma once

namespace frontend::sdl {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// Below this the text screen would lose columns of its letters.
inline constexpr WindowSize kSmallestWindow{640, 480};
// The size the window opens at when the display can hold it.
inline constexpr WindowSize kLargestFirstWindow{1280, 960};

// The first size for a display whose usable area (without panels) is `usable`:
// the largest even multiple of 320 x 240, up to kLargestFirstWindow, that fits
// with room left for the window's frame and title bar; never below
// kSmallestWindow. A display of unknown size (0 x 0) gets kLargestFirstWindow.
WindowSize FirstWindowSize(WindowSize usable);

}  // namespace frontend::sdl
