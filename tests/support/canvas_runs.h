// Runs that end right after a command, with the Canvas as the next command would
// find it: a final "k" (a key without a command) makes the main loop take its
// undo image, which holds the Canvas with the cursor painted in its own colour.
// The machine of such a run also goes on drawing the random numbers the program
// would have drawn next, so a test can replay what a random command does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/block_image.h"
#include "support/picture_scenario.h"

namespace testing_support {

// Rows of pixels from a busy picture of 400 random triangles over the whole
// Canvas, in every colour but black.
inline const std::string kBusyPicture = "g5{Enter}400{Enter}0{Enter}0{Enter}{Enter}{Enter}";

inline Picture UndoPicture(const core::State& s) {
  Picture p{};
  const platform::block_image::Size size{kCanvasW, kCanvasH};
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) {
      p[y * kCanvasW + x] =
          static_cast<uint8_t>(platform::block_image::PixelAt(s.session.UndoImage, 0, size, x, y));
    }
  }
  return p;
}

struct CanvasRun {
  frontend::headless::Run run;
  Picture canvas;
  // The program's next random number.
  float Draw() { return run.machine->RandomFraction(); }
};

// Runs `keys` after the title screens, then "k".
inline CanvasRun RunToCanvas(const std::filesystem::path& dir, const std::string& keys) {
  CanvasRun r{RunIn(dir, keys + "k"), {}};
  EXPECT_TRUE(r.run.scriptUsedUp) << keys;
  EXPECT_TRUE(r.run.endMessage.empty()) << r.run.endMessage;
  r.canvas = UndoPicture(*r.run.state);
  return r;
}

inline uint8_t& CanvasAt(Picture& p, int x, int y) {
  return p[y * kCanvasW + x];
}
inline uint8_t CanvasAt(const Picture& p, int x, int y) {
  return p[y * kCanvasW + x];
}

}  // namespace testing_support
