// The window program as a process of its own, asked to end from outside the way
// a terminal, a logout or a service manager asks: it writes its backups and ends,
// without waiting for a key at its last screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/block_image.h"
#include "platform/memory_image_file.h"
#include "support/scenario.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;

// Past the two title pictures and the notice, three colours up (a brush of colour
// 3 stands at Canvas (40, 75)), then the picture saved as READY.ZUV: the file says
// the working screen is up and painted.
constexpr const char* kToTheWorkingScreen = "   +++p1\rREADY\r";

// The window program, started in `dir` on keys typed as though by the user.
class WindowProcess {
 public:
  WindowProcess(const fs::path& dir, const std::string& keys) {
    std::vector<std::string> args = {ZUV_WINDOW_EXECUTABLE, "--auto-keys", keys};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    fs::current_path(before);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~WindowProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  WindowProcess(const WindowProcess&) = delete;
  WindowProcess& operator=(const WindowProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The raw wait status once the process has ended within `seconds`; nothing
  // while it still runs.
  std::optional<int> EndsWithin(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!status_ && std::chrono::steady_clock::now() < deadline) {
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = raw;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

bool WaitForFile(const fs::path& file) {
  for (int i = 0; i < 600; ++i) {
    if (fs::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The backup's Canvas: white, with the brush's colour where it stood.
void ExpectPaintedBackup(const fs::path& dir) {
  namespace mif = platform::memory_image_file;
  namespace bi = platform::block_image;
  std::vector<uint8_t> zuv = ReadBytes(dir / "BAKUP.ZUV");
  ASSERT_EQ(zuv.size(), mif::kHeaderBytes + 8035u);
  std::span<const uint8_t> payload(zuv.data() + mif::kHeaderBytes, 8035);
  const bi::Size size{81, 151};
  int wrong = 0;
  for (int y = 0; y < 151; ++y) {
    for (int x = 0; x < 79; ++x) {
      wrong += bi::PixelAt(payload, 0, size, x, y) != (x == 40 && y == 75 ? 3 : 15);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(ReadBytes(dir / "BAKUP.ZTX").size(), mif::kHeaderBytes + 23400u);
}

TEST(WindowProcess, AnEndingSignalEndsItAsSoonAsTheBackupsAreWritten) {
  struct Case {
    const char* name;
    int signal;
    const char* keys;  // typed once the picture is saved: where the signal finds it
  };
  const Case cases[] = {
      {"SIGTERM in the main loop", SIGTERM, ""},
      {"SIGHUP in a menu", SIGHUP, "p"},
      {"SIGQUIT in a number field", SIGQUIT, "j1\r"},
      {"SIGINT in the main loop", SIGINT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WindowProcess window(dir.path(), std::string(kToTheWorkingScreen) + c.keys);
    ASSERT_GT(window.pid(), 0);
    ASSERT_TRUE(WaitForFile(dir.path() / "READY.ZUV"));
    // The save's pause ends, and the last keys are taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(::kill(window.pid(), c.signal), 0);
    const std::optional<int> raw = window.EndsWithin(10);
    ASSERT_TRUE(raw) << "still up after the signal";
    ASSERT_TRUE(WIFEXITED(*raw)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(*raw), 0);
    ExpectPaintedBackup(dir.path());
  }
}

// The program ended on its own (quit): its credits wait for a key, and a signal
// ends that wait.
TEST(WindowProcess, ASignalEndsTheWaitAtTheLastScreen) {
  TempDir dir;
  WindowProcess window(dir.path(), std::string(kToTheWorkingScreen) + "qy");
  ASSERT_GT(window.pid(), 0);
  ASSERT_TRUE(WaitForFile(dir.path() / "READY.ZUV"));
  // Quit and the credits: then the window waits for a key that never comes.
  EXPECT_FALSE(window.EndsWithin(3)) << "the last screen did not wait";
  ASSERT_EQ(::kill(window.pid(), SIGTERM), 0);
  const std::optional<int> raw = window.EndsWithin(10);
  ASSERT_TRUE(raw) << "still up after the signal";
  ASSERT_TRUE(WIFEXITED(*raw));
  EXPECT_EQ(WEXITSTATUS(*raw), 0);
  // A normal end: no backups.
  EXPECT_FALSE(fs::exists(dir.path() / "BAKUP.ZUV"));
}

// Backups that cannot be written (a folder stands where BAKUP.ZUV would go): the
// screen says so and stays up, so the user learns the picture was not kept.
TEST(WindowProcess, WhenTheBackupsFailTheScreenStaysUp) {
  TempDir dir;
  fs::create_directory(dir.path() / "BAKUP.ZUV");
  WindowProcess window(dir.path(), kToTheWorkingScreen);
  ASSERT_GT(window.pid(), 0);
  ASSERT_TRUE(WaitForFile(dir.path() / "READY.ZUV"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(::kill(window.pid(), SIGTERM), 0);
  EXPECT_FALSE(window.EndsWithin(3)) << "ended without showing the failed backup";
  EXPECT_FALSE(fs::exists(dir.path() / "BAKUP.ZTX"));
}

// Words the window program does not take, or an option without its value: the
// usage line, and no window.
TEST(WindowProcess, WrongWordsGetTheUsageLine) {
  TempDir dir;
  const std::string usage =
      "usage: zuvenator [--idle-bench SECONDS [--auto-keys KEYS]] [--latency-log FILE] "
      "[--first-frame-log FILE] [--open PICTURE.ZUV]\n";
  for (const char* args : {"--frobnicate", "PICTURE.ZUV", "--open", "--auto-keys x --idle-bench",
                           "--latency-log", "--first-frame-log=F", "-", "--"}) {
    SCOPED_TRACE(args);
    const std::string command = "cd '" + dir.path().string() + "' && '" ZUV_WINDOW_EXECUTABLE "' " +
                                std::string(args) + " 2>&1 >/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string err;
    char buf[1024];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) err.append(buf, n);
    const int raw = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(err, usage);
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
