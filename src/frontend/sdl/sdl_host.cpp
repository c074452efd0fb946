#include "frontend/sdl/sdl_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <thread>

#include "core/state.h"
#include "frontend/sdl/key_translator.h"
#include "frontend/sdl/window_icon.h"
#include "frontend/sdl/window_size.h"
#include "platform/signals.h"

namespace frontend::sdl {

namespace {

using pace::kBlinkHalfPeriod;
using pace::kKeyBuffer;
using pace::kMicrosPerSecond;
using pace::kMinKeyPresentGap;
using pace::kMinPresentGap;
using pace::kTickMargin;

// The time of day is read from the system at most this often; in between it is
// counted on from the last reading with the steady clock.
constexpr int64_t kWallClockRefresh = 10'000'000;
// Events are taken in at most this often while the program works; polls come far
// more often. An idle program's sleep takes in what the window has before it
// sleeps and wakes as soon as an event arrives, and then the next poll takes it in
// at once.
constexpr int64_t kPumpGap = 8'000;

bool IsModifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

}  // namespace

SdlHost::SdlHost(const WindowOptions& options) : options_(options), start_(Clock::now()) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A paint program is a desktop application, not a game: the desktop's screen
  // saver and lock still come on while it waits (it has its own screen saver on
  // its screen), and a compositor keeps drawing the window with the others.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Without a display SDL would fall back to a window nobody sees: that is no
  // graphics screen, and the program says so (unless the user asked for a driver).
  const bool driverAsked = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driverAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
  // The window's class is the desktop entry's name, so that a task bar shows the
  // window under the program's entry and icon. SDL reads it from the environment
  // as it starts and makes the window (the user's own setting still decides);
  // programs started from the command shell do not inherit it.
  std::vector<const char*> classSet;
  for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
    if (!std::getenv(name) && setenv(name, "zuvenator", 0) == 0) classSet.push_back(name);
  }
  struct Unset {
    std::vector<const char*>& names;
    ~Unset() {
      for (const char* name : names) unsetenv(name);
    }
  } unset{classSet};
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "zuvenator: no window: " << SDL_GetError() << "\n";
    return;
  }
  sdlStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (!driverAsked && (name == "offscreen" || name == "dummy" || name.empty())) return;
  // The window opens as large as the display holds it, title bar and all.
  SDL_Rect usable{};
  const WindowSize first = FirstWindowSize(
      SDL_GetDisplayUsableBounds(0, &usable) == 0 ? WindowSize{usable.w, usable.h} : WindowSize{});
  window_ = SDL_CreateWindow("Tha Kolix ZUVENator", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             first.width, first.height, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    std::cerr << "zuvenator: no window: " << SDL_GetError() << "\n";
    return;
  }
  SDL_SetWindowMinimumSize(window_, kSmallestWindow.width, kSmallestWindow.height);
  if (const std::optional<ProgramIcon> icon = LoadProgramIcon(options.pictureFolders)) {
    if (SDL_Surface* surface = IconSurface(*icon)) {
      SDL_SetWindowIcon(window_, surface);
      SDL_FreeSurface(surface);
    }
  }
  if (!SDL_GetWindowSurface(window_)) {
    std::cerr << "zuvenator: no window surface: " << SDL_GetError() << "\n";
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  SDL_StartTextInput();
}

SdlHost::~SdlHost() {
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

int64_t SdlHost::RealMicros() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
}

bool SdlHost::PastDeadline() const {
  if (watcher_ && watcher_->Finished()) return true;
  return options_.maxSeconds > 0 && RealMicros() >= int64_t{options_.maxSeconds} * 1'000'000;
}

std::optional<double> SdlHost::WallSecondsSinceMidnight() const {
  const int64_t real = RealMicros();
  if (wallReadAt_ >= 0 && real - wallReadAt_ < kWallClockRefresh) {
    double seconds = wallAtRead_ + static_cast<double>(real - wallReadAt_) / 1e6;
    // Past midnight the next reading starts the new day.
    if (seconds < 86400.0) return seconds;
  }
  wallAtRead_ = ReadWallSecondsSinceMidnight();
  wallReadAt_ = real;
  return wallAtRead_;
}

double SdlHost::ReadWallSecondsSinceMidnight() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  double fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
  fraction = std::clamp(fraction, 0.0, 0.999999);
  int second = std::min(local.tm_sec, 59);  // a leap second reads as the one before
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + second + fraction;
}

void SdlHost::TypeKey(platform::Machine& m, std::string key) {
  if (m.PendingKeys() >= kKeyBuffer) return;
  m.PushKey(std::move(key));
  keyToShow_ = true;
}

void SdlHost::ToggleFullScreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    // Nothing here is done with the mouse: on the full screen its pointer would
    // only hide pixels of the picture. A window keeps it, to reach the frame.
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  }
  painter_.Invalidate();
}

void SdlHost::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      painter_.Invalidate();
      break;
    default:
      break;
  }
}

void SdlHost::TakeEvents(platform::Machine& m) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The program ends at this poll; it writes its backups after unwinding.
        closed_ = true;
        throw platform::ProgramEnd::Closed();
      case SDL_KEYDOWN:
        if (watcher_ && !e.key.repeat) watcher_->KeyWentDown(e.key.timestamp);
        [[fallthrough]];
      case SDL_KEYUP:
      case SDL_TEXTINPUT: {
        KeyTranslator::Result r = keys_.Take(e);
        if (r.toggleFullScreen) ToggleFullScreen();
        for (std::string& key : r.keys) TypeKey(m, std::move(key));
        break;
      }
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
      default:
        break;
    }
  }
  // A right-Alt letter whose text did not come with it is Alt with that letter.
  for (std::string& key : keys_.Flush().keys) TypeKey(m, std::move(key));
}

void SdlHost::OnPoll(platform::Machine& m) {
  if (PastDeadline()) throw platform::ProgramEnd::Quit();
  int64_t now = RealMicros();
  const size_t keysBefore = m.PendingKeys();
  // The first time the program waits for a key its first picture is up: it is
  // shown now rather than when the emulated clock reaches its first frame.
  if (!firstFrameShown_) {
    lastPresent_ = now;
    Show(m);
  }
  // The program has taken the keys typed and polls again: what they did is on
  // the page now, so it is shown at once rather than at the next frame.
  if (keyToShow_ && m.PendingKeys() == 0 && now - lastPresent_ >= kMinKeyPresentGap) {
    keyToShow_ = false;
    lastPresent_ = now;
    Show(m);
    if (watcher_) watcher_->KeysShown();
  }
  if (window_ && now - lastPump_ >= kPumpGap) {
    lastPump_ = now;
    TakeEvents(m);
  }
  if (watcher_) watcher_->EventsTaken(m);
  if (options_.onPoll && state_) options_.onPoll(m, *state_, window_);

  Pacer::Step step = pacer_.Next(RealMicros(), m.clock().micros());
  if (m.PendingKeys() > keysBefore || tickToShow_) {
    // A key just typed is taken at once, and the frame that shows a tick is not
    // slept past.
    step.sleepMicros = 0;
  } else if (keyToShow_) {
    // Nor is a key's effect waiting for its present.
    step.sleepMicros = std::min(step.sleepMicros, kMinKeyPresentGap);
  }
  if (step.sleepMicros > 0) {
    const int64_t tick = MicrosToNextTick(m) + kTickMargin;
    const bool cut = tick < step.sleepMicros;
    // Woken for a tick, the program runs on to the next frame boundary, which
    // shows it.
    if (!Wait(cut ? tick : step.sleepMicros) && cut) tickToShow_ = true;
  }
  if (step.catchUpMicros > 0) m.Spend(step.catchUpMicros);
}

int64_t SdlHost::MicrosToNextTick(const platform::Machine& m) const {
  const std::optional<double> wall = WallSecondsSinceMidnight();
  int64_t next = wall ? MicrosToNextSecond(*wall) : kMicrosPerSecond;
  if (m.mode() == platform::ScreenMode::Text) {
    next = std::min(next, MicrosToNextPhase(RealMicros(), kBlinkHalfPeriod));
  }
  return next;
}

bool SdlHost::Wait(int64_t micros) {
  if (!window_) {
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    return false;
  }
  // Rounded up: waking before the time only to sleep again costs a wake-up.
  const int milliseconds = static_cast<int>((micros + 999) / 1000);
  if (SDL_WaitEventTimeout(nullptr, milliseconds)) {
    // The event is taken in at the next poll, like any other.
    lastPump_ = -kPumpGap;
    return true;
  }
  // The wait took in what the window had before it slept, and nothing came since.
  lastPump_ = RealMicros();
  return false;
}

bool SdlHost::Show(const platform::Machine& m) {
  if (!window_) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  ScreenPixels screen;
  if (m.mode() == platform::ScreenMode::Graphics) {
    // The page itself is painted from: a frame that changed nothing costs one
    // comparison of it, and nothing is copied.
    screen = {m.graphicsPage(m.shownPage()).data(), platform::kWidth, platform::kHeight};
    textShown_.reset();
  } else {
    TextScreenSource source{m.textPage(m.shownPage()), m.textCursorVisible(), m.textCursorShown(),
                            (RealMicros() / kBlinkHalfPeriod) % 2 == 0};
    // The text screen's picture is drawn only when what it is drawn from changed.
    if (textShown_ && *textShown_ == source &&
        painter_.Current(surface, image_.width, image_.height)) {
      return false;
    }
    platform::RenderShownInto(m, source.blinkOn, image_);
    textShown_ = source;
    screen = {image_.pixels.data(), image_.width, image_.height};
  }
  changed_.clear();
  painter_.Paint(screen, surface, changed_);
  if (changed_.empty()) return false;
  SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size()));
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    if (watcher_) watcher_->FirstFrameShown();
  }
  return true;
}

void SdlHost::Present(const platform::Machine& m) {
  if (!window_) return;
  int64_t now = RealMicros();
  // The frame after a tick is shown however soon it comes.
  if (!tickToShow_ && now - lastPresent_ < kMinPresentGap) return;
  tickToShow_ = false;
  // A frame like the last one shown is no present: the next one that differs can
  // be shown at once, so the frames shown still sample every phase of a loop.
  if (Show(m)) lastPresent_ = now;
}

void SdlHost::HoldLastScreen(const platform::Machine& m, bool evenIfClosed) {
  // A program asked to end from outside (a close, or a signal from a logout or a
  // service manager) ends once its backups are out: nobody waits at the screen.
  const bool signalled = platform::EndSignalled();
  if (!window_ || ((closed_ || signalled) && !evenIfClosed)) return;
  painter_.Invalidate();
  Show(m);
  while (!PastDeadline()) {
    // Asked to end while the last screen is up: it goes.
    if (!signalled && platform::EndSignalled()) return;
    SDL_Event e;
    // Nothing changes on the screen until the blink's next phase.
    int64_t wait = MicrosToNextPhase(RealMicros(), kBlinkHalfPeriod) + kTickMargin;
    if (options_.maxSeconds > 0) {
      wait = std::min(wait, int64_t{options_.maxSeconds} * kMicrosPerSecond - RealMicros());
    }
    const int milliseconds = static_cast<int>(std::max<int64_t>(wait + 999, 0) / 1000);
    if (SDL_WaitEventTimeout(&e, milliseconds)) {
      if (e.type == SDL_QUIT) return;
      if (e.type == SDL_KEYDOWN) {
        SDL_Keycode key = e.key.keysym.sym;
        if (TogglesFullScreen(key, e.key.keysym.mod)) {
          if (!e.key.repeat) ToggleFullScreen();
        } else if (!e.key.repeat && !IsModifier(key)) {
          return;
        }
      }
      if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(e.window);
    }
    Show(m);
  }
}

}  // namespace frontend::sdl
