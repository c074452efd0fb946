// The window on a real X display (a virtual one, Xvfb, started for the test): what
// a window manager and a task bar read from it, its icon and its class, what it
// asks of the desktop, and the size it opens at on a small screen.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/program_icon.h"
#include "frontend/sdl/window.h"
#include "frontend/sdl/window_icon.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "support/scenario.h"
#include "support/scoped_environment.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the test framework's names.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

extern char** environ;

// On a real display SDL reaches the session's message bus (for input methods), and
// the bus library keeps a buffer until the process ends: not the program's leak.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace {

// A virtual X server of the given screen size, on a display number it picks itself.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height) {
    const char* xvfb = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(xvfb)) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {xvfb, "-displayfd", "3",         "-screen",
                                     "0",  screen,       "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, xvfb, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    char c;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Empty when the server could not be started.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What the X server holds about the window, read at its first poll.
struct Seen {
  bool window = false;
  std::string resName, resClass;
  std::vector<unsigned long> icon;  // _NET_WM_ICON: width, height, then ARGB pixels
  int width = 0, height = 0;
  bool classLeftInEnvironment = true;
  bool screenSaverAllowed = false;
  std::optional<unsigned long> bypassCompositor;  // _NET_WM_BYPASS_COMPOSITOR, if set
};

Seen LookAtTheWindow(const std::string& display) {
  ScopedEnvironment env;
  env.Set("SDL_VIDEODRIVER", nullptr);  // the tests' dummy driver: not here
  env.Set("WAYLAND_DISPLAY", nullptr);
  env.Set("SDL_VIDEO_X11_WMCLASS", nullptr);
  env.Set("DISPLAY", display.c_str());
  testing_support::TempDir dir;
  frontend::sdl::WindowOptions o;
  o.directory = dir.path();
  o.pictureFolders = {ZUV_PICTURE_DIR};
  o.maxSeconds = 20;
  Seen seen;
  bool done = false;
  o.onPoll = [&](platform::Machine&, core::State&, SDL_Window* window) {
    if (done) return;
    done = true;
    seen.window = window != nullptr;
    if (!window) return;
    SDL_GetWindowSize(window, &seen.width, &seen.height);
    seen.classLeftInEnvironment = std::getenv("SDL_VIDEO_X11_WMCLASS") != nullptr;
    seen.screenSaverAllowed = SDL_IsScreenSaverEnabled();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
      Display* d = info.info.x11.display;
      const Window w = info.info.x11.window;
      XClassHint hint{};
      if (XGetClassHint(d, w, &hint)) {
        seen.resName = hint.res_name ? hint.res_name : "";
        seen.resClass = hint.res_class ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
      }
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False,
                             XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
          data) {
        if (format == 32) {
          const auto* values = reinterpret_cast<const unsigned long*>(data);
          seen.icon.assign(values, values + count);
        }
        XFree(data);
      }
    }
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
      Display* d = info.info.x11.display;
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d, info.info.x11.window,
                             XInternAtom(d, "_NET_WM_BYPASS_COMPOSITOR", False), 0, 1, False,
                             XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
          data) {
        if (format == 32 && count == 1) {
          seen.bypassCompositor = *reinterpret_cast<const unsigned long*>(data);
        }
        XFree(data);
      }
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  testing::internal::CaptureStdout();
  frontend::sdl::RunInWindow(o);
  testing::internal::GetCapturedStdout();
  return seen;
}

// A task bar finds the desktop entry by the window's class and shows the window
// with the program's icon, the one the desktop icons are drawn as; on a screen too
// small for the large window it opens at the size that fits.
TEST(X11Window, TheWindowCarriesTheProgramsIconAndClassAndFitsASmallScreen) {
  VirtualDisplay x(1024, 768);
  if (x.name().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  const Seen seen = LookAtTheWindow(x.name());
  ASSERT_TRUE(seen.window);
  EXPECT_EQ(seen.resName, "zuvenator");
  EXPECT_EQ(seen.resClass, "zuvenator");
  EXPECT_FALSE(seen.classLeftInEnvironment) << "the command shell's programs would inherit it";
  // A desktop application: the desktop may lock while it waits, and a compositor
  // is not asked to step aside for it.
  EXPECT_TRUE(seen.screenSaverAllowed);
  EXPECT_NE(seen.bypassCompositor, std::optional<unsigned long>(1));
  EXPECT_EQ(seen.width, 640);
  EXPECT_EQ(seen.height, 480);

  const std::optional<frontend::ProgramIcon> icon =
      frontend::DrawProgramIcon(ReadFile(std::filesystem::path(ZUV_PICTURE_DIR) / "KOLIX.PIC"),
                                frontend::sdl::kWindowIconSide);
  ASSERT_TRUE(icon);
  const size_t side = static_cast<size_t>(icon->side);
  ASSERT_EQ(seen.icon.size(), 2 + side * side);
  EXPECT_EQ(seen.icon[0], side);
  EXPECT_EQ(seen.icon[1], side);
  int clear = 0, drawn = 0;
  for (size_t i = 0; i < side * side; ++i) {
    const int colour = icon->pixels[i];
    const platform::Rgb& c = platform::kPalette[colour];
    const unsigned long argb = seen.icon[2 + i] & 0xFFFFFFFFul;
    if (colour == 0) {
      ++clear;
      EXPECT_EQ(argb >> 24, 0u) << "pixel " << i;
    } else {
      ++drawn;
      const unsigned long rgb =
          (static_cast<unsigned long>(c.r) << 16) | (static_cast<unsigned long>(c.g) << 8) | c.b;
      EXPECT_EQ(argb, 0xFF000000ul | rgb) << "pixel " << i;
    }
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(drawn, static_cast<int>(side * side / 4));
}

// The icon the window shows is the desktop icon: the same picture, the same square.
TEST(WindowIcon, TheWindowsIconIsTheDesktopIconsDrawing) {
  const std::vector<uint8_t> logo = ReadFile(std::filesystem::path(ZUV_PICTURE_DIR) / "KOLIX.PIC");
  const std::optional<frontend::ProgramIcon> icon =
      frontend::sdl::LoadProgramIcon({"/nonexistent", ZUV_PICTURE_DIR});
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->side, frontend::sdl::kWindowIconSide);
  EXPECT_EQ(icon->pixels, frontend::DrawProgramIcon(logo, icon->side)->pixels);
  // Without the picture, or with a file that holds no picture, there is no icon.
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "KOLIX.PIC") << "not a picture";
  EXPECT_FALSE(frontend::sdl::LoadProgramIcon({dir.path()}));
  EXPECT_FALSE(frontend::sdl::LoadProgramIcon({}));
  EXPECT_FALSE(
      frontend::DrawProgramIcon(std::vector<uint8_t>(logo.begin(), logo.begin() + 40), 64));
}

}  // namespace
