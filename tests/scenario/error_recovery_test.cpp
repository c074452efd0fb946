// Failures and what the user can do about them, reached through the picture
// manager: the choice screen with its three ways on, the backups and loading
// them back, and the notice for a picture that can not be read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/block_image.h"
#include "platform/machine.h"
#include "platform/memory_image_file.h"
#include "support/picture_scenario.h"

namespace {

namespace fs = std::filesystem;
namespace bi = platform::block_image;
using platform::GraphicsPage;
using namespace testing_support;

uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

std::string Encode(const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> file = platform::memory_image_file::Encode(payload);
  return {file.begin(), file.end()};
}

// A picture to lose: colour 3 from the cursor's start, then a black and a blue
// stroke.
Painter PaintedPicture() {
  Painter p;
  p.NextColour(3).Move(1, 0, 5).NextColour(13).Move(0, 1, 8).NextColour().Move(-1, 0, 12);
  return p;
}

// A save into a folder that does not exist fails with context 0.
const std::string kFailingSave = "p{Enter}NODIR\\PIC{Enter}";

const char* const kChoiceLines[] = {
    "An undetectable Error haz occurd.",
    "What course uv acshun shud I take.",
    "  a) Exit tha program.",
    "  b) Attempt to ignore this error.",
    "  c) Attemp to save fiylz and exit tha program.",
    " Press a, b, or c",
};

TEST(ErrorRecovery, FailedSaveShowsTheChoiceScreenOnPage3) {
  // Enter, Esc, digits and other letters are no answer: the screen stays up.
  for (const char* more : {"", "{Enter}{Esc}5x{Up}"}) {
    SCOPED_TRACE(more);
    TempDir dir;
    Painter p = PaintedPicture();
    auto run = RunIn(dir.path(), p.keys() + kFailingSave + more);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_EQ(run.machine->shownPage(), 3);
    EXPECT_EQ(run.machine->drawnPage(), 3);
    const GraphicsPage& page = run.machine->graphicsPage(3);
    // The last line is 47 characters: the grid wraps it onto row 6.
    EXPECT_EQ(RowText(page, 1).substr(0, 33), kChoiceLines[0]);
    EXPECT_EQ(RowText(page, 2).substr(0, 34), kChoiceLines[1]);
    EXPECT_EQ(RowText(page, 3).substr(0, 22), kChoiceLines[2]);
    EXPECT_EQ(RowText(page, 4).substr(0, 34), kChoiceLines[3]);
    EXPECT_EQ(RowText(page, 5) + RowText(page, 6).substr(0, 7), kChoiceLines[4]);
    EXPECT_EQ(RowText(page, 7).substr(0, 17), kChoiceLines[5]);
    EXPECT_TRUE(FileNames(dir.path()).empty());
    EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), p.picture()), 0);
  }
}

// b goes on with the save's remaining steps on page 0, with the help row and the
// title written again and the Canvas put back from UndoImage; the program goes on.
TEST(ErrorRecovery, ChoiceBIgnoresTheFailure) {
  for (const char* answer : {"b", "B"}) {
    SCOPED_TRACE(answer);
    TempDir dir;
    Painter p = PaintedPicture();
    // The script runs out in the save's one-second pause after the failure.
    auto paused = RunIn(dir.path(), p.keys() + kFailingSave + answer);
    ASSERT_TRUE(paused.scriptUsedUp) << paused.endMessage << paused.screenText;
    EXPECT_EQ(paused.machine->shownPage(), 0);
    EXPECT_EQ(paused.machine->drawnPage(), 0);
    const GraphicsPage& page = paused.machine->graphicsPage(0);
    EXPECT_EQ(RowText(page, 22).substr(0, 21), "Saving NODIR\\PIC.ZUV ");
    std::string help = RowText(page, 25);
    EXPECT_EQ(help.substr(0, 19), "Press H fer Help   ");
    EXPECT_EQ(help.substr(19, 3), "12:");
    EXPECT_EQ(ColoursOfCells(page, 25, 1, 27), (std::set<int>{0, 12}));
    EXPECT_EQ(RowText(page, 1).substr(0, 32), "       Tha Kolix ZUVENator v2.10");
    EXPECT_EQ(Differences(CanvasOf(page), p.picture()), 0);
    ExpectFrameAndStripIntact(page);

    auto goesOn =
        RunIn(dir.path(), p.keys() + kFailingSave + answer + "{wait 2}p{Enter}PIC{Enter}");
    ASSERT_TRUE(goesOn.scriptUsedUp) << goesOn.endMessage << goesOn.screenText;
    EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"PIC.ZUV"});
    EXPECT_EQ(fs::file_size(dir.path() / "PIC.ZUV"), 8000u);
  }
}

TEST(ErrorRecovery, ChoiceAEndsTheProgram) {
  for (const char* answer : {"a", "A"}) {
    SCOPED_TRACE(answer);
    TempDir dir;
    auto run = RunIn(dir.path(), PaintedPicture().keys() + kFailingSave + answer + "qy");
    EXPECT_FALSE(run.scriptUsedUp);
    EXPECT_EQ(run.machine->mode(), platform::ScreenMode::Text);
    EXPECT_TRUE(FileNames(dir.path()).empty());
  }
}

// c writes BAKUP.ZUV (8,035 payload bytes: the Canvas and the two columns right of
// it as an 81 x 151 block image, then whatever the buffer held) and BAKUP.ZTX (the
// text layer's rows 1..75, empty here), then ends the program.
TEST(ErrorRecovery, ChoiceCSavesTheBackupsAndEnds) {
  for (const char* answer : {"c", "C"}) {
    SCOPED_TRACE(answer);
    TempDir dir;
    Painter p = PaintedPicture();
    auto run = RunIn(dir.path(), p.keys() + kFailingSave + answer + "qy");
    EXPECT_FALSE(run.scriptUsedUp);
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"BAKUP.ZTX", "BAKUP.ZUV"}));

    std::string zuv = ReadByteString(dir.path() / "BAKUP.ZUV");
    ASSERT_EQ(zuv.size(), 8042u);
    EXPECT_EQ(static_cast<uint8_t>(zuv[0]), 0xFD);
    EXPECT_EQ(Word(zuv, 5), 8035);
    EXPECT_EQ(Word(zuv, 7), 81);
    EXPECT_EQ(Word(zuv, 9), 151);
    std::span<const uint8_t> payload(reinterpret_cast<const uint8_t*>(zuv.data()) + 7, 8035);
    bi::Size size{81, 151};
    int wrong = 0;
    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < 81; ++x) {
        int want = x < kCanvasW ? p.picture()[y * kCanvasW + x] : x == 79 ? 0 : 12;
        wrong += bi::PixelAt(payload, 0, size, x, y) != want;
      }
    }
    EXPECT_EQ(wrong, 0);

    std::string ztx = ReadByteString(dir.path() / "BAKUP.ZTX");
    ASSERT_EQ(ztx.size(), 23407u);
    EXPECT_EQ(static_cast<uint8_t>(ztx[0]), 0xFD);
    EXPECT_EQ(Word(ztx, 5), 23400);
    EXPECT_EQ(ztx.substr(7), std::string(23400, '\0'));
  }
}

// A backup's picture is two pixels wider than the Canvas: loaded through P, its
// extra columns must not paint over the gap and the frame. Here they are made
// blue, so a load that did not keep the strip would show them.
TEST(ErrorRecovery, BackupLoadsBackWithTheFrameIntact) {
  TempDir dir;
  Painter p = PaintedPicture();
  RunIn(dir.path(), p.keys() + kFailingSave + "c");
  std::string zuv = ReadByteString(dir.path() / "BAKUP.ZUV");
  ASSERT_EQ(zuv.size(), 8042u);
  std::span<uint8_t> payload(reinterpret_cast<uint8_t*>(zuv.data()) + 7, 8035);
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 79; x <= 80; ++x) bi::SetPixelAt(payload, 0, bi::Size{81, 151}, x, y, 9);
  }
  WriteBytes(dir.path() / "BAKUP.ZUV", zuv);

  // A fresh run starts with the cursor black at (40, 75), where the backup holds 3.
  auto run = RunIn(dir.path(), "p2{Enter}bakup{Enter}");
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
  const GraphicsPage& page = run.machine->graphicsPage(0);
  Picture want = p.picture();
  want[75 * kCanvasW + 40] = 15;  // the cursor in the white phase of its blink
  EXPECT_EQ(Differences(CanvasOf(page), want), 0);
  ExpectFrameAndStripIntact(page);
  EXPECT_EQ(run.state->settings.cursorColor, 3);
}

// A payload of `bytes` bytes (filled with 0x0F) whose image header declares w x h.
std::vector<uint8_t> ImageHeader(int width, int height, size_t bytes) {
  std::vector<uint8_t> payload(bytes, 0x0F);
  payload[0] = static_cast<uint8_t>(width & 0xFF);
  payload[1] = static_cast<uint8_t>(width >> 8);
  payload[2] = static_cast<uint8_t>(height & 0xFF);
  payload[3] = static_cast<uint8_t>(height >> 8);
  return payload;
}

// Files the loader refuses: the notice names the file, waits for a key and the
// picture stays as it was.
TEST(ErrorRecovery, UnreadablePictureShowsTheNoticeAndKeepsThePicture) {
  std::vector<uint8_t> full(7993, 0);
  std::string valid = Encode(full);
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nothing: no file at all
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", std::string()},
      {"header only", valid.substr(0, 7)},
      {"cut short", valid.substr(0, 1000)},
      {"foreign signature", "X" + valid.substr(1)},
      {"payload larger than PictureBuffer",
       Encode(std::vector<uint8_t>(platform::memory_image_file::kMaxPayload, 0x55))},
      // Payloads shorter than the image their first four bytes declare would be
      // drawn from whatever PictureBuffer held last.
      {"empty payload", Encode({})},
      {"payload shorter than its 79 x 151 image", Encode({79, 0, 151, 0, 1, 2, 3, 4, 5, 6})},
      {"image larger than PictureBuffer in a short payload", Encode(ImageHeader(1000, 1000, 7993))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.bytes) WriteBytes(dir.path() / "BAD.ZUV", *c.bytes);
    Painter p = PaintedPicture();
    const std::string load = "p2{Enter}bad{Enter}";

    auto notice = RunIn(dir.path(), p.keys() + load);
    ASSERT_TRUE(notice.scriptUsedUp) << notice.endMessage << notice.screenText;
    const GraphicsPage& shown = notice.machine->graphicsPage(0);
    EXPECT_EQ(notice.machine->shownPage(), 0);
    EXPECT_EQ(RowText(shown, 22).substr(0, 23), "File Not Found:bad.ZUV ");
    EXPECT_EQ(RowText(shown, 23).substr(0, 24), "Press A key to continue ");
    EXPECT_EQ(ColoursOfCells(shown, 22, 1, 22), (std::set<int>{0, 15}));

    auto after = RunIn(dir.path(), p.keys() + load + "x");
    ASSERT_TRUE(after.scriptUsedUp) << after.endMessage << after.screenText;
    const GraphicsPage& page = after.machine->graphicsPage(0);
    EXPECT_EQ(RowText(page, 22), std::string(40, ' '));
    EXPECT_EQ(RowText(page, 23), std::string(40, ' '));
    EXPECT_EQ(Differences(CanvasOf(page), p.Shown()), 0);
    ExpectFrameAndStripIntact(page);
    EXPECT_EQ(after.state->settings.cursorColor, p.picture()[p.y() * kCanvasW + p.x()]);
    EXPECT_EQ(after.state->session.errorContext, core::context::kOrdinary);
  }
}

// A file the loader takes whose image can not be drawn at (120, 10) fails in the
// drawing, with context 0; b then keeps the picture.
TEST(ErrorRecovery, UndrawablePictureReachesTheChoiceScreen) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {
      {"wider than the screen leaves room", 250, 151},
      {"taller than the screen leaves room", 79, 191},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<uint8_t> payload = ImageHeader(c.width, c.height, bi::ByteSize(c.width, c.height));
    WriteBytes(dir.path() / "ODD.ZUV", Encode(payload));
    Painter p = PaintedPicture();
    const std::string load = "p2{Enter}odd{Enter}";

    auto choice = RunIn(dir.path(), p.keys() + load);
    ASSERT_TRUE(choice.scriptUsedUp) << choice.endMessage << choice.screenText;
    EXPECT_EQ(choice.machine->shownPage(), 3);
    EXPECT_EQ(RowText(choice.machine->graphicsPage(3), 1).substr(0, 33), kChoiceLines[0]);

    auto ignored = RunIn(dir.path(), p.keys() + load + "b");
    ASSERT_TRUE(ignored.scriptUsedUp) << ignored.endMessage << ignored.screenText;
    const GraphicsPage& page = ignored.machine->graphicsPage(0);
    EXPECT_EQ(ignored.machine->shownPage(), 0);
    EXPECT_EQ(Differences(CanvasOf(page), p.Shown()), 0);
    ExpectFrameAndStripIntact(page);
  }
}

}  // namespace
