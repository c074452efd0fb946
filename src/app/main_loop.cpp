#include "app/main_loop.h"

#include <algorithm>
#include <string>

#include "ansi/picture_manager.h"
#include "app/commands.h"
#include "app/help_screens.h"
#include "core/error_handler.h"
#include "core/layout.h"
#include "core/working_screen.h"
#include "platform/keys.h"

namespace app {

using core::kCanvasLeft;
using core::kCanvasTop;
using platform::RoundToInt;
namespace keys = platform::keys;

namespace {

// C, L and the non-draw mode only store the cursor's place and size, and the
// next key pulls it back inside: until then a brush hanging over the edge paints
// only the part of it that lies on the Canvas, never the frame, the status rows or
// the prompt rows.
void FillCursor(Machine& m, State& s, double colour) {
  const double right = s.settings.cursorX + kCanvasLeft + s.settings.cursorWidth - 1;
  const double bottom = s.settings.cursorY + kCanvasTop + s.settings.cursorHeight - 1;
  m.FillBox(s.settings.cursorX + kCanvasLeft, s.settings.cursorY + kCanvasTop,
            std::min(right, double{core::kCanvasRight}),
            std::min(bottom, double{core::kCanvasBottom}), colour);
}

// One axis of a cursor move: back stops at 0, on stops where the cursor's far
// edge reaches `end`, the Canvas's size along the axis.
float StepBack(float at, float jump) {
  return at - jump > 0 ? at - jump : 0;
}
float StepOn(float at, float jump, float size, float end) {
  return at + jump + size < end ? at + jump : end - size;
}

void MoveCursor(State& s, const std::string& key) {
  auto& c = s.settings;
  if (keys::MovesUp(key)) {
    c.cursorY = StepBack(c.cursorY, c.jumpY);
  } else if (keys::MovesDown(key)) {
    c.cursorY = StepOn(c.cursorY, c.jumpY, c.cursorHeight, core::kCanvasHeight);
  }
  if (keys::MovesLeft(key)) {
    c.cursorX = StepBack(c.cursorX, c.jumpX);
  } else if (keys::MovesRight(key)) {
    c.cursorX = StepOn(c.cursorX, c.jumpX, c.cursorWidth, core::kCanvasWidth);
  }
  // A cursor grown past the edge is pulled back inside.
  if (c.cursorY + c.cursorHeight > core::kCanvasHeight - 1)
    c.cursorY = core::kCanvasHeight - c.cursorHeight;
  if (c.cursorX + c.cursorWidth > core::kCanvasWidth - 1)
    c.cursorX = core::kCanvasWidth - c.cursorWidth;
}

// Overwrites the image before it, so there is a single step of undo.
void TakeUndoImage(Machine& m, State& s) {
  m.GetBlock(kCanvasLeft, kCanvasTop, core::kCanvasRight, core::kCanvasBottom, s.session.UndoImage);
}

void LayOutWorkingScreen(Machine& m, State& s) {
  // Start-up left the graphics screen selected, with the pattern grid on page 7;
  // selecting it again would wipe every page.
  if (m.mode() != platform::ScreenMode::Graphics) m.SetScreenMode(platform::ScreenMode::Graphics);
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  m.FillBox(kCanvasLeft, kCanvasTop, core::kCanvasRight, core::kCanvasBottom, 15);
  m.DrawBox(core::kFrameLeft, core::kFrameTop, core::kFrameRight, core::kFrameBottom,
            core::kFrameColour);
  core::TitleAndClockRedraw(m, 15);
  core::StatusRedraw(m, s);
  // Taken before a start picture is loaded, so that U as the first key brings back the white
  // Canvas.
  TakeUndoImage(m, s);
  // From here on, Run writes the backups when the program is closed.
  s.session.workingScreenReached = true;
}

}  // namespace

void NonDrawMode(Machine& m, State& s, core::IdleTicker& ticker) {
  m.SetTextColor(15);
  m.PrintAt(core::kPromptMiddleRow, 1, "Non Draw Mode", false);
  // These read the settings at each call, so the blink follows the cursor as it moves.
  auto pixelX = [&] { return s.settings.cursorX + kCanvasLeft; };
  auto pixelY = [&] { return s.settings.cursorY + kCanvasTop; };
  float remembered = static_cast<float>(m.GetPixel(pixelX(), pixelY()));
  // The cursor pixel blinks black and white over the colour it covers.
  auto blink = [&](core::WaitStep step) {
    switch (step) {
      case core::WaitStep::PassStarted:
      case core::WaitStep::ClockRead:
        m.SetPixel(pixelX(), pixelY(), 0);
        break;
      case core::WaitStep::Danced:
        m.SetPixel(pixelX(), pixelY(), 15);
        break;
      case core::WaitStep::ClockShown:
        break;
      case core::WaitStep::KeyPolled:
        // With the covered colour back in place a move leaves no trace, and the next GetPixel
        // reads the picture and not the blink.
        m.SetPixel(pixelX(), pixelY(), RoundToInt(remembered));
        break;
    }
  };
  while (true) {
    const std::string key = ticker.WaitForKey(m, s, blink);
    if (keys::MovesUp(key)) {
      s.settings.cursorY = std::max(s.settings.cursorY - s.settings.jumpY, 0.0f);
    } else if (keys::MovesDown(key)) {
      // The cursor is one pixel here, so it may reach row 150 and column 78 whatever the size of
      // the brush.
      s.settings.cursorY = std::min(s.settings.cursorY + s.settings.jumpY, 150.0f);
    }
    if (keys::MovesLeft(key)) {
      s.settings.cursorX = std::max(s.settings.cursorX - s.settings.jumpX, 0.0f);
    } else if (keys::MovesRight(key)) {
      s.settings.cursorX = std::min(s.settings.cursorX + s.settings.jumpX, 78.0f);
    } else if (key == "H" || key == "h" || key == "?") {
      HelpScreens(m, s);
    }
    // Read after the move, and after HelpScreens has selected the working page again, so it is the
    // colour now under the cursor.
    remembered = static_cast<float>(m.GetPixel(pixelX(), pixelY()));
    core::PositionRedraw(m, s);
    if (key == keys::kEnter || key == "N" || key == "n") break;
  }
  m.PrintAt(core::kPromptMiddleRow, 1, core::kBlank39, true);
}

void MainLoop(Machine& m, State& s, const std::string& startPicture) {
  LayOutWorkingScreen(m, s);
  if (!startPicture.empty()) {
    // The Picture variant of the handler is armed: a file that cannot be
    // loaded shows its notice, and the white Canvas stays.
    core::ArmErrorHandler(m, s, core::HandlerVariant::Picture);
    ansi::LoadPicture(m, s, startPicture);
    core::StatusRedraw(m, s);
  }
  core::IdleTicker ticker(5, core::ClockKind::Counting);
  // The brush shows black, white and its own colour in turn, and ends every pass
  // painted in its own colour.
  auto blink = [&](core::WaitStep step) {
    if (step == core::WaitStep::ClockRead) FillCursor(m, s, 0);
    if (step == core::WaitStep::ClockShown) FillCursor(m, s, 15);
    if (step == core::WaitStep::KeyPolled) FillCursor(m, s, s.settings.cursorColor);
  };
  while (true) {
    const std::string key = ticker.WaitForKey(m, s, blink);
    // Saved before both the move and the command, so U takes back the two together. On U itself a
    // new image would replace the one Undo is about to show.
    if (key != "U" && key != "u") TakeUndoImage(m, s);
    MoveCursor(s, key);
    // A ProgramEnd thrown inside Dispatch skips the reset below, so the flag still reads true when
    // Run catches it.
    s.session.commandRunning = true;
    Dispatch(m, s, key, ticker);
    s.session.commandRunning = false;
    core::StatusRedraw(m, s);
    if (s.session.quitRequested) break;
  }
  m.SetScreenMode(platform::ScreenMode::Text);
}

}  // namespace app
