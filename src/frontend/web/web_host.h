// The page's side of the emulated PC: shows the screen on the page's canvas,
// takes the keys the page hands it, and holds the emulated clock to real time.
// The program's loops block as they always have: whenever the host sleeps, the
// browser gets its turn (the build suspends the program there and resumes it).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/sdl/pacer.h"
#include "platform/machine.h"
#include "platform/render.h"

namespace frontend::web {

class WebHost : public platform::Host {
 public:
  // freeTime: the emulated clock alone drives the time of day, and a key is
  // released only when the program polls with an empty buffer, no emulated time
  // passing while it waits for one, so that keys typed into the page give the
  // same files as the same keys in a headless script.
  explicit WebHost(bool freeTime);

  void OnPoll(platform::Machine& m) override;
  void Present(const platform::Machine& m) override;
  std::optional<double> WallSecondsSinceMidnight() const override;

  // Keys the page typed; taken in at the program's next poll. repeat: the
  // keyboard's own repeat of a key held down.
  void Type(std::vector<std::string> keys, bool repeat = false);
  // The page is going away: nothing is shown or waited for any more, and a poll
  // that still comes ends the program.
  void Close() { closing_ = true; }
  bool closing() const { return closing_; }
  // The program has ended: its last screen (the credits, a failure) is shown,
  // however soon after the last frame it came.
  void ShowLast(const platform::Machine& m) { Show(m); }

 private:
  int64_t RealMicros() const;
  // Shows the shown page if it changed (true then); keyShown: the last keys'
  // effect is in it.
  bool Show(const platform::Machine& m, bool keyShown = false);
  // Gives the page its turn for this long, or until a key arrives; true when a
  // key woke it.
  bool Wait(int64_t micros);
  // While the program works, the page still gets its turn about every frame.
  void YieldIfDue(int64_t now);
  void TakeKeys(platform::Machine& m);
  void PollFreeTime(platform::Machine& m);
  int64_t MicrosToNextTick(const platform::Machine& m) const;

  bool freeTime_;
  bool closing_ = false;
  double start_ = 0;
  std::deque<std::string> typed_;
  bool firstFrameShown_ = false;
  bool keyToShow_ = false;
  bool tickToShow_ = false;
  int64_t lastPresent_ = -1'000'000;
  int64_t lastYield_ = 0;
  frontend::sdl::Pacer pacer_;
  platform::IndexedImage image_;
  std::vector<uint8_t> shown_;
  int shownWidth_ = 0, shownHeight_ = 0;
  // What the last text frame was drawn from: the same cells, cursor and blink
  // phase draw the same pixels, so they are neither drawn nor compared again.
  struct TextFrame {
    platform::TextPage cells;
    std::pair<int, int> cursor;
    bool cursorVisible = false;
    bool blinkOn = false;
    bool operator==(const TextFrame&) const = default;
  };
  std::optional<TextFrame> text_;
};

}  // namespace frontend::web
