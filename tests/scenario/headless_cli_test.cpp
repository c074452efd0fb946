// The zuvenator executable's headless command line, as users and scripts call it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "support/scenario.h"

namespace {

using testing_support::TempDir;

struct Result {
  int status = -1;
  std::string out;
};

Result RunCli(const std::filesystem::path& dir, const std::string& args,
              const std::string& script) {
  std::filesystem::path keys = dir / "keys.txt";
  std::ofstream(keys, std::ios::binary) << script;
  std::string command = "cd '" + dir.string() + "' && '" ZUV_EXECUTABLE "' --headless " + args +
                        " < '" + keys.string() + "' 2>&1";
  Result r;
  FILE* p = popen(command.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(HeadlessCli, QuitPrintsTheCreditsAndWritesShots) {
  TempDir dir;
  auto r = RunCli(dir.path(), "--keys - --shots shots --time 23:59:58",
                  "  +{shot work}q{shot question}y{shot credits}");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.rfind("Tha Kolix ZUVENator v2.10", 0), 0u) << r.out;
  auto work = testing_support::ReadBytes(dir.path() / "shots" / "work.png");
  ASSERT_GT(work.size(), 24u);
  // PNG width and height (big-endian in the IHDR chunk): the graphics screen's size.
  auto be32 = [&](size_t at) {
    return work[at] << 24 | work[at + 1] << 16 | work[at + 2] << 8 | work[at + 3];
  };
  EXPECT_EQ(be32(16), 320);
  EXPECT_EQ(be32(20), 200);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "shots" / "question.png"));
}

TEST(HeadlessCli, ScriptUsedUpEndsQuietly) {
  TempDir dir;
  auto r = RunCli(dir.path(), "--keys -", "  +++");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "BAKUP.ZUV"));
}

TEST(HeadlessCli, BadArgumentsAndScripts) {
  TempDir dir;
  EXPECT_EQ(RunCli(dir.path(), "--keys - --time 25:00:00", "").status, 2);
  EXPECT_EQ(RunCli(dir.path(), "--keys -", "{Bogus}").status, 2);
  EXPECT_EQ(RunCli(dir.path(), "--keys missing-file.txt", "").status, 2);
}

}  // namespace
