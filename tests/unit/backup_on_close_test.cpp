// The backups written when the program is asked to end (the window closed, a
// signal): the picture as the user last saw it between commands, both files or
// neither, and a failure said on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "core/error_handler.h"
#include "platform/block_image.h"
#include "platform/memory_image_file.h"
#include "support/temp_dir.h"

namespace {

namespace bi = platform::block_image;
using platform::ScreenMode;

class BackupOnCloseTest : public testing::Test {
 protected:
  testing_support::TempDir dir;
  platform::NullHost host;
  platform::Machine m{host};
  std::unique_ptr<core::State> s = std::make_unique<core::State>();

  void SetUp() override {
    m.SetDirectory(dir.path());
    core::ArmErrorHandler(m, *s, core::HandlerVariant::Picture);
    m.SetScreenMode(ScreenMode::Graphics);
    // A picture with marked corners and a 2 x 2 brush of colour 3 at (10, 20),
    // caught in the white phase of its blink; the gap and the frame beside it.
    m.FillBox(120, 10, 198, 160, 6);
    m.SetPixel(120, 10, 4);
    m.SetPixel(198, 160, 9);
    m.DrawBox(118, 8, 200, 162, 12);
    m.GetBlock(120, 10, 198, 160, s->session.UndoImage);
    m.FillBox(130, 30, 131, 31, 15);
    s->settings.cursorX = 10;
    s->settings.cursorY = 20;
    s->settings.cursorWidth = s->settings.cursorHeight = 2;
    s->settings.cursorColor = 3;
    s->session.workingScreenReached = true;
  }

  // The backup picture's pixel (x, y), checking the file's layout on the way.
  int BackupPixel(int x, int y) {
    auto file = testing_support::ReadBytes(dir.path() / "BAKUP.ZUV");
    EXPECT_EQ(file.size(), platform::memory_image_file::kHeaderBytes + 8035);
    std::span<const uint8_t> payload(file.data() + 7, file.size() - 7);
    const bi::Size size = *bi::ReadSize(payload, 0);
    EXPECT_EQ(size.width, 81);
    EXPECT_EQ(size.height, 151);
    return bi::PixelAt(payload, 0, size, x, y);
  }

  void ExpectPictureWithBrush(int brushColour) {
    EXPECT_EQ(BackupPixel(0, 0), 4);
    EXPECT_EQ(BackupPixel(78, 150), 9);
    EXPECT_EQ(BackupPixel(10, 20), brushColour);
    EXPECT_EQ(BackupPixel(11, 21), brushColour);
    EXPECT_EQ(BackupPixel(12, 22), 6);
    EXPECT_EQ(BackupPixel(79, 5), 0);   // the gap
    EXPECT_EQ(BackupPixel(80, 5), 12);  // the frame
    EXPECT_EQ(testing_support::ReadBytes(dir.path() / "BAKUP.ZTX").size(), 7u + 23400u);
  }
};

TEST_F(BackupOnCloseTest, InTheMainLoopTheBrushIsInItsOwnColour) {
  core::BackupOnClose(m, *s);
  ExpectPictureWithBrush(3);
}

// Inside a command the screen may show a menu, a preview or the text screen:
// the picture is the one kept before the command, the brush as it was painted.
TEST_F(BackupOnCloseTest, InsideACommandThePictureIsTheOneBeforeIt) {
  m.SetPixel(130, 30, 3);
  m.SetPixel(131, 31, 3);
  m.SetPixel(130, 31, 3);
  m.SetPixel(131, 30, 3);
  m.GetBlock(120, 10, 198, 160, s->session.UndoImage);
  s->session.commandRunning = true;
  struct Excursion {
    const char* name;
    void (*go)(platform::Machine&);
  };
  const Excursion excursions[] = {
      {"a menu over the Canvas", [](platform::Machine& m) { m.FillBox(0, 4, 200, 96, 1); }},
      {"a dialog on another page",
       [](platform::Machine& m) {
         m.SetScreenPages(1, 1);
         m.SetViewport(120, 10, 198, 160);
       }},
      {"the text screen", [](platform::Machine& m) { m.SetScreenMode(ScreenMode::Text); }},
  };
  for (const Excursion& e : excursions) {
    SCOPED_TRACE(e.name);
    e.go(m);
    core::BackupOnClose(m, *s);
    ExpectPictureWithBrush(3);
  }
}

TEST_F(BackupOnCloseTest, BeforeTheWorkingScreenNothingIsWritten) {
  s->session.workingScreenReached = false;
  core::BackupOnClose(m, *s);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "BAKUP.ZUV"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "BAKUP.ZTX"));
}

// One file that cannot be replaced: neither is, the screen says which and why,
// and the program ends with the status that says so.
TEST_F(BackupOnCloseTest, AFailedSaveIsSaidAndLeavesTheOldPairAsItWas) {
  {
    std::ofstream old(dir.path() / "BAKUP.ZUV", std::ios::binary);
    old << "old picture";
  }
  std::filesystem::create_directory(dir.path() / "BAKUP.ZTX");  // cannot be replaced
  try {
    core::BackupOnClose(m, *s);
    FAIL() << "the program did not end";
  } catch (const platform::ProgramEnd& end) {
    EXPECT_EQ(end.status, core::kBackupFailedStatus);
    EXPECT_NE(end.message.find("BAKUP.ZTX"), std::string::npos) << end.message;
  }
  EXPECT_EQ(m.mode(), ScreenMode::Text);
  const std::string screen = m.TextScreenAsUtf8();
  EXPECT_NE(screen.find("could not save yer backup fiylz"), std::string::npos) << screen;
  EXPECT_NE(screen.find("BAKUP.ZTX: Bad file name"), std::string::npos) << screen;
  auto old = testing_support::ReadBytes(dir.path() / "BAKUP.ZUV");
  EXPECT_EQ(std::string(old.begin(), old.end()), "old picture");
  // No temporary file is left behind.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"BAKUP.ZTX", "BAKUP.ZUV"}));
}

}  // namespace
