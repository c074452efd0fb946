// Shared fixture pieces for tests that run the whole program from a key script.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/headless/run.h"
#include "platform/render.h"
#include "support/temp_dir.h"

namespace testing_support {

// Two keys get a script past the title pictures and the notice screen: the first
// ends the first picture wait, the second answers "Press a key".
inline constexpr const char* kPastTitle = "  ";

// A key typed n times.
inline std::string Repeat(const std::string& key, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += key;
  return out;
}

// The 10 characters of a ClockText: hh:mm:ss, then am or pm.
inline bool IsClockText(const std::string& t) {
  return t.size() == 10 && std::isdigit(static_cast<unsigned char>(t[0])) && t[2] == ':' &&
         t[5] == ':' && (t.substr(8) == "am" || t.substr(8) == "pm");
}

inline frontend::headless::RunOptions Options(const std::filesystem::path& dir) {
  frontend::headless::RunOptions o;
  o.directory = dir;
  o.pictureFolders = {ZUV_PICTURE_DIR};
  return o;
}

inline frontend::headless::Run RunKeys(const std::string& script,
                                       const std::filesystem::path& dir) {
  return frontend::headless::RunScript(script, Options(dir));
}

inline int Pixel(const frontend::headless::Run& run, int page, int x, int y) {
  return run.machine->graphicsPage(page)[y * platform::kWidth + x];
}

// A {shot} read back as colour numbers (320 x 200 for the graphics screen).
inline std::vector<uint8_t> ReadShot(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  std::vector<uint8_t> colours(rgb.size() / 3, 255);
  for (size_t i = 0; i < colours.size(); ++i) {
    for (uint8_t c = 0; c < 16; ++c) {
      const platform::Rgb& p = platform::kPalette[c];
      if (p.r == rgb[3 * i] && p.g == rgb[3 * i + 1] && p.b == rgb[3 * i + 2]) colours[i] = c;
    }
  }
  return colours;
}

}  // namespace testing_support
