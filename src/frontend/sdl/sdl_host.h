// The window's side of the emulated PC.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/sdl/key_translator.h"
#include "frontend/sdl/pacer.h"
#include "frontend/sdl/screen_painter.h"
#include "frontend/sdl/window.h"
#include "platform/machine.h"
#include "platform/render.h"

namespace frontend::sdl {

class SdlHost : public platform::Host {
 public:
  // Hears what the window does, for whoever measures it (the benchmarks' host).
  class Watcher {
   public:
    virtual ~Watcher() = default;
    // A key went down (not a repeat); `ticks` is its event's SDL time stamp.
    virtual void KeyWentDown(Uint32 ticks) = 0;
    // The window's events are taken in at a poll: keys may be typed now.
    virtual void EventsTaken(platform::Machine& m) = 0;
    // The present that shows what the keys typed did.
    virtual void KeysShown() = 0;
    // The first frame is in the window.
    virtual void FirstFrameShown() = 0;
    // The run has what it came for: it ends as at the time limit.
    virtual bool Finished() const = 0;
  };

  // Opens the window; without one the program runs on (and reports the missing
  // graphics screen itself).
  explicit SdlHost(const WindowOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // The program's state, handed to the options' onPoll hook (tests).
  void Attach(core::State& state) { state_ = &state; }
  void Watch(Watcher* watcher) { watcher_ = watcher; }

  void OnPoll(platform::Machine& m) override;
  void Present(const platform::Machine& m) override;
  std::optional<double> WallSecondsSinceMidnight() const override;
  bool HasGraphics() const override { return window_ != nullptr; }

  // After the program has ended on its own: keeps its last screen up until a key,
  // a close, an ending signal or the time limit. A program asked to end from
  // outside ends at once, unless `evenIfClosed` (its backups failed, which the
  // screen says).
  void HoldLastScreen(const platform::Machine& m, bool evenIfClosed = false);

 private:
  using Clock = std::chrono::steady_clock;

  int64_t RealMicros() const;
  bool PastDeadline() const;
  void TakeEvents(platform::Machine& m);
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void ToggleFullScreen();
  // Shows the shown page; true when that changed what the window shows.
  bool Show(const platform::Machine& m);
  void TypeKey(platform::Machine& m, std::string key);
  // Sleeps until the time is up or the window has an event, whichever comes first,
  // so a key is taken in the moment it arrives; true when an event woke it.
  bool Wait(int64_t micros);
  // Real microseconds until something on the screen changes by itself.
  int64_t MicrosToNextTick(const platform::Machine& m) const;
  static double ReadWallSecondsSinceMidnight();

  const WindowOptions& options_;
  core::State* state_ = nullptr;
  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  Clock::time_point start_;
  int64_t lastPresent_ = -1'000'000;
  int64_t lastPump_ = -1'000'000;
  // A key was typed whose effect has not been presented yet.
  bool keyToShow_ = false;
  // A sleep ended at a tick of the clock or the blink; the next frame shows it.
  bool tickToShow_ = false;
  // The last reading of the time of day, and the real time it was taken at.
  mutable double wallAtRead_ = 0;
  mutable int64_t wallReadAt_ = -1;
  Watcher* watcher_ = nullptr;
  bool firstFrameShown_ = false;
  KeyTranslator keys_;
  bool closed_ = false;
  Pacer pacer_;
  ScreenPainter painter_;
  // What the text screen's picture was last drawn from.
  struct TextScreenSource {
    platform::TextPage page;
    bool cursorVisible = false;
    std::pair<int, int> cursorAt;
    bool blinkOn = false;
    bool operator==(const TextScreenSource&) const = default;
  };
  std::optional<TextScreenSource> textShown_;
  platform::IndexedImage image_;
  std::vector<SDL_Rect> changed_;
};

}  // namespace frontend::sdl
