// The set-up every test, fuzzer and benchmark of the ANSI conversion and the text
// files starts from: a machine in graphics mode working in a fresh folder, and a
// program state in which no colour stands for a symbol.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ansi/ansi_writer.h"
#include "core/error_handler.h"
#include "core/state.h"
#include "platform/machine.h"
#include "support/temp_dir.h"

namespace testing_support {

struct Conversion {
  Conversion() : m(std::make_unique<platform::Machine>(host)), s(std::make_unique<core::State>()) {
    m->SetScreenMode(platform::ScreenMode::Graphics);
    m->SetDirectory(folder.path());
    s->document.ColorSymbolMap.fill(1);  // code 1: every colour is written as plain pixels
  }

  // Failures reach the program's own handler, as they do in the picture editor.
  void ArmPictureHandler() { core::ArmErrorHandler(*m, *s, core::HandlerVariant::Picture); }
  // Neither the AutoTag file nor the built-in tag: a file of picture lines only.
  void PictureLinesOnly() {
    s->document.autoTagState = core::AutoTagState::Off;
    s->document.builtInTagOn = false;
  }

  const std::filesystem::path& dir() const { return folder.path(); }
  std::string ReadFile(const std::string& name) const {
    const std::vector<uint8_t> bytes = ReadBytes(dir() / name);
    return {bytes.begin(), bytes.end()};
  }
  // Replaces the file with these bytes.
  void WriteFile(const std::string& name, std::span<const uint8_t> bytes) const {
    std::ofstream out(dir() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void WriteFile(const std::string& name, std::string_view bytes) const {
    WriteFile(name, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
  // Converts the band of Canvas rows to the file and reads it back.
  std::string ConvertTo(const std::string& name, float top, float height) {
    ansi::AnsiWriter(*m, *s, name, top, height);
    return ReadFile(name);
  }
  // The lines of a written file, each without its 13, 10.
  static std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
      size_t end = bytes.find("\r\n", pos);
      if (end == std::string::npos) {
        lines.push_back(bytes.substr(pos));
        break;
      }
      lines.push_back(bytes.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }

  TempDir folder;  // first: the machine works in it until the end
  platform::NullHost host;
  std::unique_ptr<platform::Machine> m;
  std::unique_ptr<core::State> s;
};

}  // namespace testing_support
