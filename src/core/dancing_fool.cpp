#include "core/dancing_fool.h"

#include <cmath>

#include "core/error_handler.h"
#include "core/layout.h"
#include "core/pictures.h"

namespace core {

using platform::PutMode;

namespace {

int RandomFrame(Machine& m) {
  return static_cast<int>(std::floor(m.RandomFraction() * 6)) + 1;
}

}  // namespace

void FoolToggle(Machine& m, State& s) {
  ArmErrorHandler(m, s, HandlerVariant::Picture);
  if (s.foolOn != 0) {
    m.FillBox(220, 10, 319, 160, 0);
  } else {
    m.SetScreenPages(kScratchPage, kWorkingPage);
    {
      ContextGuard guard(s, context::kRequiredPicture);
      LoadPicFile(m, s, "DFP.PIC");
    }
    ShowPicFile(m, s);
    for (int k = 1; k <= 6; ++k) {
      const FoolFrameRect& r = kFoolFrameRects[k - 1];
      m.GetBlock(r.x1, r.y1, r.x2, r.y2, s.FoolFrames, FoolFrameOffset(k));
    }
    m.ClearScreen();
    m.SetScreenPages(kWorkingPage, kWorkingPage);
  }
  s.foolOn = s.foolOn == kTrue ? 0 : kTrue;
}

void FoolStep(Machine& m, State& s) {
  m.FillBox(225, 15, 231, 120, 0);
  int k = RandomFrame(m);
  float x = std::floor(m.RandomFraction() * 5) + 228;
  float y = std::floor(m.RandomFraction() * 3) + 19;
  m.PutBlock(x, y, s.FoolFrames, FoolFrameOffset(k), PutMode::Replace);
}

void ScreenSaver(Machine& m, State& s) {
  FoolToggle(m, s);
  m.SetScreenPages(kScreenSaverPage, kScreenSaverPage);
  std::string key;
  do {
    key = m.PollKey();
    int k = RandomFrame(m);
    float x = std::floor(m.RandomFraction() * 250);
    float y = std::floor(m.RandomFraction() * 100);
    m.PutBlock(x, y, s.FoolFrames, FoolFrameOffset(k), PutMode::Replace);
  } while (key.empty());
  m.ClearScreen();
  s.foolOn = 0;
  m.SetScreenPages(kWorkingPage, kWorkingPage);
}

}  // namespace core
