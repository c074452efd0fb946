// Pieces shared by the scenario tests of the text editor: a working screen with a
// picture on it from which the "Tiny" block dialog and the editor run on a key
// script, and the text screen and the text layer read back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/startup.h"
#include "core/error_handler.h"
#include "core/state.h"
#include "core/text_layer.h"
#include "frontend/headless/script.h"
#include "frontend/headless/script_host.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "text/text_editor.h"

namespace testing_support {

// Characters 1..80 of a row of a text page, as bytes.
inline std::string TextScreenRow(const platform::Machine& m, int row, int page = 0) {
  std::string text;
  for (int c = 0; c < platform::kTextCols; ++c) {
    text += static_cast<char>(m.textPage(page)[(row - 1) * platform::kTextCols + c].ch);
  }
  return text;
}

// The working screen as a command finds it: start values, the PatternPage's grid,
// and colours all over page 0 (Canvas included) so that a restore that misses a
// pixel shows. The dancing figure's frames hold a pattern of their own.
inline void PaintWorkingScreen(platform::Machine& m, core::State& s) {
  m.SetScreenMode(platform::ScreenMode::Graphics);
  core::ArmErrorHandler(m, s, core::HandlerVariant::TextLayer);
  app::SetStartValues(m, s);
  m.SetScreenPages(7, 0);
  m.FillBox(11, 11, 19, 19, 4);  // one cell of a pattern
  m.SetScreenPages(0, 0);
  for (int y = 0; y < platform::kHeight; ++y) {
    for (int x = 0; x < platform::kWidth; ++x) m.SetPixel(x, y, (x / 7 + y / 5) % 16);
  }
  m.FillBox(120, 10, 198, 160, 15);  // a white Canvas
  for (size_t i = 0; i < s.session.FoolFrames.size(); ++i)
    s.session.FoolFrames[i] = static_cast<uint8_t>(i * 7);
}

// One run of the machine on a key script from the working screen; `body` is what
// the program does (by default the "Tiny" item). The run ends when `body` returns
// or when the script is used up while it waits.
struct EditorRun {
  explicit EditorRun(const std::string& script,
                     const std::function<void(core::State&)>& prepare = {},
                     const std::function<void(platform::Machine&, core::State&)>& body = {}) {
    auto parsed = frontend::headless::ParseScript(script);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    host = std::make_unique<frontend::headless::ScriptHost>(parsed.items, folder.path());
    m = std::make_unique<platform::Machine>(*host);
    m->SetDirectory(folder.path());
    s = std::make_unique<core::State>();
    PaintWorkingScreen(*m, *s);
    if (prepare) prepare(*s);
    before = m->graphicsPage(0);
    patternBefore = m->graphicsPage(7);
    framesBefore = s->session.FoolFrames;
    try {
      if (body) {
        body(*m, *s);
      } else {
        text::TinyText(*m, *s);
      }
      returned = true;
    } catch (const platform::ProgramEnd& end) {
      scriptUsedUp = end.scriptUsedUp;
      endMessage = end.message;
    }
  }

  // The graphics screen, the PatternPage and the figure's frames are as they were.
  void ExpectScreensRestored() const {
    EXPECT_EQ(m->mode(), platform::ScreenMode::Graphics);
    EXPECT_EQ(m->drawnPage(), 0);
    EXPECT_EQ(m->shownPage(), 0);
    EXPECT_TRUE(m->graphicsPage(0) == before) << "page 0";
    EXPECT_TRUE(m->graphicsPage(7) == patternBefore) << "the PatternPage";
    EXPECT_TRUE(s->session.FoolFrames == framesBefore) << "the figure's frames";
  }

  std::string TextRow(int row, int page = 0) const { return TextScreenRow(*m, row, page); }
  int Attr(int row, int col, int page = 0) const {
    return m->textPage(page)[(row - 1) * platform::kTextCols + col - 1].attr;
  }

  TempDir folder;  // first: the machine works in it until the end
  std::unique_ptr<frontend::headless::ScriptHost> host;
  std::unique_ptr<platform::Machine> m;
  std::unique_ptr<core::State> s;
  platform::GraphicsPage before{}, patternBefore{};
  decltype(core::State::Session::FoolFrames) framesBefore{};
  bool returned = false;
  bool scriptUsedUp = false;
  std::string endMessage;
};

// The block dialog's answers: height, width, starting row and column.
inline std::string Block(int rows, int cols, int top, int left) {
  return std::to_string(rows) + "{Enter}" + std::to_string(cols) + "{Enter}" + std::to_string(top) +
         "{Enter}" + std::to_string(left) + "{Enter}";
}

// Characters of the layer cells (col .. col + n - 1, row), '#' for an empty cell.
inline std::string LayerText(const core::State& s, int col, int row, int n) {
  std::string text;
  for (int c = col; c < col + n; ++c) {
    text += s.document.TextLayer.IsEmpty(c, row)
                ? '#'
                : static_cast<char>(s.document.TextLayer.at(c, row)[3]);
  }
  return text;
}

inline core::TextCell Cell(const char* colours, uint8_t ch) {
  return {static_cast<uint8_t>(colours[0]), static_cast<uint8_t>(colours[1]),
          static_cast<uint8_t>(colours[2]), ch};
}

}  // namespace testing_support
