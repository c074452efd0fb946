// Running the batch commands of the real executable, and the pictures, text
// layers and images they are fed, built here from the file layouts alone.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/text_layer.h"
#include "platform/block_image.h"
#include "platform/memory_image_file.h"
#include "support/picture_scenario.h"

namespace testing_support {

struct Cli {
  int status = -1;
  std::string out, err;
};

// Runs `zuvenator ARGS` in `dir` (ARGS as a shell would read them).
inline Cli RunZuv(const std::filesystem::path& dir, const std::string& args) {
  const std::filesystem::path out = dir / ".stdout", err = dir / ".stderr";
  const std::string command = "cd '" + dir.string() + "' && '" ZUV_EXECUTABLE "' " + args + " > '" +
                              out.string() + "' 2> '" + err.string() + "'";
  const int raw = std::system(command.c_str());
  Cli r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadByteString(out);
  r.err = ReadByteString(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

// `zuvenator ARGS` started in `dir` and left running, its standard error going to
// `dir/.stderr`, for tests that signal it on the way; `input`, when given, is its
// standard input. Returns its process id.
inline pid_t StartZuv(const std::filesystem::path& dir, const std::vector<std::string>& args,
                      int input = -1) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (input >= 0 && ::dup2(input, STDIN_FILENO) < 0) ::_exit(126);
  std::vector<char*> argv;
  std::string exe = ZUV_EXECUTABLE;
  argv.push_back(exe.data());
  std::vector<std::string> words = args;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::FILE* err = std::freopen((dir / ".stderr").c_str(), "w", stderr);
  if (!err || ::chdir(dir.c_str()) != 0) ::_exit(126);
  ::execv(exe.c_str(), argv.data());
  ::_exit(127);
}

// Whether the process has its handler for the signal in place (so a signal sent
// now is its to answer, not the default ending).
inline bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signal - 1)) & 1;
  }
  return false;
}

// Where two files part, for a failure message that stays readable.
inline std::string FirstDifference(const std::string& got, const std::string& want) {
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  if (at == got.size() && at == want.size()) return "no difference";
  auto near = [&](const std::string& s) {
    return testing::PrintToString(s.substr(at > 20 ? at - 20 : 0, 60));
  };
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) +
         ", first difference at byte " + std::to_string(at) + ": " + near(got) + " against " +
         near(want);
}

// A .ZUV file as the program saves it: the Canvas image and zero filler.
inline std::string ZuvFile(const Picture& p) {
  namespace bi = platform::block_image;
  std::vector<uint8_t> payload(7993, 0);
  const bi::Size size{kCanvasW, kCanvasH};
  bi::Begin(payload, 0, size);
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) bi::SetPixelAt(payload, 0, size, x, y, p[y * kCanvasW + x]);
  }
  const std::vector<uint8_t> file = platform::memory_image_file::Encode(payload);
  return {file.begin(), file.end()};
}

// The Canvas of a .ZUV file (which the test knows to be well-formed).
inline Picture ZuvPicture(const std::filesystem::path& file) {
  namespace bi = platform::block_image;
  const std::vector<uint8_t> bytes = ReadBytes(file);
  Picture p{};
  if (bytes.size() < 7 + 4) {
    ADD_FAILURE() << file << " is no picture";
    return p;
  }
  const std::span<const uint8_t> payload(bytes.data() + 7, bytes.size() - 7);
  const bi::Size size = *bi::ReadSize(payload, 0);
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) p[y * kCanvasW + x] = bi::PixelAt(payload, 0, size, x, y);
  }
  return p;
}

inline std::string ZtxFile(const core::TextLayer& layer) {
  const std::vector<uint8_t> file = platform::memory_image_file::Encode(layer.ZtxBytes());
  return {file.begin(), file.end()};
}

// A busy picture that converts exactly: every kind of pixel pair but two
// different bright colours, nothing in the two columns the conversion leaves
// out, and white under the drawing cursor's start (40, 75), where the main loop
// blinks it.
inline Picture BusyPicture() {
  Picture p{};
  uint32_t x = 2024;
  for (int row = 0; row < kCanvasH; ++row) {
    for (int col = 0; col < kCanvasW; ++col) {
      x = x * 1103515245u + 12345u;
      // Runs of equal colours too, where no sequence is written.
      const int colour = (col / 3 + row / 5) % 4 == 0 ? (row / 10) % 16 : (x >> 16) % 16;
      p[row * kCanvasW + col] = static_cast<uint8_t>(col >= 77 ? 0 : colour);
    }
  }
  for (int row = 0; row + 1 < kCanvasH; row += 2) {
    for (int col = 0; col < kCanvasW; ++col) {
      uint8_t& top = p[row * kCanvasW + col];
      uint8_t& bottom = p[(row + 1) * kCanvasW + col];
      if (top > 7 && bottom > 7 && top != bottom) bottom = static_cast<uint8_t>(bottom - 8);
    }
  }
  p[75 * kCanvasW + 40] = 15;
  p[74 * kCanvasW + 40] = 15;
  return p;
}

// Text runs of every foreground (blinking ones too) and background, in the
// middle of lines and up to column 77; the picture under them is cleared, as
// reading the file back leaves it.
inline core::TextLayer TextOver(Picture& p) {
  core::TextLayer layer;
  int i = 0;
  for (int row : {1, 4, 20, 38, 60, 75}) {
    const int first = row == 20 ? 60 : 5 + row % 30, last = row == 20 ? 77 : first + 12;
    for (int col = first; col <= last; ++col, ++i) {
      const uint8_t ch = static_cast<uint8_t>('!' + i % 90);
      layer.at(col, row) = core::EncodeCell((i * 7) % 32, (i * 3) % 8, ch);
      p[(2 * row - 2) * kCanvasW + col - 1] = 0;
      p[(2 * row - 1) * kCanvasW + col - 1] = 0;
    }
  }
  return layer;
}

struct Rgba {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // 4 bytes a pixel
};

inline bool WritePng(const std::filesystem::path& file, const Rgba& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&png, file.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

inline Rgba ReadPng(const std::filesystem::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Rgba image;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return image;
  png.format = PNG_FORMAT_RGBA;
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return {};
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  return image;
}

// The picture in the standard palette, opaque.
inline Rgba PaletteImage(const Picture& p) {
  Rgba image{kCanvasW, kCanvasH, std::vector<uint8_t>(kCanvasW * kCanvasH * 4)};
  for (size_t i = 0; i < p.size(); ++i) {
    const platform::Rgb c = platform::kPalette[p[i]];
    image.pixels[i * 4] = c.r;
    image.pixels[i * 4 + 1] = c.g;
    image.pixels[i * 4 + 2] = c.b;
    image.pixels[i * 4 + 3] = 255;
  }
  return image;
}

}  // namespace testing_support
