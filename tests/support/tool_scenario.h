// Pieces shared by the scenario tests of the drawing tools with a live preview: the
// page a {shot} shows, the Canvas a shape should leave, the readout row on text
// row 24, and the screen outside the Canvas that no tool may touch.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "support/picture_scenario.h"

namespace testing_support {

// The graphics page a {shot} shows.
inline platform::GraphicsPage ShotPage(const std::filesystem::path& file) {
  platform::GraphicsPage page{};
  const std::vector<uint8_t> shot = ReadShot(file);
  EXPECT_EQ(shot.size(), page.size()) << file;
  std::copy_n(shot.begin(), std::min(shot.size(), page.size()), page.begin());
  return page;
}

// The Canvas after `draw` ran on a machine of its own over the Canvas a command
// key finds: white, with the black drawing cursor at (40, 75). `cursorAfter` is
// the colour the cursor shows afterwards: 15 when the main loop polls again, -1
// while a tool that hides it waits.
inline Picture Drawn(const std::function<void(platform::Machine&)>& draw, int cursorAfter = 15) {
  platform::NullHost host;
  platform::Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  m.FillBox(120, 10, 198, 160, 15);
  m.SetPixel(160, 85, 0);
  draw(m);
  m.ResetViewport();
  if (cursorAfter >= 0) m.SetPixel(160, 85, cursorAfter);
  return CanvasOf(m.graphicsPage(0));
}

// Text row 24 with each text at its column and blanks between, 40 columns.
inline std::string RowWith(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string row(40, ' ');
  for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
  return row;
}

// Text row 24 holds nothing.
inline bool Row24Blank(const platform::GraphicsPage& page) {
  for (int y = 184; y < 192; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (page[y * 320 + x] != 0) return false;
    }
  }
  return true;
}

// Everything above the clock row and outside the Canvas is as on `before`.
inline void ExpectOutsideCanvasAsIn(const platform::GraphicsPage& page,
                                    const platform::GraphicsPage& before, const std::string& what) {
  int changed = 0;
  for (int y = 0; y < 192; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool canvas = x >= 120 && x <= 198 && y >= 10 && y <= 160;
      if (!canvas) changed += page[y * 320 + x] != before[y * 320 + x];
    }
  }
  EXPECT_EQ(changed, 0) << what;
}

}  // namespace testing_support
