// Start-up: title pictures, notice screen, start values, and the endings that
// explain a missing graphics screen or picture.
#include <gtest/gtest.h>

#include "app/program.h"
#include "support/scenario.h"

namespace {

using testing_support::kPastTitle;
using testing_support::Pixel;
using testing_support::RunKeys;
using testing_support::TempDir;

// The script is one space for two picture waits. It must end the first and be gone by the notice,
// which then still asks for a key.
TEST(StartUp, OneKeyDuringThePictureWaitsNeverSkipsTheNotice) {
  TempDir dir;
  auto run = RunKeys(" ", dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  // The run ended at the notice screen's poll: the key was flushed, not taken.
  EXPECT_EQ(run.machine->mode(), platform::ScreenMode::Text);
  std::string screen = run.machine->TextScreenAsUtf8();
  EXPECT_NE(screen.find("    Press a key"), std::string::npos);
  EXPECT_NE(screen.find("    see ZUVEN.DOC for more detailz."), std::string::npos);
  // The first wait ended at the key; the second ran its full five seconds.
  EXPECT_GE(run.machine->clock().micros(), 5'000'000);
  // Two full waits would take ten seconds, so staying under six shows that the key did cut one
  // short.
  EXPECT_LT(run.machine->clock().micros(), 6'000'000);
}

// The wait of 6.5 seconds covers the first picture's five and 1.5 of the second's. Ending below
// seven shows that the key cut the second wait, which would otherwise run to ten.
TEST(StartUp, AKeyDuringTheSecondPictureEndsOnlyThatWait) {
  TempDir dir;
  // The first wait runs its five seconds; the key comes 1.5 seconds into the second.
  auto run = RunKeys("{wait 6.5} ", dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.machine->mode(), platform::ScreenMode::Text);
  EXPECT_NE(run.machine->TextScreenAsUtf8().find("    Press a key"), std::string::npos);
  EXPECT_GE(run.machine->clock().micros(), 6'500'000);
  EXPECT_LT(run.machine->clock().micros(), 7'000'000);
}

// The script waits two seconds longer than both pictures need, so it ends on the notice screen,
// which stays up without a key.
TEST(StartUp, WithoutKeysBothPicturesShowFiveSecondsEach) {
  TempDir dir;
  auto run = RunKeys("{wait 12}", dir.path());
  EXPECT_GE(run.machine->clock().micros(), 10'000'000);
  EXPECT_EQ(run.machine->mode(), platform::ScreenMode::Text);
}

TEST(StartUp, WorkingScreenAndStartValues) {
  TempDir dir;
  auto run = RunKeys(kPastTitle, dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  const core::State& s = *run.state;
  EXPECT_EQ(s.settings.cursorX, 40);
  // With the Canvas starting at screen (120, 10), this cursor position (40, 75) is the pixel (160,
  // 85) checked below.
  EXPECT_EQ(s.settings.cursorY, 75);
  EXPECT_EQ(s.settings.cursorColor, 0);
  EXPECT_EQ(s.settings.cursorWidth, 1);
  EXPECT_EQ(s.settings.cursorHeight, 1);
  EXPECT_EQ(s.settings.jumpX, 1);
  EXPECT_EQ(s.settings.jumpY, 1);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(s.document.ColorSymbolMap[c], 1);
    EXPECT_EQ(s.document.StippleFlags[c], 0);
    EXPECT_EQ(s.document.RandColorOff[c], 0);
  }
  // The index is the character's ASCII code: 32 is the space and 122 is "z".
  EXPECT_EQ(s.session.StrokeFont[32], "BR5");
  EXPECT_EQ(s.session.StrokeFont[122], "BDR3G3R3BE2BU2");
  // Frame in 12, white Canvas; the run ended at a poll, where the brush at screen
  // (160, 85) shows white between its black and its own colour.
  EXPECT_EQ(Pixel(run, 0, 118, 8), 12);
  EXPECT_EQ(Pixel(run, 0, 200, 162), 12);
  EXPECT_EQ(Pixel(run, 0, 119, 9), 0);
  EXPECT_EQ(Pixel(run, 0, 120, 10), 15);
  // The Canvas's last pixel, (78, 150), is at 120 + 78 and 10 + 150 on the screen. The frame's
  // corner at (200, 162) lies two pixels further out, as the one at (118, 8) does on the other
  // side.
  EXPECT_EQ(Pixel(run, 0, 198, 160), 15);
  EXPECT_EQ(Pixel(run, 0, 160, 85), 15);
  EXPECT_EQ(run.state->session.UndoImage[0], 79);
  // The empty pattern grid on page 7.
  EXPECT_EQ(Pixel(run, 7, 0, 0), 15);
  EXPECT_EQ(Pixel(run, 7, 10, 5), 15);
  EXPECT_EQ(Pixel(run, 7, 5, 5), 0);
  EXPECT_EQ(Pixel(run, 7, 80, 150), 15);
}

// An empty `present` means that no picture is copied; it must not be null, because the test reads
// its first character.
struct MissingPicture {
  const char* present;  // the picture copied into the directory, if any
  const char* missing;
};

class MissingPictureTest : public testing::TestWithParam<MissingPicture> {};

TEST_P(MissingPictureTest, EndsWithTheFilesName) {
  TempDir dir;
  if (*GetParam().present) {
    std::filesystem::copy_file(std::filesystem::path(ZUV_PICTURE_DIR) / GetParam().present,
                               dir.path() / GetParam().present);
  }
  frontend::headless::RunOptions options = testing_support::Options(dir.path());
  // Leaves the test's own folder as the place to find pictures; with the other folders kept, the
  // missing one could be found there.
  options.pictureFolders.clear();
  auto run = frontend::headless::RunScript("      ", options);
  // Keys left over show that the program ended by itself and not because the script ran out.
  EXPECT_FALSE(run.scriptUsedUp);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.screenText, std::string("Error: Unable to locate tha file ") + GetParam().missing +
                                "\nTha Kolix ZUVENator iz unable to run without that file\n");
}

// The two cases also fix the order: with neither picture there, ZUVEN.PIC is the one named, and
// KOLIX.PIC is named once the first is present.
INSTANTIATE_TEST_SUITE_P(TitlePictures, MissingPictureTest,
                         testing::Values(MissingPicture{"", "ZUVEN.PIC"},
                                         MissingPicture{"ZUVEN.PIC", "KOLIX.PIC"}));

// Both title pictures are copied in, so start-up succeeds and the missing file is first noticed
// when "d" asks for the dancer.
TEST(StartUp, MissingDancerPictureEndsTheProgramAtD) {
  TempDir dir;
  for (const char* name : {"ZUVEN.PIC", "KOLIX.PIC"}) {
    std::filesystem::copy_file(std::filesystem::path(ZUV_PICTURE_DIR) / name, dir.path() / name);
  }
  frontend::headless::RunOptions options = testing_support::Options(dir.path());
  options.pictureFolders.clear();
  auto run = frontend::headless::RunScript(std::string(kPastTitle) + "d", options);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.screenText.find("Error: Unable to locate tha file DFP.PIC"), std::string::npos);
}

TEST(StartUp, NoGraphicsScreenPrintsTheHardwareMessage) {
  // Has an empty script and reports no graphics, so the program must give up without needing a
  // key.
  class NoGraphicsHost : public frontend::headless::ScriptHost {
   public:
    NoGraphicsHost() : ScriptHost({}, {}) {}
    bool HasGraphics() const override { return false; }
  };
  TempDir dir;
  NoGraphicsHost host;
  platform::Machine m(host);
  m.SetDirectory(dir.path());
  auto s = std::make_unique<core::State>();
  int status = 0;
  // The program ends by throwing ProgramEnd. If Run returned normally, status would stay 0 and the
  // check below would fail.
  try {
    app::Run(m, *s);
  } catch (const platform::ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_NE(status, 0);
  EXPECT_EQ(m.TextScreenAsUtf8(),
            "Error: This program rekwierz an EGA Monitor or better to run.\n"
            "I hope you did not spend a long time downloading it only to find\n"
            "that you don't hav tha rite hardware.  If that iz tha case however,\n"
            "Pleze tell tha person in charge uv tha place you downloaded it\n"
            "to display tha proper system specificayshunz on it so that other\n"
            "people don't encounter the same problem.\n");
}

}  // namespace
