#include "app/main_loop.h"

#include <cmath>
#include <cstdlib>

#include "ansi/color_effects.h"
#include "ansi/picture_manager.h"
#include "app/dancing_fool.h"
#include "app/housekeeping.h"
#include "app/layout.h"
#include "platform/number_text.h"
#include "tools/cursor_settings.h"

namespace app {

using platform::NumberText;
using platform::PrintedNumber;
using platform::PutMode;
using platform::RoundToInt;

namespace {

const std::string kUp("\0H", 2), kDown("\0P", 2), kLeft("\0K", 2), kRight("\0M", 2);
const std::string kHome("\0G", 2), kEnd("\0O", 2), kPgUp("\0I", 2), kPgDn("\0Q", 2);

bool MovesUp(const std::string& k) {
  return k == kUp || k == kPgUp || k == kHome;
}
bool MovesDown(const std::string& k) {
  return k == kDown || k == kPgDn || k == kEnd;
}
bool MovesLeft(const std::string& k) {
  return k == kHome || k == kLeft || k == kEnd;
}
bool MovesRight(const std::string& k) {
  return k == kPgUp || k == kRight || k == kPgDn;
}

void FillCursor(Machine& m, State& s, double colour) {
  m.FillBox(s.cursorX + kCanvasLeft, s.cursorY + kCanvasTop,
            s.cursorX + kCanvasLeft + s.cursorWidth - 1,
            s.cursorY + kCanvasTop + s.cursorHeight - 1, colour);
}

void PrintClockRow(Machine& m, const std::string& clock) {
  m.PrintAt(25, 1, std::string(kHelpLong) + clock, false);
}

void PrintPositionRow(Machine& m, State& s) {
  m.PrintAt(20, 28, "X=" + PrintedNumber(s.cursorX) + "  ", true);
  m.PrintAt(20, 34, "Y=" + PrintedNumber(s.cursorY) + " ", true);
}

void PickColour(Machine& m, State& s) {
  double x = s.cursorX + kCanvasLeft, y = s.cursorY + kCanvasTop;
  int above = m.GetPixel(x, y - 1);
  int below = m.GetPixel(x, y + 1);
  int left = m.GetPixel(x - 1, y);
  int right = m.GetPixel(x + 1, y);
  if (below == above && left == above && right == above) s.cursorColor = static_cast<float>(above);
}

void MoveCursor(State& s, const std::string& key) {
  if (MovesUp(key)) {
    s.cursorY = s.cursorY - s.jumpY > 0 ? s.cursorY - s.jumpY : 0;
  } else if (MovesDown(key)) {
    s.cursorY =
        s.cursorY + s.jumpY + s.cursorHeight < 151 ? s.cursorY + s.jumpY : 151 - s.cursorHeight;
  }
  if (MovesLeft(key)) {
    s.cursorX = s.cursorX - s.jumpX > 0 ? s.cursorX - s.jumpX : 0;
  } else if (MovesRight(key)) {
    s.cursorX = s.cursorX + s.jumpX + s.cursorWidth < 79 ? s.cursorX + s.jumpX : 79 - s.cursorWidth;
  }
  if (s.cursorY + s.cursorHeight > 150) s.cursorY = 151 - s.cursorHeight;
  if (s.cursorX + s.cursorWidth > 78) s.cursorX = 79 - s.cursorWidth;
}

}  // namespace

std::string ClockTextOf(const std::string& timeOfDay) {
  std::string t = timeOfDay;
  int h = std::atoi(t.substr(0, 3).c_str());
  if (h == 0) return "12" + t.substr(2) + "am";
  if (h <= 11) return t + "am";
  if (h == 12) return t + "pm";
  if (h <= 21) return "0" + std::to_string(h - 12) + t.substr(2) + "pm";
  return std::to_string(h - 12) + t.substr(2) + "pm";
}

std::string ClockText(Machine& m) {
  return ClockTextOf(m.TimeOfDay());
}

bool DanceTest(Machine& m, State& s, int divisor) {
  std::string seconds = NumberText(m.SecondsSinceMidnight());
  int d = 0;
  if (seconds.size() >= 7) {
    char c = seconds[6];
    d = (c >= '0' && c <= '9') ? c - '0' : 0;
  }
  return d % divisor == 0 && s.foolOn == kTrue;
}

void IdleTicker(Machine& m, State& s, int divisor, ClockKind kind, bool screenSaver,
                TickerState& t) {
  m.SetTextColor(12);
  std::string clock = ClockText(m);
  if (DanceTest(m, s, divisor)) FoolStep(m, s);
  if (kind == ClockKind::Plain) {
    PrintClockRow(m, clock);
  } else if (clock != t.lastClock) {
    PrintClockRow(m, clock);
    ++t.idleCount;
  }
  if (kind == ClockKind::Counting && screenSaver && t.idleCount > 300) {
    ScreenSaver(m, s);
    t.idleCount = 0;
  }
  t.lastClock = clock;
}

void StatusRedraw(Machine& m, State& s) {
  m.SetTextColor(s.cursorColor);
  m.PrintAt(17, 28, "Curser Color", true);
  m.SetTextColor(s.borderColor);
  m.PrintAt(18, 28, "Boarder Color", true);
  if (s.fillUsesTile != 0) {
    m.PrintAt(19, 28, "           ", true);
  } else {
    m.SetTextColor(s.fillColor);
    m.PrintAt(19, 28, "Fill Color", true);
  }
  m.SetTextColor(7, 0);
  PrintPositionRow(m, s);
  m.PrintAt(21, 28, "ANSI Line" + PrintedNumber(std::floor(s.cursorY / 2) + 1), true);
}

void Dispatch(Machine& m, State& s, const std::string& key) {
  if (key.size() != 1) return;  // extended keys match no command
  // N is run by the main loop itself: it shares the loop's clock and idle count.
  switch (key[0]) {
    case 'C':
    case 'c':
      tools::CursorSettings(m, s);
      break;
    case 'D':
    case 'd':
      FoolToggle(m, s);
      break;
    case 'E':
    case 'e':
      ansi::SpecialEffects(m, s);
      break;
    case 'J':
    case 'j':
      tools::JumpFactor(m, s);
      break;
    case 'L':
    case 'l':
      tools::Locate(m, s);
      break;
    case 'P':
    case 'p':
    case '!':
      ansi::PictureManager(m, s);
      break;
    case 'Q':
    case 'q':
      Quit(m, s);
      break;
    case 'U':
    case 'u':
      Undo(m, s);
      break;
    case '+':
      s.cursorColor = s.cursorColor == 15 ? 0 : s.cursorColor + 1;
      break;
    case '-':
      s.cursorColor = s.cursorColor == 0 ? 15 : s.cursorColor - 1;
      break;
    case '*':
      PickColour(m, s);
      break;
    default:
      break;
  }
}

void NonDrawMode(Machine& m, State& s, TickerState& t) {
  m.SetTextColor(15);
  m.PrintAt(23, 1, "Non Draw Mode", false);
  auto pixelX = [&] { return s.cursorX + kCanvasLeft; };
  auto pixelY = [&] { return s.cursorY + kCanvasTop; };
  float remembered = static_cast<float>(m.GetPixel(pixelX(), pixelY()));
  while (true) {
    m.SetPixel(pixelX(), pixelY(), 0);
    m.SetTextColor(12);
    std::string clock = ClockText(m);
    m.SetPixel(pixelX(), pixelY(), 0);
    if (DanceTest(m, s, 5)) FoolStep(m, s);
    m.SetPixel(pixelX(), pixelY(), 15);
    if (clock != t.lastClock) {
      PrintClockRow(m, clock);
      ++t.idleCount;
    }
    if (t.idleCount > 300) {
      ScreenSaver(m, s);
      t.idleCount = 0;
    }
    t.lastClock = clock;
    std::string key = m.PollKey();
    m.SetPixel(pixelX(), pixelY(), RoundToInt(remembered));
    if (key.empty()) continue;
    t.idleCount = 0;
    if (MovesUp(key)) {
      s.cursorY = std::max(s.cursorY - s.jumpY, 0.0f);
    } else if (MovesDown(key)) {
      s.cursorY = std::min(s.cursorY + s.jumpY, 150.0f);
    }
    if (MovesLeft(key)) {
      s.cursorX = std::max(s.cursorX - s.jumpX, 0.0f);
    } else if (MovesRight(key)) {
      s.cursorX = std::min(s.cursorX + s.jumpX, 78.0f);
    }
    remembered = static_cast<float>(m.GetPixel(pixelX(), pixelY()));
    m.SetTextColor(7, 0);
    PrintPositionRow(m, s);
    if (key == "\r" || key == "N" || key == "n") break;
  }
  m.PrintAt(23, 1, kBlank39, true);
}

void MainLoop(Machine& m, State& s) {
  // Start-up left the graphics screen selected, with the pattern grid on page 7;
  // selecting it again would wipe every page.
  if (m.mode() != platform::ScreenMode::Graphics) m.SetGraphicsMode(platform::ScreenMode::Graphics);
  m.SetScreenPages(0, 0);
  m.FillBox(kCanvasLeft, kCanvasTop, kCanvasRight, kCanvasBottom, 15);
  m.DrawBox(118, 8, 200, 162, kFrameColour);
  m.SetTextColor(15);
  m.PrintAt(25, 1, std::string(kHelpShort) + m.TimeOfDay(), false);
  m.PrintAt(1, 1, kTitle, false);
  StatusRedraw(m, s);
  m.GetBlock(kCanvasLeft, kCanvasTop, kCanvasRight, kCanvasBottom, s.UndoImage);
  s.workingScreenReached = true;

  TickerState t;
  while (true) {
    m.SetTextColor(12);
    std::string clock = ClockText(m);
    FillCursor(m, s, 0);
    if (DanceTest(m, s, 5)) FoolStep(m, s);
    if (clock != t.lastClock) {
      PrintClockRow(m, clock);
      ++t.idleCount;
    }
    FillCursor(m, s, 15);
    if (t.idleCount > 300) {
      ScreenSaver(m, s);
      t.idleCount = 0;
    }
    t.lastClock = clock;
    std::string key = m.PollKey();
    FillCursor(m, s, s.cursorColor);
    if (key.empty()) continue;

    t.idleCount = 0;
    if (key != "U" && key != "u") {
      m.GetBlock(kCanvasLeft, kCanvasTop, kCanvasRight, kCanvasBottom, s.UndoImage);
    }
    MoveCursor(s, key);
    if (key == "N" || key == "n") {
      NonDrawMode(m, s, t);
    } else {
      Dispatch(m, s, key);
    }
    StatusRedraw(m, s);
    if (s.quitRequested != 0) break;
  }
  m.SetGraphicsMode(platform::ScreenMode::Text);
}

}  // namespace app
