// Pieces shared by the scenario tests of the menus and number fields: reading a
// {shot} pixel by pixel and comparing its prompt row with a row printed on a
// machine of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "support/scenario.h"

namespace testing_support {

inline constexpr int kW = platform::kWidth;

// The colour of a pixel of a {shot}.
inline int At(const std::vector<uint8_t>& shot, int x, int y) {
  return shot[y * kW + x];
}

// The pixels of text row 24, columns 1 to 39, of a graphics page: the row where the
// number field asks, short of the last column, which the field never writes.
template <typename Page>
std::vector<uint8_t> PromptRowOf(const Page& page) {
  std::vector<uint8_t> row;
  for (int y = 184; y < 192; ++y) {
    for (int x = 0; x < 312; ++x) row.push_back(page[y * kW + x]);
  }
  return row;
}

// Text row 24 of a {shot}.
inline std::vector<uint8_t> Row24(const std::vector<uint8_t>& shot) {
  return PromptRowOf(shot);
}

// Text row 24 as it looks when `text` is printed there from column 1 in white on
// black.
inline std::vector<uint8_t> RowOf(const std::string& text) {
  platform::NullHost host;
  platform::Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  m.SetTextColor(15, 0);
  m.PrintAt(24, 1, text, false);
  return PromptRowOf(m.graphicsPage(0));
}

// Each {shot NAME}.png of `dir` shows its text on row 24, as the number field
// prints it.
inline void ExpectRow24Shots(const std::filesystem::path& dir,
                             std::initializer_list<std::pair<const char*, std::string>> shots) {
  for (const auto& [name, text] : shots) {
    auto shot = ReadShot(dir / (std::string(name) + ".png"));
    ASSERT_FALSE(shot.empty()) << name;
    EXPECT_EQ(Row24(shot), RowOf(text)) << name;
  }
}

}  // namespace testing_support
