// Closing the window writes the backups from wherever the program stands.
#include <gtest/gtest.h>

#include <memory>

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
    m.SetGraphicsMode(ScreenMode::Graphics);
    // A picture with a marked corner, the gap and the frame beside it.
    m.FillBox(120, 10, 198, 160, 15);
    m.SetPixel(120, 10, 4);
    m.SetPixel(198, 160, 9);
    m.DrawBox(118, 8, 200, 162, 12);
  }

  // The backup picture as (width, height, pixel at x, y).
  int BackupPixel(int x, int y, bi::Size& size) {
    auto file = testing_support::ReadBytes(dir.path() / "BAKUP.ZUV");
    EXPECT_EQ(file.size(), platform::memory_image_file::kHeaderBytes + 8035);
    std::span<const uint8_t> payload(file.data() + 7, file.size() - 7);
    size = *bi::ReadSize(payload, 0);
    return bi::PixelAt(payload, 0, size, x, y);
  }
};

TEST_F(BackupOnCloseTest, FromADialogOnAnotherPage) {
  m.SetScreenPages(1, 0);
  m.SetViewport(120, 10, 198, 160);
  s->errorContext = core::context::kOrdinary;
  core::BackupOnClose(m, *s);
  bi::Size size;
  EXPECT_EQ(BackupPixel(0, 0, size), 4);
  EXPECT_EQ(size.width, 81);
  EXPECT_EQ(size.height, 151);
  EXPECT_EQ(BackupPixel(78, 150, size), 9);
  EXPECT_EQ(BackupPixel(80, 0, size), 12);  // the frame's right edge
  EXPECT_EQ(testing_support::ReadBytes(dir.path() / "BAKUP.ZTX").size(), 7u + 23400u);
}

TEST_F(BackupOnCloseTest, FromTheTextScreenCutsTheSavedWholeScreen) {
  // Text-screen excursions keep the working screen as a whole-screen image.
  m.GetBlock(0, 0, 319, 199, s->PictureBuffer);
  m.SetGraphicsMode(ScreenMode::Text);
  core::BackupOnClose(m, *s);
  bi::Size size;
  EXPECT_EQ(BackupPixel(0, 0, size), 4);
  EXPECT_EQ(size.width, 81);
  EXPECT_EQ(BackupPixel(78, 150, size), 9);
  EXPECT_EQ(BackupPixel(79, 5, size), 0);  // the gap
}

TEST_F(BackupOnCloseTest, AFailedSaveDoesNotOpenTheChoiceScreen) {
  std::filesystem::create_directory(dir.path() / "BAKUP.ZUV");  // cannot be replaced
  core::BackupOnClose(m, *s);
  EXPECT_EQ(m.shownPage(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "BAKUP.ZTX"));
}

}  // namespace
