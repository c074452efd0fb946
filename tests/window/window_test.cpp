// The program in a window under SDL's dummy video driver: keys through the real
// event queue, the shown screen in the window surface, closing, the time limit and
// the missing display.
#include "frontend/sdl/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "frontend/headless/script.h"
#include "frontend/sdl/screen_painter.h"
#include "platform/block_image.h"
#include "platform/memory_image_file.h"
#include "platform/render.h"
#include "support/picture_scenario.h"
#include "support/scenario.h"
#include "support/scoped_environment.h"
#include "support/shell_fixture.h"

namespace {

using platform::Machine;
using testing_support::ReadBytes;
using testing_support::TempDir;

void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushKeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

using Hook = std::function<void(Machine&, core::State&, SDL_Window*)>;

struct Outcome {
  int status = -1;
  std::string out;
  double seconds = 0;
};

Outcome RunWindow(const TempDir& dir, Hook hook, int maxSeconds) {
  frontend::sdl::WindowOptions o;
  o.directory = dir.path();
  o.pictureFolders = {ZUV_PICTURE_DIR};
  o.maxSeconds = maxSeconds;
  o.onPoll = std::move(hook);
  testing::internal::CaptureStdout();
  auto start = std::chrono::steady_clock::now();
  Outcome r;
  r.status = frontend::sdl::RunInWindow(o);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

// Types a space through the event queue every 0.3 emulated seconds until the
// working screen is up: one ends each title picture, one answers the notice.
class PastTheTitle {
 public:
  // True once the working screen has been laid out.
  bool operator()(Machine& m, const core::State& s) {
    if (s.session.workingScreenReached) return true;
    if (m.clock().micros() >= next_) {
      PushText(" ");
      next_ = m.clock().micros() + 300'000;
    }
    return false;
  }

 private:
  int64_t next_ = 0;
};

Uint32 SurfaceColourAt(SDL_Window* window, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  const auto* p =
      static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 v = 0;
  SDL_memcpy(&v, p, s->format->BytesPerPixel);
  return v;
}

// The colour the window shows at the middle of graphics screen pixel (x, y).
Uint32 ShownColourAt(SDL_Window* window, int x, int y) {
  const SDL_Surface* s = SDL_GetWindowSurface(window);
  const frontend::sdl::Placement p =
      frontend::sdl::PlaceScreen(s->w, s->h, platform::kWidth, platform::kHeight);
  return SurfaceColourAt(window, p.x + x * p.scaleX + p.scaleX / 2,
                         p.y + (2 * y + 1) * p.height / (2 * platform::kHeight));
}

Uint32 Palette(SDL_Window* window, int index) {
  const platform::Rgb& c = platform::kPalette[index];
  return SDL_MapRGB(SDL_GetWindowSurface(window)->format, c.r, c.g, c.b);
}

TEST(Window, KeysFromTheEventQueueDriveTheProgramToItsEnd) {
  TempDir dir;
  PastTheTitle pastTitle;
  enum Stage { Title, Shown, Moved, Quitting, Answered } stage = Title;
  int64_t at = 0;
  Outcome r = RunWindow(
      dir,
      [&](Machine& m, core::State& s, SDL_Window* window) {
        ASSERT_NE(window, nullptr);
        int64_t now = m.clock().micros();
        switch (stage) {
          case Title:
            if (pastTitle(m, s)) {
              stage = Shown;
              at = now + 300'000;  // let a few frames be shown
            }
            break;
          case Shown: {
            if (now < at) break;
            // The frame and the Canvas on page 0, and in the window where the
            // screen is placed, whole pixels a column.
            EXPECT_EQ(m.graphicsPage(0)[8 * platform::kWidth + 118], 12);
            EXPECT_EQ(m.graphicsPage(0)[20 * platform::kWidth + 130], 15);
            EXPECT_EQ(ShownColourAt(window, 118, 8), Palette(window, 12));
            EXPECT_EQ(ShownColourAt(window, 130, 20), Palette(window, 15));
            EXPECT_EQ(s.settings.cursorX, 40);
            PushKeyDown(SDLK_RIGHT);
            stage = Moved;
            break;
          }
          case Moved:
            if (s.settings.cursorX != 41) break;
            PushKeyDown(SDLK_q);
            PushText("q");
            stage = Quitting;
            at = now + 300'000;
            break;
          case Quitting:
            if (now < at) break;
            PushText("y");
            stage = Answered;
            break;
          case Answered:
            // The "y" is in the keyboard buffer: this poll ends the program. The
            // key queued now is the one that closes the last screen.
            if (m.PendingKeys() == 1) PushKeyDown(SDLK_SPACE);
            break;
        }
      },
      30);
  EXPECT_EQ(stage, Answered);
  EXPECT_EQ(r.status, 0);
  // Ended by the key on the last screen, long before the time limit.
  EXPECT_LT(r.seconds, 20);
  // The credits stay readable on standard output.
  EXPECT_GE(std::count(r.out.begin(), r.out.end(), '\n'), 10) << r.out;
}

// Alt+Enter takes the window to the full screen and back, types no key, and hides
// the mouse pointer while the picture fills the screen.
TEST(Window, AltEnterTogglesTheFullScreenAndThePointerHidesThere) {
  TempDir dir;
  PastTheTitle pastTitle;
  enum Stage { Title, Full, Windowed, Done } stage = Title;
  bool fullSeen = false, windowedSeen = false;
  Outcome r = RunWindow(
      dir,
      [&](Machine& m, core::State& s, SDL_Window* window) {
        ASSERT_NE(window, nullptr);
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
        const bool pointer = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
        switch (stage) {
          case Title:
            if (!pastTitle(m, s) || m.PendingKeys() > 0) break;
            EXPECT_FALSE(full);
            EXPECT_TRUE(pointer);
            PushKeyDown(SDLK_RETURN, KMOD_LALT);
            PushText("\r");
            stage = Full;
            break;
          case Full:
            if (!full) break;  // the events are taken in at a later poll
            fullSeen = !pointer && m.PendingKeys() == 0;
            PushKeyDown(SDLK_KP_ENTER, KMOD_RALT);
            stage = Windowed;
            break;
          case Windowed:
            if (full) break;
            windowedSeen = pointer && m.PendingKeys() == 0;
            PushQuit();
            stage = Done;
            break;
          case Done:
            break;
        }
      },
      30);
  EXPECT_EQ(stage, Done);
  EXPECT_TRUE(fullSeen);
  EXPECT_TRUE(windowedSeen);
  EXPECT_EQ(r.status, 0);
}

TEST(Window, ClosingOnTheWorkingScreenWritesTheBackups) {
  TempDir dir;
  PastTheTitle pastTitle;
  bool closed = false;
  int64_t at = -1;
  Outcome r = RunWindow(
      dir,
      [&](Machine& m, core::State& s, SDL_Window*) {
        if (!pastTitle(m, s)) return;
        if (at < 0) at = m.clock().micros() + 200'000;
        if (m.clock().micros() >= at && !closed) {
          PushQuit();
          closed = true;
        }
      },
      30);
  ASSERT_TRUE(closed);
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(r.seconds, 20);  // no wait for a key once the window is gone
  EXPECT_EQ(r.out, "");      // the graphics screen was shown: nothing to print

  // BAKUP.ZUV holds the Canvas and the frame column right of it.
  std::vector<uint8_t> zuv = ReadBytes(dir.path() / "BAKUP.ZUV");
  namespace mif = platform::memory_image_file;
  namespace bi = platform::block_image;
  ASSERT_EQ(mif::Check(zuv, zuv.size()).error, mif::ParseError::None);
  std::span<const uint8_t> payload(zuv.data() + mif::kHeaderBytes, zuv.size() - mif::kHeaderBytes);
  ASSERT_EQ(payload.size(), 8035u);
  auto size = bi::ReadSize(payload, 0);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 81);
  EXPECT_EQ(size->height, 151);
  EXPECT_EQ(bi::PixelAt(payload, 0, *size, 0, 0), 15);
  EXPECT_EQ(bi::PixelAt(payload, 0, *size, 78, 150), 15);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "BAKUP.ZTX"));
}

// Closing ends the program at the poll that takes in the close; the backups are
// written after the program has unwound, and hold the picture as the user last
// saw it between commands: never a menu, a prompt, a cross-hair, band marks or a
// blink phase of the brush.
TEST(Window, ClosingAnywhereBacksUpThePaintedPicture) {
  struct Case {
    const char* name;
    const char* keys;  // key-script text typed once the picture is painted
  };
  const Case cases[] = {
      {"main loop", ""},
      {"menu", "p"},
      {"number field", "j1{Enter}"},
      {"file prompt", "p1{Enter}"},
      {"cross-hair", "l1{Enter}"},
      {"band dialog", "p4{Enter}ART{Enter}{Down}{Down}"},
      {"non-draw mode", "n{Right}{Right}{Down}"},
      {"shell", "o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A 2 x 2 brush of colour 3 drawn across the Canvas, left where it stopped.
    testing_support::Painter p;
    p.NextColour(3);
    const std::string paint = "c2{Enter}2{Enter}c3{Enter}2{Enter}";
    auto parsed = frontend::headless::ParseScript(paint + p.keys() + "{Right}{Right}" + c.keys);
    ASSERT_EQ(parsed.error, "");
    PastTheTitle pastTitle;
    size_t typed = 0;
    int64_t closeAt = -1;
    bool closed = false;
    Outcome r = RunWindow(
        dir,
        [&](Machine& m, core::State& s, SDL_Window*) {
          if (closed || !pastTitle(m, s)) return;
          if (typed < parsed.items.size()) {
            if (m.PendingKeys() == 0) m.PushKey(parsed.items[typed++].key);
            return;
          }
          if (closeAt < 0) closeAt = m.clock().micros() + 300'000;
          if (m.clock().micros() >= closeAt) {
            PushQuit();
            closed = true;
          }
        },
        30);
    ASSERT_TRUE(closed);
    EXPECT_EQ(r.status, 0);
    EXPECT_LT(r.seconds, 20);

    // The picture: white, with the 2 x 2 brush painted at every place it stood.
    std::vector<uint8_t> want(79 * 151, 15);
    auto brush = [&](int x, int y) {
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) want[(y + dy) * 79 + x + dx] = 3;
      }
    };
    brush(40, 75);
    brush(41, 75);
    brush(42, 75);
    namespace mif = platform::memory_image_file;
    namespace bi = platform::block_image;
    std::vector<uint8_t> zuv = ReadBytes(dir.path() / "BAKUP.ZUV");
    ASSERT_EQ(zuv.size(), mif::kHeaderBytes + 8035u);
    std::span<const uint8_t> payload(zuv.data() + mif::kHeaderBytes, 8035);
    const bi::Size size{81, 151};
    int wrong = 0;
    for (int y = 0; y < 151; ++y) {
      for (int x = 0; x < 81; ++x) {
        const int expected = x < 79 ? want[y * 79 + x] : x == 79 ? 0 : 12;
        wrong += bi::PixelAt(payload, 0, size, x, y) != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ReadBytes(dir.path() / "BAKUP.ZTX").size(), mif::kHeaderBytes + 23400u);
  }
}

TEST(Window, TheShellTakesKeysAndClosingWhileItRunsEndsItAndWritesTheBackups) {
  // A shell that hears no hangup, with a job of its own.
  testing_support::ShellScript shell(
      "trap '' HUP\nsleep 300 &\necho $$ $! > pids\necho ready\n"
      "while read line; do eval \"$line\"; done\n");
  TempDir dir;
  PastTheTitle pastTitle;
  enum Stage { Title, Typed, Sent, Closed } stage = Title;
  bool sawShell = false;
  Outcome r = RunWindow(
      dir,
      [&](Machine& m, core::State& s, SDL_Window*) {
        switch (stage) {
          case Title:
            if (!pastTitle(m, s)) break;
            PushText("o");
            stage = Typed;
            break;
          case Typed:
            // The shell is up and has shown its line on the text screen.
            if (m.mode() != platform::ScreenMode::Text ||
                m.TextScreenAsUtf8().find("ready") == std::string::npos) {
              break;
            }
            sawShell = true;
            PushText("echo hi>f");
            PushKeyDown(SDLK_RETURN);
            stage = Sent;
            break;
          case Sent:
            if (ReadBytes(dir.path() / "f").size() != 3) break;
            PushQuit();
            stage = Closed;
            break;
          case Closed:
            break;
        }
      },
      30);
  ASSERT_TRUE(sawShell);
  EXPECT_EQ(stage, Closed);
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(r.seconds, 20);
  std::vector<long> pids = testing_support::ReadPids(dir.path() / "pids");
  ASSERT_EQ(pids.size(), 2u);
  for (long pid : pids) EXPECT_FALSE(testing_support::Alive(pid)) << pid;
  // The picture was kept while the shell had the screen: the backup has it.
  std::vector<uint8_t> zuv = ReadBytes(dir.path() / "BAKUP.ZUV");
  namespace mif = platform::memory_image_file;
  namespace bi = platform::block_image;
  ASSERT_EQ(mif::Check(zuv, zuv.size()).error, mif::ParseError::None);
  std::span<const uint8_t> payload(zuv.data() + mif::kHeaderBytes, zuv.size() - mif::kHeaderBytes);
  auto size = bi::ReadSize(payload, 0);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 81);
  EXPECT_EQ(bi::PixelAt(payload, 0, *size, 40, 0), 15);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "BAKUP.ZTX"));
}

TEST(Window, ClosingDuringTheTitleEndsWithoutBackups) {
  TempDir dir;
  bool closed = false;
  Outcome r = RunWindow(
      dir,
      [&](Machine&, core::State&, SDL_Window*) {
        if (!closed) PushQuit();
        closed = true;
      },
      30);
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(r.seconds, 4);  // the first title picture's five seconds were cut short
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "BAKUP.ZUV"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "BAKUP.ZTX"));
}

double WallSecondsNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

TEST(Window, RealTimeDrivesTheClockAndTheTimeLimitEndsTheRun) {
  TempDir dir;
  int64_t lastEmulated = 0;
  double clockError = -1;
  Outcome r = RunWindow(
      dir,
      [&](Machine& m, core::State&, SDL_Window*) {
        lastEmulated = m.clock().micros();
        if (clockError < 0) {
          double diff = std::abs(m.SecondsSinceMidnight() - WallSecondsNow());
          clockError = std::min(diff, 86400 - diff);
        }
      },
      2);
  EXPECT_EQ(r.status, 0);
  EXPECT_GE(r.seconds, 1.9);
  EXPECT_LT(r.seconds, 3.5);
  // The emulated clock kept to real time: no faster (it sleeps) and no slower.
  EXPECT_GT(lastEmulated, 1'700'000);
  EXPECT_LT(lastEmulated, 2'300'000);
  EXPECT_GE(clockError, 0);
  EXPECT_LT(clockError, 2.0);
  EXPECT_EQ(r.out, "");  // still on the graphics screen of the first title picture
}

// The window shows the first title picture as soon as the program waits for its
// key, before the emulated clock has reached its first frame.
TEST(Window, TheTitlePictureIsOnTheScreenTheFirstTimeTheProgramWaits) {
  TempDir dir;
  bool looked = false;
  Outcome r = RunWindow(
      dir,
      [&](Machine& m, core::State&, SDL_Window* window) {
        if (looked) return;
        looked = true;
        PushQuit();  // taken in at the next poll, whatever is seen here
        ASSERT_NE(window, nullptr);
        const SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        const platform::IndexedImage shown = platform::RenderShown(m);
        const frontend::sdl::Placement place =
            frontend::sdl::PlaceScreen(surface->w, surface->h, shown.width, shown.height);
        ASSERT_GT(place.scaleX, 0);
        bool sawColour[16] = {};
        for (int y = 0; y < place.height; y += 7) {
          for (int x = 0; x < place.width; x += 5) {
            const int colour =
                shown.pixels[static_cast<size_t>(y * shown.height / place.height) * shown.width +
                             x / place.scaleX];
            sawColour[colour] = true;
            ASSERT_EQ(SurfaceColourAt(window, place.x + x, place.y + y), Palette(window, colour))
                << "at " << x << ", " << y;
          }
        }
        // A picture, not an empty screen.
        EXPECT_GT(std::count(std::begin(sawColour), std::end(sawColour), true), 2);
      },
      30);
  EXPECT_TRUE(looked);
  EXPECT_EQ(r.status, 0);
}

// The start-up benchmark's run: the time of the first present goes to the log,
// on the clock date(1) reads, and the program ends at its next poll, still in the
// first title picture's wait.
TEST(Window, AFirstFrameLogGetsTheTimeOfTheFirstPresentAndEndsTheRun) {
  TempDir dir;
  frontend::sdl::WindowOptions o;
  o.directory = dir.path();
  o.pictureFolders = {ZUV_PICTURE_DIR};
  o.maxSeconds = 30;
  o.bench.firstFrameLog = dir.path() / "first-frame.log";
  int64_t lastEmulated = 0;
  o.onPoll = [&](Machine& m, core::State&, SDL_Window* window) {
    ASSERT_NE(window, nullptr);
    lastEmulated = m.clock().micros();
  };
  auto nanosSince1970 = [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  testing::internal::CaptureStdout();
  const int64_t before = nanosSince1970();
  const int status = frontend::sdl::RunInWindow(o);
  const int64_t after = nanosSince1970();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(status, 0);
  EXPECT_LT(lastEmulated, 5'000'000);

  std::vector<uint8_t> log = ReadBytes(o.bench.firstFrameLog);
  const std::string text(log.begin(), log.end());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const int64_t shown = std::stoll(text);
  EXPECT_GT(shown, before);
  EXPECT_LT(shown, after);
}

// The latency benchmark's run: a key that went down gets one line, the
// milliseconds until the present that showed what it did; a key typed by the
// benchmark itself, with no event, gets none.
TEST(Window, ALatencyLogGetsALineForEachKeyThatWentDown) {
  TempDir dir;
  frontend::sdl::WindowOptions o;
  o.directory = dir.path();
  o.pictureFolders = {ZUV_PICTURE_DIR};
  o.maxSeconds = 3;
  o.bench.latencyLog = dir.path() / "latency.log";
  o.bench.autoKeys = " ";
  int polls = 0;
  o.onPoll = [&](Machine&, core::State&, SDL_Window* window) {
    ASSERT_NE(window, nullptr);
    if (++polls == 50) {
      PushKeyDown(SDLK_SPACE);
      PushText(" ");
    }
  };
  testing::internal::CaptureStdout();
  frontend::sdl::RunInWindow(o);
  testing::internal::GetCapturedStdout();
  ASSERT_GE(polls, 50);
  std::vector<uint8_t> log = ReadBytes(o.bench.latencyLog);
  const std::string text(log.begin(), log.end());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_LT(std::stoll(text), 2000);
}

// No graphics screen: a driver that does not exist, or no display at all (started
// from a console or an ssh session without X), where SDL would otherwise fall
// back to a window nobody sees.
TEST(Window, WithoutADisplayTheProgramExplainsOnStandardOutput) {
  struct Case {
    const char* name;
    const char* driver;  // SDL_VIDEODRIVER, or nothing
  };
  const Case cases[] = {{"a driver that does not exist", "no-such-driver"},
                        {"no display at all", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment env;
    env.Set("SDL_VIDEODRIVER", c.driver);
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    TempDir dir;
    bool sawWindow = false;
    Outcome r = RunWindow(
        dir, [&](Machine&, core::State&, SDL_Window* window) { sawWindow = sawWindow || window; },
        10);
    EXPECT_FALSE(sawWindow);
    EXPECT_NE(r.status, 0);
    EXPECT_LT(r.seconds, 5);
    EXPECT_EQ(r.out.rfind("Error: This program rekwierz an EGA Monitor or better to run.\n", 0), 0u)
        << r.out;
    EXPECT_NE(r.out.find("people don't encounter the same problem."), std::string::npos);
  }
}

// At a person's pace, in the window: EXIT typed at the user's own shell brings
// the picture back.
TEST(Window, ExitTypedAtTheShellReturnsToThePicture) {
  if (!std::filesystem::exists("/bin/bash")) GTEST_SKIP() << "no bash";
  TempDir home;
  std::ofstream(home.path() / ".bashrc") << "PS1='ready> '\n";
  ScopedEnvironment env;
  env.Set("HOME", home.path().c_str());
  testing_support::ShellScript shell("", "/bin/bash");
  TempDir dir;
  PastTheTitle pastTitle;
  enum Stage { Title, Typed, Prompted, Back } stage = Title;
  std::string last;
  Outcome r = RunWindow(
      dir,
      [&](Machine& m, core::State& s, SDL_Window*) {
        switch (stage) {
          case Title:
            if (!pastTitle(m, s)) break;
            PushText("o");
            stage = Typed;
            break;
          case Typed:
            last = m.TextScreenAsUtf8();
            if (m.mode() != platform::ScreenMode::Text ||
                m.TextScreenAsUtf8().find("ready>") == std::string::npos) {
              break;
            }
            PushText("EXIT");
            PushKeyDown(SDLK_RETURN);
            stage = Prompted;
            break;
          case Prompted:
            if (m.mode() != platform::ScreenMode::Graphics) break;
            stage = Back;
            PushQuit();
            break;
          case Back:
            break;
        }
      },
      30);
  EXPECT_EQ(stage, Back) << last;
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(r.seconds, 20);
}

}  // namespace
