// The ErrorHandler's notices for optional files and the AutoTag, and the contexts
// that simply go on.
#include "core/error_handler.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/picture_scenario.h"

namespace {

using testing_support::RowText;

// Keeps a copy of page 0 at every poll, so the notice can be read while it waits,
// and answers the first poll with a key.
class NoticeHost : public platform::Host {
 public:
  std::vector<platform::GraphicsPage> seen;
  void OnPoll(platform::Machine& m) override {
    seen.push_back(m.graphicsPage(0));
    if (m.PendingKeys() == 0 && !answered_) {
      m.PushKey("x");
      answered_ = true;
    }
  }
  void Present(const platform::Machine&) override {}

 private:
  bool answered_ = false;
};

class ErrorHandlerTest : public testing::Test {
 protected:
  testing_support::TempDir dir;
  NoticeHost host;
  platform::Machine m{host};
  std::unique_ptr<core::State> s = std::make_unique<core::State>();

  void SetUp() override {
    m.SetDirectory(dir.path());
    m.SetScreenMode(platform::ScreenMode::Graphics);
    m.FillBox(120, 10, 198, 160, 15);
    m.SetTextColor(7);
    s->session.fileName = "MISSING.ZTX";
  }

  void LoadMissing(core::HandlerVariant variant) {
    core::ArmErrorHandler(m, *s, variant);
    s->session.errorContext = core::context::kOptionalFile;
    std::array<uint8_t, 16> table{};
    m.LoadMemoryImage(s->session.fileName, table, 0);
    s->session.errorContext = core::context::kOrdinary;
  }
};

struct NoticeCase {
  core::HandlerVariant variant;
  int nameRow;
  int colourAfter;  // the picture variant prints in white, the text one keeps the colour
};

class FileNotFoundTest : public ErrorHandlerTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(FileNotFoundTest, ShowsTheNameWaitsForAKeyAndClears) {
  LoadMissing(GetParam().variant);
  ASSERT_FALSE(host.seen.empty());
  const platform::GraphicsPage& waiting = host.seen.front();
  EXPECT_EQ(RowText(waiting, GetParam().nameRow).substr(0, 27), "File Not Found:MISSING.ZTX ");
  EXPECT_EQ(RowText(waiting, 23).substr(0, 24), "Press A key to continue ");
  EXPECT_EQ(m.PendingKeys(), 0u);  // the key was taken
  EXPECT_EQ(RowText(m.graphicsPage(0), GetParam().nameRow), std::string(40, ' '));
  EXPECT_EQ(RowText(m.graphicsPage(0), 23), std::string(40, ' '));
  EXPECT_EQ(m.textForeground(), GetParam().colourAfter);
  // PictureBuffer now holds the screen's (120,10)-(200,160).
  EXPECT_EQ(s->session.PictureBuffer[0], 81);
  EXPECT_EQ(s->session.PictureBuffer[2], 151);
}

INSTANTIATE_TEST_SUITE_P(Variants, FileNotFoundTest,
                         testing::Values(NoticeCase{core::HandlerVariant::Picture, 22, 15},
                                         NoticeCase{core::HandlerVariant::TextLayer, 24, 7}));

TEST_F(ErrorHandlerTest, AutoTagAndIgnoredFailuresGoOn) {
  core::ArmErrorHandler(m, *s, core::HandlerVariant::TextLayer);
  s->session.errorContext = core::context::kAutoTag;
  EXPECT_EQ(m.OpenTextFile("autotag.ans"), 0);
  EXPECT_EQ(s->document.autoTagState, core::AutoTagState::Unreadable);
  // Ignore, and a value no context has.
  for (core::ErrorContext context : {core::context::kIgnore, static_cast<core::ErrorContext>(6)}) {
    s->session.errorContext = context;
    m.SetScreenPages(9, 9);
    EXPECT_EQ(m.shownPage(), 0);
  }
  EXPECT_TRUE(host.seen.empty());  // nothing asked the user
}

}  // namespace
