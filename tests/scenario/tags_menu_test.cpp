// The tags menu (key M) through the keys: the AutoTag and the built-in tag switched
// off and on, forced tag colours, and an AutoTag typed in the editor, each seen in
// the conversion that follows; and AutoTag files of any shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/block_image.h"
#include "platform/machine.h"
#include "support/conversion_fixture.h"
#include "support/editor_scenario.h"
#include "support/picture_scenario.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

const std::string kEsc = "\x1b";
const std::string kConvert = "p4{Enter}ART{Enter}{Enter}{Enter}";
constexpr size_t kPictureLines = 76;
// A little picture, so that the screen put back after the editor is not blank.
const std::string kPaint = "+++{Right}{Right}{Right}++{Down}{Down}{Down}{Down}";

std::vector<std::string> Lines(const std::string& bytes) {
  return Conversion::Lines(bytes);
}

// The lines after the picture's 76.
std::vector<std::string> TagLines(const fs::path& dir) {
  const std::vector<std::string> lines = Lines(ReadByteString(dir / "ART.ANS"));
  EXPECT_GE(lines.size(), kPictureLines);
  if (lines.size() < kPictureLines) return {};
  return {lines.begin() + kPictureLines, lines.end()};
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Every line of the file ends with 13, 10, and neither byte comes alone.
bool OnlyWholeLineEnds(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

// A built-in tag line in any of its random colours.
bool IsBuiltInTag(const std::string& line) {
  for (const char* colours : {"30;41", "1;32;42", "1;36;46", "1;37;41", "1;46;44"}) {
    const std::string start = kEsc + "[" + colours + "m";
    if (line.starts_with(start) && line.size() == start.size() - 1 + 78 + 4 &&
        line.ends_with(kEsc + "[0m")) {
      return true;
    }
  }
  return false;
}

const std::string kTagFile = "TAG1\r\nTAG2\r\n";

// Each case converts with an AutoTag file of two lines on disk.
TEST(TagsMenu, SwitchingTheTagsOffAndOn) {
  constexpr core::AutoTagState kOn = core::AutoTagState::On, kOff = core::AutoTagState::Off;
  struct Case {
    const char* keys;
    core::AutoTagState autoTagState;
    bool builtInTagOn;
    std::vector<std::string> tags;  // after the picture; "*" is a built-in tag
  };
  const Case cases[] = {
      {"", kOn, true, {"TAG1", "TAG2", "*"}},
      {"m1{Enter}y", kOff, true, {"*"}},
      {"m1{Enter}Y", kOff, true, {"*"}},
      {"m1{Enter}n", kOn, true, {"TAG1", "TAG2", "*"}},
      {"m1{Enter}ym1{Enter}{Enter}", kOn, true, {"TAG1", "TAG2", "*"}},
      {"m1{Enter}y{Esc}m{Esc}", kOff, true, {"*"}},
      {"m2{Enter}y", kOn, false, {"TAG1", "TAG2"}},
      {"m2{Enter}ym1{Enter}y", kOff, false, {}},
      {"m2{Enter}n", kOn, true, {"TAG1", "TAG2", "*"}},
      {"m2{Enter}ym2{Enter}x", kOn, true, {"TAG1", "TAG2", "*"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    WriteBytes(dir.path() / "AutoTag.ANS", kTagFile);
    auto run = RunIn(dir.path(), c.keys + kConvert);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_EQ(run.state->document.autoTagState, c.autoTagState);
    EXPECT_EQ(run.state->document.builtInTagOn, c.builtInTagOn);
    const std::vector<std::string> tags = TagLines(dir.path());
    ASSERT_EQ(tags.size(), c.tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
      if (c.tags[i] == "*") {
        EXPECT_TRUE(IsBuiltInTag(tags[i])) << tags[i];
      } else {
        EXPECT_EQ(tags[i], c.tags[i]);
      }
    }
  }
  // With both off the file ends with the last picture line.
  TempDir dir;
  WriteBytes(dir.path() / "AutoTag.ANS", kTagFile);
  auto run = RunIn(dir.path(), "m1{Enter}ym2{Enter}y" + kConvert);
  const std::string file = ReadByteString(dir.path() / "ART.ANS");
  EXPECT_TRUE(file.ends_with(kEsc + "[1;40;37m" + std::string(77, '\xDF') + kEsc + "[0m\r\n"));
}

TEST(TagsMenu, QuestionsStayUpUnlessAnsweredYes) {
  struct Case {
    const char* keys;
    std::string row24;
  };
  const std::string blank = FullRow("");
  const std::string autoTag = "Disable Yer AutoTag?(Y/N)";
  const std::string builtIn = "Disable Tha ZUVENator 2.10 Tag?(Y/N)";
  const Case cases[] = {
      {"m1{Enter}", FullRow(autoTag)}, {"m1{Enter}y", blank}, {"m1{Enter}n", FullRow(autoTag)},
      {"m2{Enter}", FullRow(builtIn)}, {"m2{Enter}y", blank}, {"m2{Enter}q", FullRow(builtIn)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    auto run = RunIn(dir.path(), c.keys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
    EXPECT_EQ(RowText(run.machine->graphicsPage(0), 24), c.row24);
  }
}

// The questions take no colour of their own: they stand in the clock's light red,
// which the menu's wait leaves in effect, whatever colour was used before it.
TEST(TagsMenu, QuestionsStandInTheClocksColour) {
  const std::string autoTag = "Disable Yer AutoTag?(Y/N)";
  const std::string builtIn = "Disable Tha ZUVENator 2.10 Tag?(Y/N)";
  const std::pair<const char*, std::string> cases[] = {
      {"m1{Enter}", autoTag},
      {"m{Down}{Down}{Up}{Enter}", builtIn},
      // Force Tag Colorz leaves the text colour at 15.
      {"m3{Enter}{Enter}{Enter}m1{Enter}", autoTag},
  };
  for (const auto& [keys, question] : cases) {
    SCOPED_TRACE(keys);
    TempDir dir;
    auto run = RunIn(dir.path(), keys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
    const platform::GraphicsPage& page = run.machine->graphicsPage(0);
    EXPECT_EQ(RowText(page, 24), FullRow(question));
    EXPECT_EQ(ColoursOfCells(page, 24, 1, static_cast<int>(question.size())),
              (std::set<int>{0, 12}));
  }
}

TEST(TagsMenu, ForcedColoursColourEveryLaterBuiltInTag) {
  struct Case {
    const char* keys;
    float text, back;
    std::string sequence;
  };
  const Case cases[] = {
      {"m3{Enter}14{Enter}1{Enter}", 14, 1, kEsc + "[1;33;44m"},
      {"m3{Enter}2{Enter}0{Enter}", 2, 0, kEsc + "[32;40m"},
      {"m3{Enter}{Enter}{Enter}", 0, 4, kEsc + "[30;41m"},
      {"m3{Enter}99{Enter}99{Enter}", 15, 7, kEsc + "[1;37;47m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    // Two conversions: the colours stay forced.
    auto run = RunIn(dir.path(), c.keys + kConvert + kConvert);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
    EXPECT_EQ(run.state->document.tagTextColor, c.text);
    EXPECT_EQ(run.state->document.tagBackColor, c.back);
    const std::vector<std::string> tags = TagLines(dir.path());
    ASSERT_EQ(tags.size(), 1u);
    const std::string& tag = tags[0];
    ASSERT_TRUE(tag.starts_with(c.sequence)) << tag;
    // The tag line proper: its "m" completes the sequence, 78 bytes in all.
    EXPECT_EQ(tag.size(), c.sequence.size() - 1 + 78 + 4);
    EXPECT_TRUE(tag.ends_with(kEsc + "[0m"));
    // The colour chart is gone from the pop-up area.
    EXPECT_EQ(ColoursOfCells(run.machine->graphicsPage(0), 3, 1, 10), std::set<int>{0});
  }
}

TEST(TagsMenu, EscInTheMenuChangesNothing) {
  TempDir dir;
  auto run = RunIn(dir.path(), "m{Esc}");
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->document.autoTagState, core::AutoTagState::On);
  EXPECT_EQ(run.state->document.builtInTagOn, true);
  EXPECT_EQ(run.state->document.tagTextColor, 100);
  EXPECT_EQ(run.state->document.tagBackColor, 100);
  EXPECT_EQ(run.state->session.textRowLimit, 0);
  EXPECT_TRUE(FileNames(dir.path()).empty());
}

// Page 0 above the clock row (which shows the time), and the PatternPage.
void ExpectSameScreens(const frontend::headless::Run& run, const frontend::headless::Run& ref) {
  EXPECT_TRUE(AboveClockRow(run.machine->graphicsPage(0)) ==
              AboveClockRow(ref.machine->graphicsPage(0)))
      << "page 0";
  EXPECT_TRUE(run.machine->graphicsPage(7) == ref.machine->graphicsPage(7)) << "the PatternPage";
  EXPECT_TRUE(run.state->session.FoolFrames == ref.state->session.FoolFrames);
  EXPECT_EQ(run.machine->mode(), platform::ScreenMode::Graphics);
  EXPECT_EQ(run.machine->shownPage(), 0);
}

TEST(TagsMenu, MakeAnAutoTagLeftWithEscWritesNothing) {
  TempDir refDir;
  // The dancing figure is on, so its frames are in use too; "d" again stops it
  // before the screens are compared.
  auto ref = RunIn(refDir.path(), "d" + kPaint + "d");
  for (const char* keys :
       {"m4{Enter}{Enter}abc{Esc}y", "m4{Enter}{Enter}{Alt-H}x{F6}xx{Esc}{Esc}{Esc}Y"}) {
    SCOPED_TRACE(keys);
    TempDir dir;
    auto run = RunIn(dir.path(), "d" + kPaint + keys + "d");
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    EXPECT_FALSE(fs::exists(dir.path() / "AutoTag.ANS"));
    EXPECT_EQ(run.state->session.textRowLimit, 3);
    ExpectSameScreens(run, ref);
  }
}

TEST(TagsMenu, MakeAnAutoTagWritesItAndEveryLaterConversionAppendsIt) {
  TempDir refDir;
  auto ref = RunIn(refDir.path(), kPaint);
  TempDir dir;
  WriteBytes(dir.path() / "autotag.ans", "an older tag\r\n");
  auto run = RunIn(dir.path(), kPaint + "m4{Enter}2{Enter}{F2}14{Enter}{F3}1{Enter}Tag{F8}y");
  ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
  ExpectSameScreens(run, ref);
  EXPECT_EQ(run.state->session.textRowLimit, 2);
  EXPECT_EQ(run.state->session.textColLimit, 78);

  const std::string line1 =
      kEsc + "[1;44;33mTag" + kEsc + "[1;40;37m" + std::string(75, ' ') + kEsc + "[0m";
  const std::string line2 = kEsc + "[1;40;37m" + std::string(78, ' ') + kEsc + "[0m";
  EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"autotag.ans"})
      << "the file of that name in another case is replaced";
  EXPECT_EQ(ReadByteString(dir.path() / "autotag.ans"), line1 + "\r\n" + line2 + "\r\n");

  // A later run in the same folder appends it to its conversion, until it is
  // switched off.
  auto later = RunIn(dir.path(), kConvert);
  ASSERT_TRUE(later.scriptUsedUp) << later.endMessage;
  std::vector<std::string> tags = TagLines(dir.path());
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[0], line1);
  EXPECT_EQ(tags[1], line2);
  auto off = RunIn(dir.path(), "m1{Enter}y" + kConvert);
  ASSERT_EQ(TagLines(dir.path()).size(), 1u);
}

// "AutoTag.ANS" cannot be written (a folder of that name): the error choice screen
// comes up over the editor's text screen.
TEST(TagsMenu, AFailedAutoTagWriteLosesNoPicture) {
  Painter p;
  p.NextColour(3).Move(1, 0, 3).NextColour(2).Move(0, 1, 4);

  // c: the backups hold the picture, though the graphics pages are blank meanwhile.
  TempDir saved;
  fs::create_directory(saved.path() / "AutoTag.ANS");
  auto run = RunIn(saved.path(), p.keys() + "m4{Enter}{Enter}Hi{F8}yc");
  EXPECT_FALSE(run.scriptUsedUp);
  EXPECT_TRUE(run.endMessage.empty()) << run.endMessage;
  const std::string zuv = ReadByteString(saved.path() / "BAKUP.ZUV");
  ASSERT_EQ(zuv.size(), 7u + 8035u);
  std::span<const uint8_t> payload(reinterpret_cast<const uint8_t*>(zuv.data()) + 7, 8035);
  const auto size = platform::block_image::ReadSize(payload, 0);
  ASSERT_TRUE(size);
  Picture backup{};
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) {
      backup[y * kCanvasW + x] = platform::block_image::PixelAt(payload, 0, *size, x, y);
    }
  }
  EXPECT_EQ(Differences(backup, p.picture()), 0);
  EXPECT_TRUE(fs::exists(saved.path() / "BAKUP.ZTX"));

  // b: the program goes on with the screens put back.
  TempDir refDir;
  auto ref = RunIn(refDir.path(), p.keys());
  TempDir ignored;
  fs::create_directory(ignored.path() / "AutoTag.ANS");
  auto goesOn = RunIn(ignored.path(), p.keys() + "m4{Enter}{Enter}Hi{F8}yb");
  ASSERT_TRUE(goesOn.scriptUsedUp) << goesOn.endMessage << goesOn.screenText;
  ExpectSameScreens(goesOn, ref);
}

TEST(TagsMenu, TheAutoTagHeightIsOneToFiveRows) {
  for (const auto& [typed, rows] : {std::pair{"9", 5u}, std::pair{"0", 1u}, std::pair{"", 3u}}) {
    SCOPED_TRACE(typed);
    TempDir dir;
    auto run = RunIn(dir.path(), std::string("m4{Enter}") + typed + "{Enter}{F8}y");
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage;
    EXPECT_EQ(Lines(ReadByteString(dir.path() / "AutoTag.ANS")).size(), rows);
  }
}

TEST(TagsMenu, TheEditorInAutoTagModeHasNoRecall) {
  const std::string line2 = "F2 - Change Text Color";
  auto row = [](const frontend::headless::Run& run, int page, int r) {
    return TextScreenRow(*run.machine, r, page);
  };
  TempDir dir;
  auto menu = RunIn(dir.path(), "m4{Enter}{Enter}a{F7}");
  ASSERT_TRUE(menu.scriptUsedUp);
  EXPECT_EQ(row(menu, 0, 2), line2 + std::string(58, ' ')) << "the menu's second line";
  EXPECT_EQ(row(menu, 0, 24), std::string(80, ' ')) << "F7 asks nothing";
  EXPECT_EQ(row(menu, 0, 8).substr(0, 3),
            "\xDB"
            "a ")
      << "nor recalls anything";

  auto help = RunIn(dir.path(), "m4{Enter}{Enter}{Alt-H}");
  ASSERT_TRUE(help.scriptUsedUp);
  EXPECT_EQ(row(help, 3, 2), line2 + std::string(58, ' ')) << "the help's second line";
  EXPECT_EQ(row(help, 3, 1).substr(0, 66),
            "F1 - Uze Current Ascii Char       F6 - List ASCii Character codes ");
}

// Whatever "AutoTag.ANS" holds, a conversion copies at most its first six lines,
// each ended with 13, 10 and cut at 4,096 bytes, and ends with the built-in tag.
TEST(TagsMenu, AnyAutoTagFileIsReadSafely) {
  std::string random;
  uint32_t x = 12345;
  for (int i = 0; i < 5000; ++i) {
    x = x * 1103515245 + 12345;
    random += static_cast<char>(x >> 24);
  }
  std::string manyLines;
  for (int i = 1; i <= 20; ++i) manyLines += "L" + std::to_string(i) + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> copied;  // empty with `anyLines`: not checked line by line
    bool anyLines = false;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"one line without its end", "ONLY", {"ONLY"}},
      {"cut inside a sequence", "A\r\n" + kEsc + "[1;4", {"A", kEsc + "[1;4"}},
      {"twenty lines", manyLines, {"L1", "L2", "L3", "L4", "L5", "L6"}},
      {"empty lines", "\r\r\r\r\r\r\r\r", {"", "", "", "", "", ""}},
      {"a lone line feed ends a line", "A\nB\r\n", {"A", "B"}},
      // Line feeds alone are line ends too, so the six-line limit holds.
      {"twenty lines ended by line feeds",
       Replaced(manyLines, "\r\n", "\n"),
       {"L1", "L2", "L3", "L4", "L5", "L6"}},
      // Cut at 4,096 bytes; the rest of the line, cut sequence and all, is left out.
      {"a line of 20,000 bytes",
       std::string(20000, '\xDB') + "\r\nNEXT\r\n",
       {std::string(4096, '\xDB'), "NEXT"}},
      // Only the file's first 64 KB are read: what follows is never seen.
      {"a line of 200,000 bytes",
       std::string(200000, '\xDB') + "\r\nNEXT\r\n",
       {std::string(4096, '\xDB')}},
      {"a long line cut inside a sequence",
       std::string(4094, 'x') + kEsc + "[1;44m" + "y\nNEXT",
       {std::string(4094, 'x') + kEsc + "[", "NEXT"}},
      {"zero bytes", std::string("\0\0\r\n\0", 5), {std::string("\0\0", 2), std::string("\0", 1)}},
      {"random bytes", random, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir.path() / "AutoTag.ANS", c.bytes);
    auto run = RunIn(dir.path(), kConvert);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    const std::string file = ReadByteString(dir.path() / "ART.ANS");
    ASSERT_TRUE(file.ends_with(kEsc + "[0m\r\n"));
    EXPECT_TRUE(OnlyWholeLineEnds(file));
    if (c.anyLines) continue;
    const std::vector<std::string> tags = TagLines(dir.path());
    ASSERT_EQ(tags.size(), c.copied.size() + 1);
    for (size_t i = 0; i < c.copied.size(); ++i) EXPECT_EQ(tags[i], c.copied[i]) << i;
    EXPECT_TRUE(IsBuiltInTag(tags.back()));
  }
}

}  // namespace
