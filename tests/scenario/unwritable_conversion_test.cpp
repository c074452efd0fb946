// A conversion whose .ANS file can not be created (its folder does not exist):
// the failure reaches the usual choice screen once, and ignoring it lets the
// conversion run to its end with nothing written and the screen as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/machine.h"
#include "support/picture_scenario.h"

namespace {

namespace fs = std::filesystem;
using platform::GraphicsPage;
using namespace testing_support;

const std::string kFailingConvert = "p4{Enter}NODIR\\ART{Enter}{Enter}{Enter}";
const std::string kAutoTag = "MY TAG\r\n";

Painter SomePicture() {
  Painter p;
  p.NextColour(3).Move(1, 0, 5).NextColour(9).Move(0, 1, 6);
  return p;
}

TEST(UnwritableConversion, ShowsTheChoiceScreen) {
  TempDir dir;
  WriteBytes(dir.path() / "AutoTag.ANS", kAutoTag);
  Painter p = SomePicture();
  auto run = RunIn(dir.path(), p.keys() + kFailingConvert);
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
  EXPECT_EQ(run.machine->shownPage(), 3);
  EXPECT_EQ(RowText(run.machine->graphicsPage(3), 1).substr(0, 33),
            "An undetectable Error haz occurd.");
  EXPECT_EQ(run.state->session.errorContext, core::context::kOrdinary);
  EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"AutoTag.ANS"});
}

// b, once: the lines go nowhere, the tags are read as usual and the main loop gets the
// next key with the working screen whole: the Canvas as it was, the progress
// marks on both sides erased, the progress text gone.
TEST(UnwritableConversion, IgnoringItFinishesTheConversionWithNothingWritten) {
  TempDir dir;
  WriteBytes(dir.path() / "AutoTag.ANS", kAutoTag);
  Painter p = SomePicture();
  auto run = RunIn(dir.path(), p.keys() + kFailingConvert + "b");
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
  EXPECT_EQ(run.machine->shownPage(), 0);
  EXPECT_EQ(run.machine->drawnPage(), 0);
  EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"AutoTag.ANS"});
  EXPECT_EQ(run.state->document.autoTagState, core::AutoTagState::On);
  EXPECT_EQ(run.state->session.errorContext, core::context::kOrdinary);

  const GraphicsPage& page = run.machine->graphicsPage(0);
  EXPECT_EQ(Differences(CanvasOf(page), p.Shown()), 0);
  ExpectFrameAndStripIntact(page);
  for (int y = 10; y <= 162; ++y) {
    for (int x : {112, 113, 114, 115, 116, 202, 203, 204}) {
      ASSERT_EQ(page[y * 320 + x], 0) << x << "," << y;
    }
  }
  EXPECT_EQ(RowText(page, 24), FullRow(""));

  // The program goes on: the next conversion writes its file, AutoTag and all.
  auto later = RunIn(dir.path(), p.keys() + kFailingConvert + "bp4{Enter}ART{Enter}{Enter}{Enter}");
  ASSERT_TRUE(later.scriptUsedUp) << later.endMessage << later.screenText;
  const std::string file = ReadByteString(dir.path() / "ART.ANS");
  EXPECT_NE(file.find("\r\nMY TAG\r\n"), std::string::npos);
}

// c: the backups keep the picture, and no .ANS file is left anywhere.
TEST(UnwritableConversion, SavingTheBackupsEndsWithoutAnAnsFile) {
  TempDir dir;
  Painter p = SomePicture();
  auto run = RunIn(dir.path(), p.keys() + kFailingConvert + "c");
  EXPECT_FALSE(run.scriptUsedUp);
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"BAKUP.ZTX", "BAKUP.ZUV"}));
}

}  // namespace
