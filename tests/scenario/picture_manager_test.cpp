// The picture manager (key P) driven through the keys: save and load round trips,
// the menus, cancelling at the file name, the listing and a whole conversion
// compared byte for byte with a file built here from the writing rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/block_image.h"
#include "platform/machine.h"
#include "support/picture_scenario.h"

namespace {

namespace fs = std::filesystem;
namespace bi = platform::block_image;
using platform::GraphicsPage;
using namespace testing_support;

Picture ImageOf(const std::string& zuv) {
  std::span<const uint8_t> payload(reinterpret_cast<const uint8_t*>(zuv.data()) + 7,
                                   zuv.size() - 7);
  auto size = bi::ReadSize(payload, 0);
  Picture p{};
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) p[y * kCanvasW + x] = bi::PixelAt(payload, 0, *size, x, y);
  }
  return p;
}

// ---- tests ---------------------------------------------------------------------------

TEST(PictureManager, SaveThenLoadPutsTheSavedPictureBack) {
  TempDir dir;
  Painter p;
  p.Move(1, 0, 10).NextColour(4).Move(0, 1, 6).NextColour(5).Move(-1, 0, 3);
  const Picture saved = p.picture();
  p.Type("p{Enter}PIC{Enter}");
  // Change the picture after the save, ending on a pixel the saved picture has in
  // another colour; then load it back by its name in lower case.
  p.NextColour(3).Move(0, -1, 4).Move(1, 0, 6);
  p.Load("p2{Enter}pic{Enter}", saved);
  const int loadedColour = saved[p.y() * kCanvasW + p.x()];
  ASSERT_NE(loadedColour, 12) << "the test needs a cursor colour the load has to change";

  auto run = RunIn(dir.path(), p.keys());
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
  const GraphicsPage& page = run.machine->graphicsPage(0);
  EXPECT_EQ(run.machine->shownPage(), 0);
  EXPECT_EQ(Differences(CanvasOf(page), p.Shown()), 0);
  ExpectFrameAndStripIntact(page);
  EXPECT_EQ(run.state->settings.cursorColor, loadedColour);
  EXPECT_EQ(ColoursOfCells(page, 17, 28, 39), (std::set<int>{0, loadedColour}))
      << "Curser Color in the colour taken from the picture";

  std::string file = ReadByteString(dir.path() / "PIC.ZUV");
  ASSERT_EQ(file.size(), 8000u) << "7 header bytes and 7993 payload bytes";
  EXPECT_EQ(static_cast<uint8_t>(file[0]), 0xFD);
  EXPECT_EQ(static_cast<uint8_t>(file[5]) | static_cast<uint8_t>(file[6]) << 8, 7993);
  // The payload starts with the Canvas as a 79 x 151 block image.
  EXPECT_EQ(std::string(file.substr(7, 4)), std::string("\x4F\x00\x97\x00", 4));
  EXPECT_EQ(Differences(ImageOf(file), saved), 0);
}

// A save writes the Canvas image and then the bytes PictureBuffer held after it:
// here the column slots a mirror of the whole Canvas left there. A command that
// kept such work in room of its own would change every later save.
TEST(PictureManager, ASaveCarriesWhatTheBufferHeldAfterTheCanvasImage) {
  constexpr size_t kHeader = 7, kCanvasImage = 6044, kPayload = 7993;
  auto tailAfter = [&](const std::string& before) {
    TempDir dir;
    auto run = RunIn(dir.path(), before + "p{Enter}PIC{Enter}");
    EXPECT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    const std::string file = ReadByteString(dir.path() / "PIC.ZUV");
    EXPECT_EQ(file.size(), kHeader + kPayload);
    return file.substr(kHeader + kCanvasImage);
  };
  const std::string plain = tailAfter("");
  const std::string mirrored =
      tailAfter("i{Enter}0{Enter}0{Enter}78{Enter}150{Enter}0{Enter}0{Enter}");
  EXPECT_NE(plain, mirrored) << "the mirror's column slots reach the tail";
}

// A save shows "Saving " and the name on row 22 for a second, then clears it; a
// key typed meanwhile ends the pause at once and is the main loop's next key.
TEST(PictureManager, SaveShowsItsMessageForASecondOrUntilAKey) {
  struct Case {
    const char* what;
    const char* after;  // keys after the file name
    bool messageUp;     // row 22 when the script has run out
    int cursorColour;
  };
  const Case cases[] = {
      {"during the pause", "", true, 0},
      {"just before its end", "{wait 0.9}", true, 0},
      {"just after its end", "{wait 1.1}", false, 0},
      {"a key ends it", "+", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto run = RunIn(dir.path(), std::string("p1{Enter}PIC{Enter}") + c.after);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_EQ(fs::file_size(dir.path() / "PIC.ZUV"), 8000u) << "saved before the pause";
    EXPECT_EQ(RowText(run.machine->graphicsPage(0), 22),
              FullRow(c.messageUp ? "Saving PIC.ZUV" : ""));
    EXPECT_EQ(run.state->settings.cursorColor, c.cursorColour);
  }
  // The key cut the pause short: the run is over well within its second.
  TempDir pausing, cut;
  auto whole = RunIn(pausing.path(), "p1{Enter}PIC{Enter}{wait 1.1}");
  auto early = RunIn(cut.path(), "p1{Enter}PIC{Enter}+");
  EXPECT_LT(early.machine->SecondsSinceMidnight() + 0.5f, whole.machine->SecondsSinceMidnight());
}

// Save names are forced to the .ZUV extension, a folder typed before "\" is used,
// and a file of that name in any case is replaced.
TEST(PictureManager, SaveNamesGetTheZuvExtension) {
  struct Case {
    const char* typed;
    const char* written;   // relative to the run's folder
    const char* existing;  // a file there before the run, or nullptr
  };
  const Case cases[] = {
      {"PIC", "PIC.ZUV", nullptr},
      {"LONGNAME12.ZUV", "LONGNAME.ZUV", nullptr},
      {"ART\\PIC.BAK", "ART/PIC.ZUV", nullptr},
      {"MY.DIR\\PIC", "MY.ZUV", nullptr},
      {"PIC", "pic.zuv", "pic.zuv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    fs::create_directories(dir.path() / "ART");
    if (c.existing) WriteBytes(dir.path() / c.existing, "an older picture");
    auto run = RunIn(dir.path(), std::string("p{Enter}") + c.typed + "{Enter}");
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_EQ(fs::file_size(dir.path() / c.written), 8000u);
    EXPECT_EQ(FileNames(dir.path()).size(), fs::path(c.written).has_parent_path() ? 1u : 2u)
        << "only the written file beside the folder ART";
  }
}

// The script runs out while the menu waits for a key, so it is still open. P, p
// and ! all open the Pikcher menu.
TEST(PictureManager, TheMenusShowTheirItems) {
  struct Case {
    const char* keys;
    std::vector<std::string> lines;  // the title on row 2, then the items from row 4
    int right, bottom;               // where the outer frame runs to
  };
  const Case cases[] = {
      // 4 items, 25 columns.
      {"!",
       {"Pikcher", "Save az an .ZUV File", "Load .ZUV File", "Directory Listing",
        "ZUVENate yer pikcher"},
       200,
       62},
      // 3 items, 22 columns.
      {"P3{Enter}",
       {"List Fiylz Menu", "List all .ZUV fiylz", "List all .ANS fiylz", "List all fiylz"},
       176,
       54},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto run = RunIn(dir.path(), c.keys);
    ASSERT_TRUE(run.scriptUsedUp);
    const GraphicsPage& page = run.machine->graphicsPage(0);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const int row = i == 0 ? 2 : 3 + static_cast<int>(i);
      EXPECT_EQ(RowText(page, row).substr(2, c.lines[i].size()), c.lines[i]) << "row " << row;
    }
    EXPECT_EQ(page[30 * 320 + c.right], 15);
    EXPECT_EQ(page[c.bottom * 320 + 100], 15);
    EXPECT_EQ(page[(c.bottom + 2) * 320 + 100], 0);
  }
}

// Esc in the menu, and "cancel" in any mix of capitals or an empty line at
// "FileName:" for each item that asks one: nothing is written, and the screen is
// page 0 with the help row, the title and the Canvas as before.
TEST(PictureManager, CancelWritesNothingAndRedrawsTheWorkingScreen) {
  struct Case {
    const char* name;
    const char* keys;
    bool redrawsHelpRow;
  };
  const Case cases[] = {
      {"Esc in the menu", "p{Esc}", false},
      {"save, cAnCeL", "p1{Enter}cAnCeL{Enter}", true},
      {"save, empty line", "p1{Enter}{Enter}", true},
      {"load, cancel", "p2{Enter}cancel{Enter}", true},
      {"load, empty line", "p2{Enter}{Enter}", true},
      {"convert, CANCEL", "p4{Enter}CANCEL{Enter}", true},
      {"convert, empty line", "p4{Enter}{Enter}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Painter p;
    // Painted partly under the menu box, which puts back what it covered.
    p.Move(0, -1, 40).NextColour(9).Move(-1, 0, 30).Type(c.keys);
    auto run = RunIn(dir.path(), p.keys());
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_TRUE(FileNames(dir.path()).empty());
    EXPECT_EQ(run.machine->shownPage(), 0);
    EXPECT_EQ(run.machine->drawnPage(), 0);
    const GraphicsPage& page = run.machine->graphicsPage(0);
    EXPECT_EQ(Differences(CanvasOf(page), p.Shown()), 0);
    ExpectFrameAndStripIntact(page);
    EXPECT_EQ(RowText(page, 1).substr(0, 32), "       Tha Kolix ZUVENator v2.10");
    EXPECT_EQ(ColoursOfCells(page, 1, 1, 32), (std::set<int>{0, 15}));
    std::string help = RowText(page, 25);
    if (c.redrawsHelpRow) {
      // "Press H fer Help   " and the 24-hour time of day, not the main loop's
      // form with the 12-hour clock.
      EXPECT_EQ(help.substr(0, 19), "Press H fer Help   ");
      EXPECT_EQ(help.substr(19, 3), "12:");
      EXPECT_EQ(help[22 + 2], ':');
      EXPECT_EQ(help.substr(27, 2), "  ");
      EXPECT_EQ(ColoursOfCells(page, 25, 1, 27), (std::set<int>{0, 12}));
    } else {
      EXPECT_EQ(help.substr(0, 29), "Press H fer Help             ");
    }
  }
}

TEST(PictureManager, ListingShowsTheChosenFilesOnPage2) {
  struct Case {
    const char* name;
    const char* keys;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  const Case cases[] = {
      {"*.ZUV", "1{Enter}", {"A.ZUV", "d.zuv"}, {"B.ANS", "C.TXT"}},
      {"*.ANS", "2{Enter}", {"B.ANS"}, {"A.ZUV", "C.TXT", "d.zuv"}},
      {"all files", "3{Enter}", {"A.ZUV", "B.ANS", "C.TXT", "d.zuv"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const char* name : {"A.ZUV", "B.ANS", "C.TXT", "d.zuv"})
      WriteBytes(dir.path() / name, "x");
    // The script runs out at "Press a key to continue".
    auto run = RunIn(dir.path(), std::string("p3{Enter}") + c.keys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_EQ(run.machine->shownPage(), 2);
    const GraphicsPage& page = run.machine->graphicsPage(2);
    std::string listed;
    int row = 1;
    for (; row <= 25 && RowText(page, row).find("Press a key to continue") != 0; ++row) {
      listed += RowText(page, row) + "\n";
    }
    ASSERT_LE(row, 25) << "no \"Press a key to continue\" line";
    for (const std::string& name : c.shown) EXPECT_NE(listed.find(name), std::string::npos) << name;
    for (const std::string& name : c.hidden)
      EXPECT_EQ(listed.find(name), std::string::npos) << name;
  }
}

TEST(PictureManager, ListingWithNothingToListAndLeavingIt) {
  TempDir dir;
  WriteBytes(dir.path() / "A.ZUV", "x");
  // No .ANS file: the listing's failure is ignored and the prompt follows.
  auto empty = RunIn(dir.path(), "p3{Enter}2{Enter}");
  ASSERT_TRUE(empty.scriptUsedUp) << empty.endMessage << empty.screenText;
  EXPECT_EQ(empty.machine->shownPage(), 2);
  EXPECT_EQ(RowText(empty.machine->graphicsPage(2), 1).substr(0, 23), "Press a key to continue");

  // A key ends the listing; Esc in the sub-menu ends the command. Both return to
  // page 0 with the context back at 0.
  for (const char* keys : {"p3{Enter}1{Enter}x", "p3{Enter}{Esc}"}) {
    SCOPED_TRACE(keys);
    Painter p;
    p.Move(1, 0, 8).Type(keys);
    auto run = RunIn(dir.path(), p.keys());
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_EQ(run.machine->shownPage(), 0);
    EXPECT_EQ(run.machine->drawnPage(), 0);
    EXPECT_EQ(run.state->session.errorContext, core::context::kOrdinary);
    EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), p.Shown()), 0);
  }
}

// ---- a whole conversion ---------------------------------------------------------------

const std::string kEsc = "\x1b";
const std::string kLineEnd = kEsc + "[0m\r\n";

std::string Cells(int n, char c) {
  return std::string(static_cast<size_t>(n), c);
}

// The built-in tag line in each of its random colour forms.
std::set<std::string> BuiltInTagLines() {
  const std::string text = " This ANSI Created with Tha Kolix ZUVENator<Verzion 2.10> ";
  const char* before[] = {
      "\xDC\xFE\xDF\xFE\xDC\xFE\xDF\xFE\xDC", "\xB3\xDD\xDB\xDE\xDB\xDE\xDB\xDB\xDE",
      "\xB0\x20\xB0\xB1\xB2\xB1\xDB\xB2\xDB", "\xDF\xDC\xDF\xDC\xDF\xDC\xDF\xDC\xB3",
      "\xF9\x20\xFE\x20\xFE\x20\xDB\x20\xDB"};
  const char* after[] = {
      "\xDC\xFE\xDF\xFE\xDC\xFE\xDF\xFE\xDC\xFE", "\xDB\xDD\xDB\xDB\xDD\xDB\xDD\xDB\xDE\xB3",
      "\xDB\xB2\xDB\xB2\xB1\xB0\xB1\xB0\x20\xB0", "\xB3\xDC\xDF\xDC\xDF\xDC\xDF\xDC\xDF\xDC",
      "\xDB\x20\xDB\x20\xFE\x20\xFE\x20\xF9\x20"};
  std::set<std::string> lines;
  for (const char* colours : {"30;41", "1;32;42", "1;36;46", "1;37;41", "1;46;44"}) {
    for (int w = 0; w < 5; ++w) {
      std::string line = "m" + std::string(before[w], 9) + text + std::string(after[w], 10);
      EXPECT_EQ(line.size(), 78u);
      lines.insert(kEsc + "[" + colours + line + kLineEnd);
    }
  }
  return lines;
}

// A white Canvas with one stripe at Canvas row 75 (the lower pixels of ANSI line
// 38): black at columns 40..49, blue at 50..55. Converted from top 0 with the
// whole height: 76 lines of 77 cells and the built-in tag line.
TEST(PictureManager, ConvertWritesTheBandByteForByte) {
  TempDir dir;
  Painter p;
  p.Move(1, 0, 10).NextColour().Move(1, 0, 5);
  p.Type("p4{Enter}ART{Enter}{Enter}{Enter}");
  auto run = RunIn(dir.path(), p.keys());
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;

  // Solid white cells are full blocks in bright white; white over black or blue
  // is an upper half block on that background.
  const std::string white = kEsc + "[1;37m" + Cells(77, '\xDB') + kLineEnd;
  const std::string stripe = kEsc + "[1;37m" + Cells(40, '\xDB') + kEsc + "[40;37m" +
                             Cells(10, '\xDF') + kEsc + "[44;37m" + Cells(6, '\xDF') + kEsc +
                             "[37m" + Cells(21, '\xDB') + kLineEnd;
  // The last line takes its lower pixels from the black row under the Canvas.
  const std::string last = kEsc + "[1;40;37m" + Cells(77, '\xDF') + kLineEnd;
  std::string picture;
  for (int line = 1; line <= 76; ++line) {
    picture += line == 38 ? stripe : line == 76 ? last : white;
  }

  std::string file = ReadByteString(dir.path() / "ART.ANS");
  ASSERT_GE(file.size(), picture.size());
  EXPECT_EQ(file.substr(0, picture.size()), picture);
  // No AutoTag in a fresh folder: the built-in tag line is all that follows.
  EXPECT_EQ(BuiltInTagLines().count(file.substr(picture.size())), 1u)
      << "tail: " << file.substr(picture.size());

  // The dialog's marks never reach the picture, and the Canvas is as it was.
  EXPECT_EQ(Differences(CanvasOf(run.machine->graphicsPage(0)), p.Shown()), 0);
  EXPECT_EQ(run.machine->shownPage(), 0);
}

}  // namespace
