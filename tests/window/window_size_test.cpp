// The window's first size fits the display it opens on, frame and all, and
// neither screen is ever shown narrower than its own width.
#include "frontend/sdl/window_size.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "frontend/sdl/screen_painter.h"
#include "frontend/sdl/window.h"
#include "platform/machine.h"
#include "support/scenario.h"

namespace {

using frontend::sdl::FirstWindowSize;
using frontend::sdl::kSmallestWindow;
using frontend::sdl::WindowSize;

TEST(WindowSize, TheFirstWindowIsTheLargestEvenMultipleThatFitsTheDisplay) {
  struct Case {
    WindowSize usable;
    WindowSize first;
  };
  const Case cases[] = {
      {{1920, 1050}, {1280, 960}},  // a 1080p display under a panel
      {{1600, 1200}, {1280, 960}},
      {{3840, 2100}, {1280, 960}},  // larger displays open no larger
      {{1280, 1024}, {1280, 960}},
      {{1280, 1000}, {640, 480}},  // 960 rows and a title bar do not fit
      {{1366, 740}, {640, 480}},   // a laptop
      {{1024, 768}, {640, 480}},
      {{800, 600}, {640, 480}},
      {{640, 480}, {640, 480}},  // never below the smallest window
      {{0, 0}, {1280, 960}},     // a display of unknown size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstWindowSize(c.usable), c.first) << c.usable.width << " x " << c.usable.height;
  }
}

// In the smallest window both screens are shown at whole pixels: the text screen's
// letters lose no column.
TEST(WindowSize, TheSmallestWindowShowsBothScreensWhole) {
  for (const auto& [w, h] : {std::pair{320, 200}, std::pair{640, 400}}) {
    const frontend::sdl::Placement p =
        frontend::sdl::PlaceScreen(kSmallestWindow.width, kSmallestWindow.height, w, h);
    EXPECT_GE(p.scaleX, 1) << w;
    EXPECT_EQ(p.width, kSmallestWindow.width) << w;
  }
}

// The window keeps to the smallest size however small it is made.
TEST(WindowSize, TheWindowCannotBeMadeSmallerThanTheSmallest) {
  testing_support::TempDir dir;
  frontend::sdl::WindowOptions o;
  o.directory = dir.path();
  o.pictureFolders = {ZUV_PICTURE_DIR};
  o.maxSeconds = 2;
  bool seen = false;
  o.onPoll = [&](platform::Machine&, core::State&, SDL_Window* window) {
    if (seen || !window) return;
    seen = true;
    int w = 0, h = 0;
    SDL_GetWindowMinimumSize(window, &w, &h);
    EXPECT_EQ((WindowSize{w, h}), kSmallestWindow);
    SDL_SetWindowSize(window, 200, 100);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_GE(w, kSmallestWindow.width);
    EXPECT_GE(h, kSmallestWindow.height);
  };
  testing::internal::CaptureStdout();
  frontend::sdl::RunInWindow(o);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(seen);
}

}  // namespace
