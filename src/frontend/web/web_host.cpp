#include "frontend/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

// The page's half of the host, in page.js: Module.zuvPage.
// clang-format off
// Rows top to bottom (exclusive) changed; none when top == bottom.
EM_JS(void, zuv_page_paint, (const uint8_t* pixels, int width, int height, int top, int bottom, int keyShown), {
  Module.zuvPage.paint(HEAPU8.subarray(pixels, pixels + width * height), width, height, top, bottom, keyShown);
});
// The program sleeps here; the page wakes it by calling wakeUp, which resumes it
// at once, in the page's own turn (a key, the timer, or the tab closing).
EM_JS(int, zuv_page_wait, (double milliseconds), {
  return Asyncify.handleSleep(function(wakeUp) { Module.zuvPage.wait(milliseconds, wakeUp); });
});
EM_JS(double, zuv_page_seconds_since_midnight, (), {
  const now = new Date();
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  return (now.getTime() - midnight.getTime()) / 1000;
});
// clang-format on

namespace frontend::web {

namespace {

using sdl::pace::kBlinkHalfPeriod;
using sdl::pace::kKeyBuffer;
using sdl::pace::kMicrosPerSecond;
using sdl::pace::kMinKeyPresentGap;
using sdl::pace::kMinPresentGap;
using sdl::pace::kTickMargin;

// While the program works the page gets its turn this often, so that it stays
// responsive and keys are taken in.
constexpr int64_t kYieldGap = 16'000;
// With free time, a frame is shown at most this often.
constexpr int64_t kFreeTimePresentGap = 16'000;
// Waiting for a key with nothing else to do.
constexpr int64_t kLongWait = 1'000'000;

// Whether n bytes differ, eight at a time: the C library compares byte by byte.
bool Differ(const uint8_t* a, const uint8_t* b, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return true;
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) return true;
  }
  return false;
}

}  // namespace

WebHost::WebHost(bool freeTime) : freeTime_(freeTime), start_(emscripten_get_now()) {}

int64_t WebHost::RealMicros() const {
  return static_cast<int64_t>((emscripten_get_now() - start_) * 1000.0);
}

std::optional<double> WebHost::WallSecondsSinceMidnight() const {
  if (freeTime_) return std::nullopt;
  return std::min(zuv_page_seconds_since_midnight(), 86399.999999);
}

void WebHost::Type(std::vector<std::string> keys, bool repeat) {
  // A key held down while the program is behind adds nothing to the backlog, so
  // that the brush does not run on after the key is let go.
  if (repeat && !freeTime_ && !typed_.empty()) return;
  for (std::string& key : keys) typed_.push_back(std::move(key));
}

bool WebHost::Wait(int64_t micros) {
  const bool woken = zuv_page_wait(static_cast<double>(std::max<int64_t>(micros, 0)) / 1000.0) != 0;
  lastYield_ = RealMicros();
  return woken;
}

void WebHost::YieldIfDue(int64_t now) {
  if (closing_) return;
  if (now - lastYield_ >= kYieldGap) Wait(0);
}

void WebHost::TakeKeys(platform::Machine& m) {
  // The browser hands over the keys typed while the page waited for its turn all
  // at once: those the keyboard buffer has no room for wait here for the program
  // to take the ones before them, rather than being lost.
  while (!typed_.empty() && m.PendingKeys() < kKeyBuffer) {
    m.PushKey(std::move(typed_.front()));
    typed_.pop_front();
    keyToShow_ = true;
  }
}

void WebHost::PollFreeTime(platform::Machine& m) {
  // As a key script: one key whenever the program polls with an empty buffer.
  if (m.PendingKeys() > 0) {
    YieldIfDue(RealMicros());
    return;
  }
  if (typed_.empty()) {
    Show(m, keyToShow_);
    keyToShow_ = false;
    lastPresent_ = RealMicros();
    while (typed_.empty() && !closing_) Wait(kLongWait);
    if (closing_) throw platform::ProgramEnd{0, {}, false, true};
  }
  m.PushKey(std::move(typed_.front()));
  typed_.pop_front();
  keyToShow_ = true;
}

void WebHost::OnPoll(platform::Machine& m) {
  if (closing_) throw platform::ProgramEnd{0, {}, false, true};
  // The first time the program waits for a key its first picture is up.
  if (!firstFrameShown_) {
    lastPresent_ = RealMicros();
    Show(m);
  }
  if (freeTime_) {
    PollFreeTime(m);
    return;
  }
  // The real clock is read once a poll where nothing slow comes between: a poll
  // is the idle program's every millisecond, and each read is a call out to the page.
  int64_t now = RealMicros();
  const size_t keysBefore = m.PendingKeys();
  // The program has taken the keys typed and polls again: what they did is on
  // the page now, so it is shown at once rather than at the next frame.
  if (keyToShow_ && m.PendingKeys() == 0 && now - lastPresent_ >= kMinKeyPresentGap) {
    keyToShow_ = false;
    lastPresent_ = now;
    Show(m, true);
    now = RealMicros();
  }
  TakeKeys(m);

  frontend::sdl::Pacer::Step step = pacer_.Next(now, m.clock().micros());
  if (m.PendingKeys() > keysBefore || tickToShow_ || !typed_.empty()) {
    step.sleepMicros = 0;
  } else if (keyToShow_) {
    step.sleepMicros = std::min(step.sleepMicros, kMinKeyPresentGap);
  } else if (step.sleepMicros < frontend::sdl::Pacer::kLongestSleep) {
    // Every wake-up of the page costs more than the passes it runs: the idle
    // program runs on until its lead is a whole longest sleep, and so is woken
    // about a quarter less often, its bursts still shorter than a timer tick.
    step.sleepMicros = 0;
  }
  if (step.sleepMicros > 0) {
    const int64_t tick = MicrosToNextTick(m) + kTickMargin;
    const bool cut = tick < step.sleepMicros;
    if (!Wait(cut ? tick : step.sleepMicros) && cut) tickToShow_ = true;
    if (closing_) throw platform::ProgramEnd{0, {}, false, true};
    TakeKeys(m);
  } else {
    YieldIfDue(now);
  }
  if (step.catchUpMicros > 0) m.Spend(step.catchUpMicros);
}

int64_t WebHost::MicrosToNextTick(const platform::Machine& m) const {
  const std::optional<double> wall = WallSecondsSinceMidnight();
  int64_t next = wall ? frontend::sdl::MicrosToNextSecond(*wall) : kMicrosPerSecond;
  if (m.mode() == platform::ScreenMode::Text) {
    next = std::min(next, frontend::sdl::MicrosToNextPhase(RealMicros(), kBlinkHalfPeriod));
  }
  return next;
}

bool WebHost::Show(const platform::Machine& m, bool keyShown) {
  if (closing_) return false;
  const uint8_t* pixels = nullptr;
  int width = platform::kWidth, height = platform::kHeight;
  bool same = false;
  if (m.mode() == platform::ScreenMode::Graphics) {
    text_.reset();
    pixels = m.graphicsPage(m.shownPage()).data();
  } else {
    TextFrame frame{m.textPage(m.shownPage()), m.textCursorShown(), m.textCursorVisible(),
                    (RealMicros() / kBlinkHalfPeriod) % 2 == 0};
    same = text_ && *text_ == frame && !image_.pixels.empty();
    if (!same) {
      platform::RenderShownInto(m, frame.blinkOn, image_);
      text_ = std::move(frame);
    }
    pixels = image_.pixels.data();
    width = image_.width;
    height = image_.height;
  }
  // Handing pixels to the page is the one real cost of an idle program: only the
  // rows that changed since the last frame are handed over, and a frame like the
  // last one not at all.
  const size_t rowBytes = static_cast<size_t>(width);
  int top = 0, bottom = 0;
  if (width != shownWidth_ || height != shownHeight_) {
    shown_.assign(pixels, pixels + rowBytes * static_cast<size_t>(height));
    shownWidth_ = width;
    shownHeight_ = height;
    bottom = height;
  } else if (!same) {
    top = height;
    for (int y = 0; y < height; ++y) {
      const size_t at = rowBytes * static_cast<size_t>(y);
      if (Differ(pixels + at, shown_.data() + at, rowBytes)) {
        top = std::min(top, y);
        bottom = y + 1;
      }
    }
    if (top < bottom) {
      const size_t from = rowBytes * static_cast<size_t>(top);
      const size_t to = rowBytes * static_cast<size_t>(bottom);
      std::memcpy(shown_.data() + from, pixels + from, to - from);
    } else {
      top = bottom = 0;
    }
  }
  const bool changed = top < bottom;
  if (changed || keyShown) zuv_page_paint(pixels, width, height, top, bottom, keyShown);
  firstFrameShown_ = true;
  return changed;
}

void WebHost::Present(const platform::Machine& m) {
  if (closing_) return;
  const int64_t now = RealMicros();
  if (freeTime_) {
    if (now - lastPresent_ >= kFreeTimePresentGap) {
      lastPresent_ = now;
      Show(m);
    }
  } else if (tickToShow_ || now - lastPresent_ >= kMinPresentGap) {
    // The frame after a tick is shown however soon it comes. A frame like the
    // last one shown is no present: the next one that differs is shown at once.
    tickToShow_ = false;
    if (Show(m)) lastPresent_ = now;
  }
  YieldIfDue(now);
}

}  // namespace frontend::web
