// The signals a terminal or a session manager sends end a headless run the way
// closing the window does: at the next poll, with the backups of the picture as
// the user last saw it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/block_image.h"
#include "platform/memory_image_file.h"
#include "support/picture_scenario.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Starts the program on the script in `dir`; returns its process id.
pid_t Start(const fs::path& dir, const std::string& script) {
  std::ofstream(dir / "keys.txt", std::ios::binary) << script;
  const std::string keys = (dir / "keys.txt").string();
  const std::string shots = (dir / "shots").string();
  std::vector<std::string> args = {ZUV_EXECUTABLE, "--headless", "--keys", keys, "--shots", shots};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The program works in the folder it was started from.
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  pid_t pid = -1;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  fs::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  return err == 0 ? pid : -1;
}

bool WaitForFile(const fs::path& file) {
  for (int i = 0; i < 400; ++i) {
    if (fs::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(EndSignals, EndTheRunWithTheBackupsOfThePaintedPicture) {
  struct Case {
    const char* name;
    int signal;
    const char* keys;  // where the program stands when the signal comes
  };
  const Case cases[] = {
      {"SIGTERM in the main loop", SIGTERM, ""},
      {"SIGHUP in a menu", SIGHUP, "p"},
      {"SIGQUIT in a number field", SIGQUIT, "j1{Enter}"},
      {"SIGINT in the main loop", SIGINT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Painter p;
    p.NextColour(3).Move(1, 0, 4).Move(0, 1, 2);
    // The waits are long enough for the screen saver to start in the main loop.
    const pid_t pid = Start(
        dir.path(), "   " + p.keys() + c.keys + "{shot ready}" + Repeat("{wait 86400}", 1000));
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForFile(dir.path() / "shots" / "ready.png"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(::kill(pid, c.signal), 0);
    int raw = 0;
    ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(raw), 0);

    namespace bi = platform::block_image;
    const std::string zuv = ReadByteString(dir.path() / "BAKUP.ZUV");
    ASSERT_EQ(zuv.size(), platform::memory_image_file::kHeaderBytes + 8035);
    std::span<const uint8_t> payload(reinterpret_cast<const uint8_t*>(zuv.data()) + 7, 8035);
    int wrong = 0;
    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < kCanvasW; ++x) {
        wrong += bi::PixelAt(payload, 0, bi::Size{81, 151}, x, y) != p.picture()[y * kCanvasW + x];
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(fs::exists(dir.path() / "BAKUP.ZTX"));
  }
}

}  // namespace
