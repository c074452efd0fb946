// A machine on the graphics screen for the unit tests of the drawing operations:
// it keeps every failure the machine reports, and reads back the page being drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"

namespace testing_support {

class GraphicsFixture : public ::testing::Test {
 protected:
  using Pixel = std::pair<int, int>;

  GraphicsFixture() {
    m.SetScreenMode(platform::ScreenMode::Graphics);
    m.SetFailureHandler([this](platform::Failure failure) {
      const std::string d(platform::FailureText(failure));
      failures.push_back(d);
    });
  }
  platform::GraphicsPage& Page() { return m.graphicsPage(m.drawnPage()); }
  const platform::GraphicsPage& Page() const { return m.graphicsPage(m.drawnPage()); }
  int At(int x, int y) const { return Page()[y * platform::kWidth + x]; }
  // Every pixel that is not black.
  std::set<Pixel> Lit() const {
    std::set<Pixel> lit;
    for (int y = 0; y < platform::kHeight; ++y) {
      for (int x = 0; x < platform::kWidth; ++x) {
        if (At(x, y) != 0) lit.insert({x, y});
      }
    }
    return lit;
  }
  void Clear() { Page().fill(0); }
  std::vector<uint8_t> Snapshot() const { return {Page().begin(), Page().end()}; }

  platform::NullHost host;
  platform::Machine m{host};
  std::vector<std::string> failures;
};

}  // namespace testing_support
