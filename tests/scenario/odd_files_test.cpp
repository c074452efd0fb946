// Names that are not regular files, and files far larger than anything the
// program keeps: refused or cut at once, never waited on and never read to
// their end, with the program still running afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/picture_scenario.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

enum class Kind { Fifo, LinkToDevZero };

void MakeOdd(const fs::path& where, Kind kind) {
  if (kind == Kind::Fifo) {
    ASSERT_EQ(::mkfifo(where.c_str(), 0600), 0);
  } else {
    fs::create_symlink("/dev/zero", where);
  }
}

struct Odd {
  const char* name;
  Kind kind;
};
const Odd kOdds[] = {{"FIFO", Kind::Fifo}, {"link to /dev/zero", Kind::LinkToDevZero}};

TEST(OddFiles, APictureThatIsNoFileShowsTheNoticeAndKeepsThePicture) {
  for (const Odd& odd : kOdds) {
    SCOPED_TRACE(odd.name);
    TempDir dir;
    MakeOdd(dir.path() / "ODD.ZUV", odd.kind);
    Painter p;
    p.NextColour().Move(1, 0, 6);
    const std::string load = "p2{Enter}odd{Enter}";

    auto notice = RunIn(dir.path(), p.keys() + load);
    ASSERT_TRUE(notice.scriptUsedUp) << notice.endMessage << notice.screenText;
    EXPECT_EQ(RowText(notice.machine->graphicsPage(0), 22).substr(0, 23),
              "File Not Found:odd.ZUV ");

    // A key ends the notice; the picture is as it was and the program goes on.
    auto after = RunIn(dir.path(), p.keys() + load + "x");
    ASSERT_TRUE(after.scriptUsedUp) << after.endMessage << after.screenText;
    EXPECT_EQ(Differences(CanvasOf(after.machine->graphicsPage(0)), p.Shown()), 0);
    EXPECT_EQ(after.state->settings.cursorColor, p.picture()[p.y() * kCanvasW + p.x()]);
  }
}

TEST(OddFiles, AnAutoTagThatIsNoFileIsSkipped) {
  for (const Odd& odd : kOdds) {
    SCOPED_TRACE(odd.name);
    TempDir dir;
    MakeOdd(dir.path() / "autotag.ans", odd.kind);
    auto run = RunIn(dir.path(), "p4{Enter}ART{Enter}{Enter}{Enter}");
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    const std::string file = ReadByteString(dir.path() / "ART.ANS");
    // 76 picture lines and the built-in tag line; nothing of the AutoTag.
    size_t lines = 0;
    for (size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at + 2)) {
      ++lines;
    }
    EXPECT_EQ(lines, 77u);
    EXPECT_EQ(run.machine->shownPage(), 0);
  }
}

// 100 MB without a line end: one line of 4,096 bytes is copied, the rest of it
// left out, and only the file's start is ever read.
TEST(OddFiles, AHugeAutoTagWithoutLineEndsGivesOneCutLine) {
  TempDir dir;
  {
    std::ofstream out(dir.path() / "AUTOTAG.ANS", std::ios::binary);
    const std::string block(1 << 20, 'Z');
    for (int mb = 0; mb < 100; ++mb)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  auto run = RunIn(dir.path(), "p4{Enter}ART{Enter}{Enter}{Enter}");
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
  const std::string file = ReadByteString(dir.path() / "ART.ANS");
  const std::string tagLine = "\r\n" + std::string(4096, 'Z') + "\r\n";
  const size_t first = file.find(tagLine);
  ASSERT_NE(first, std::string::npos);
  // Then the built-in tag line, and nothing more of the AutoTag.
  EXPECT_EQ(file.find("ZZ", first + tagLine.size()), std::string::npos);
  EXPECT_LT(file.size(), 77u * 1024 + tagLine.size());
}

}  // namespace
