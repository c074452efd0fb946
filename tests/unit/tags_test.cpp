// The tag lines at the end of a conversion, and the AutoTag file made from the
// editor's screen.
#include "ansi/tags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "support/conversion_fixture.h"
#include "text/autotag_writer.h"

namespace {

namespace fs = std::filesystem;

const std::string kEsc = "\x1b";
// The machine and DrawsBeforeTags must start from the same seed; otherwise the colours and tag
// lines the tests work out by replaying the draws would not match the file.
constexpr float kSeed = 777.25f;
// One line of the picture Convert writes: white on black, 77 blanks, then a reset. The line end is
// not included, as Lines cuts the file at the line ends.
const std::string kBlackLine = "\x1b[40;37m" + std::string(77, ' ') + "\x1b[0m";

// Base for the tag tests. Each one converts the same black band, so the first six lines of the
// file are known and whatever follows them comes from the tags.
class TagsTest : public ::testing::Test, protected testing_support::Conversion {
 protected:
  void SetUp() override {
    m->SeedRandom(kSeed);
    ArmPictureHandler();
  }

  // A black band of 6 lines.
  std::string Convert() { return ConvertTo("OUT.ANS", 0, 10); }
  // The random draws of that conversion before the tags: 12 rows read, 6 lines
  // written, two ticks each.
  static platform::Random DrawsBeforeTags() {
    // Throws away 2 * 12 + 2 * 6 = 36 draws, so that the next draw from the returned generator is
    // the first one the tag code makes. A change in how often the conversion draws shifts this and
    // breaks the tests that predict the tag.
    platform::Random rng;
    rng.Seed(kSeed);
    for (int i = 0; i < 2 * 12 + 2 * 6; ++i) rng.Next();
    return rng;
  }
  // Turns a draw into a whole number from 0 to n - 1, given a draw from 0 up to but not including
  // 1: with n = 5, a draw of 0.73 gives floor(3.65) = 3.
  static int Draw(platform::Random& rng, int n) {
    return static_cast<int>(std::floor(static_cast<float>(n) * rng.Next()));
  }
};

// The size adds up as 1 for the m, 9 for the left end, 58 for the text and 10 for the right end,
// which is 78. The leading m closes the colour sequence that the caller has begun, so 77
// characters show on screen.
TEST(BuiltInTagLine, FiveLinesOf78BytesAroundTheText) {
  const std::string text = " This ANSI Created with Tha Kolix ZUVENator<Verzion 2.10> ";
  ASSERT_EQ(text.size(), 58u);
  const std::string first = ansi::BuiltInTagLine(1);
  EXPECT_EQ(first, "m\xDC\xFE\xDF\xFE\xDC\xFE\xDF\xFE\xDC" + text +
                       "\xDC\xFE\xDF\xFE\xDC\xFE\xDF\xFE\xDC\xFE");
  const std::string ends[5][2] = {
      {"\xDC\xFE\xDF\xFE\xDC\xFE\xDF\xFE\xDC", "\xDC\xFE\xDF\xFE\xDC\xFE\xDF\xFE\xDC\xFE"},
      {"\xB3\xDD\xDB\xDE\xDB\xDE\xDB\xDB\xDE", "\xDB\xDD\xDB\xDB\xDD\xDB\xDD\xDB\xDE\xB3"},
      {"\xB0 \xB0\xB1\xB2\xB1\xDB\xB2\xDB", "\xDB\xB2\xDB\xB2\xB1\xB0\xB1\xB0 \xB0"},
      {"\xDF\xDC\xDF\xDC\xDF\xDC\xDF\xDC\xB3", "\xB3\xDC\xDF\xDC\xDF\xDC\xDF\xDC\xDF\xDC"},
      {"\xF9 \xFE \xFE \xDB \xDB", "\xDB \xDB \xFE \xFE \xF9 "}};
  for (int n = 1; n <= 5; ++n) {
    const std::string line = ansi::BuiltInTagLine(n);
    EXPECT_EQ(line.size(), 78u) << n;
    EXPECT_EQ(line, "m" + ends[n - 1][0] + text + ends[n - 1][1]) << n;
  }
}

TEST_F(TagsTest, NoAutoTagFileGivesOnlyTheBuiltInTag) {
  const std::vector<std::string> lines = Lines(Convert());
  ASSERT_EQ(lines.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[i], kBlackLine);

  // The order of the two draws matters: the colour comes first, then the number of the line, and
  // both come from the one generator.
  platform::Random rng = DrawsBeforeTags();
  const char* colours[] = {"30;41", "1;32;42", "1;36;46", "1;37;41", "1;46;44"};
  const std::string colour = colours[Draw(rng, 5)];
  const std::string tag = ansi::BuiltInTagLine(Draw(rng, 5) + 1);
  EXPECT_EQ(lines[6], kEsc + "[" + colour + tag + "\x1b[0m");
  // The error handler recorded the missing file; the appender armed its variant.
  EXPECT_EQ(s->document.autoTagState, core::AutoTagState::Unreadable);
  EXPECT_EQ(s->session.handlerVariant, core::HandlerVariant::TextLayer);
  EXPECT_EQ(s->session.errorContext, core::context::kOrdinary);
}

// A missing file sets the state to Unreadable, not Off, so the next conversion looks again, and
// finding the file turns the state back to On. The 8 lines are 6 of picture, the copied one and
// the built-in tag.
TEST_F(TagsTest, MissingFileIsTriedAgainAtTheNextConversion) {
  Convert();
  ASSERT_EQ(s->document.autoTagState, core::AutoTagState::Unreadable);
  WriteFile("AutoTag.ANS", "\x1b[0;44;37mmine\x1b[0m\r\n");
  const std::vector<std::string> lines = Lines(Convert());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], "\x1b[0;44;37mmine\x1b[0m");
  EXPECT_EQ(s->document.autoTagState, core::AutoTagState::On);
}

struct AutoTagCase {
  // Becomes the last part of the test's name through the lambda at the instantiation, so it may
  // hold only letters, digits and underscores and must not repeat.
  const char* name;
  int linesInFile;
  int linesCopied;
};

class AutoTagLines : public TagsTest, public ::testing::WithParamInterface<AutoTagCase> {};

// The file has 6 picture lines, the copied ones and the built-in tag: eight lines in the tag file
// give 6 + 6 + 1 = 13. An empty file copies nothing but still counts as readable, so the state
// stays On.
TEST_P(AutoTagLines, AtMostSixAreCopied) {
  std::string file;
  for (int i = 1; i <= GetParam().linesInFile; ++i)
    file += "tag line " + std::to_string(i) + "\r\n";
  WriteFile("autotag.ans", file);
  const std::vector<std::string> lines = Lines(Convert());
  ASSERT_EQ(lines.size(), static_cast<size_t>(6 + GetParam().linesCopied + 1));
  for (int i = 1; i <= GetParam().linesCopied; ++i) {
    EXPECT_EQ(lines[5 + i], "tag line " + std::to_string(i));
  }
  // The copied lines start with plain text, so an escape sequence here shows that the built-in tag
  // comes after them.
  EXPECT_EQ(lines.back().substr(0, 2), kEsc + "[");
  EXPECT_EQ(s->document.autoTagState, core::AutoTagState::On);
}

INSTANTIATE_TEST_SUITE_P(Counts, AutoTagLines,
                         ::testing::Values(AutoTagCase{"Empty", 0, 0}, AutoTagCase{"One", 1, 1},
                                           AutoTagCase{"Five", 5, 5}, AutoTagCase{"Six", 6, 6},
                                           AutoTagCase{"Eight", 8, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagsTest, BothTagsOffEndWithTheLastPictureLine) {
  WriteFile("AUTOTAG.ANS", "never\r\n");
  s->document.autoTagState = core::AutoTagState::Off;
  s->document.builtInTagOn = false;
  // Compares the raw bytes instead of the split lines, so a stray byte or an extra line end after
  // the picture would also fail.
  const std::string bytes = Convert();
  std::string picture;
  for (int i = 0; i < 6; ++i) picture += kBlackLine + "\r\n";
  EXPECT_EQ(bytes, picture);
  EXPECT_EQ(s->document.autoTagState, core::AutoTagState::Off);
}

TEST_F(TagsTest, AutoTagOffBuiltInOn) {
  WriteFile("autotag.ans", "never\r\n");
  s->document.autoTagState = core::AutoTagState::Off;
  const std::vector<std::string> lines = Lines(Convert());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[6].find("never"), std::string::npos);
}

// Colours in the PC's numbering, where 100 leaves that side unforced; sequence is what must stand
// between ESC [ and the m of the tag line.
struct ForcedCase {
  float text, back;
  const char* sequence;
};

class ForcedColours : public TagsTest, public ::testing::WithParamInterface<ForcedCase> {};

// Forcing even one of the two colours skips the colour draw, so the first draw after the picture
// already picks the tag line. With nothing forced it would be the second.
TEST_P(ForcedColours, WriteTheirCodesAndNoColourDraw) {
  s->document.tagTextColor = GetParam().text;
  s->document.tagBackColor = GetParam().back;
  const std::vector<std::string> lines = Lines(Convert());
  ASSERT_EQ(lines.size(), 7u);
  platform::Random rng = DrawsBeforeTags();
  const std::string tag = ansi::BuiltInTagLine(Draw(rng, 5) + 1);
  EXPECT_EQ(lines[6], kEsc + "[" + GetParam().sequence + tag + "\x1b[0m");
}

// Red and blue trade places between the PC's numbers and the ANSI codes: back 1 is 44 and back 4
// is 41. Text 14 is 8 + 6, so it gives 1 for bright and 33 for yellow. An unforced side leaves a 0
// in the sequence.
INSTANTIATE_TEST_SUITE_P(Forced, ForcedColours,
                         ::testing::Values(ForcedCase{14, 1, "1;33;44"}, ForcedCase{2, 0, "32;40"},
                                           ForcedCase{7, 100, "37;0"},
                                           ForcedCase{100, 4, "1;0;41"}));

TEST_F(TagsTest, ProgressTextIsBlankedOnPageZero) {
  Convert();
  EXPECT_EQ(m->drawnPage(), 0);
  EXPECT_EQ(m->shownPage(), 0);
  // Row 24 of the 40-column grid is pixel rows 184..191: all blank again.
  const platform::GraphicsPage& page = m->graphicsPage(0);
  for (int y = 184; y < 192; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(page[y * 320 + x], 0) << x << "," << y;
  }
}

// ---- AutoTagWriter -----------------------------------------------------------------

class AutoTagWriterTest : public TagsTest {
 protected:
  void SetUp() override {
    // The base set-up runs first; the switch to text mode comes after it because the writer takes
    // its cells from the text screen.
    TagsTest::SetUp();
    m->SetScreenMode(platform::ScreenMode::Text);
  }
  // Block cell (c, r) is shown at text row r + 7, column c + 1.
  void Show(int c, int r, int fore, int back, const std::string& text) {
    m->SetTextColor(fore, back);
    m->PrintAt(r + 7, c + 1, text, false);
  }
};

// A row of the tag is 78 cells, block columns 1 to 78, so "Hi" is followed by 76 blanks and "ok"
// at column 77 fills the last two cells. A new sequence appears only where the colours change.
TEST_F(AutoTagWriterTest, WritesEveryCellOfEachRow) {
  Show(1, 1, 14, 1, "Hi");
  Show(77, 2, 2, 0, "ok");
  text::AutoTagWriter(*m, *s, 2);
  const std::vector<std::string> lines = Lines(ReadFile("AutoTag.ANS"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "\x1b[1;44;33mHi\x1b[0m" + std::string(76, ' ') + "\x1b[0m");
  EXPECT_EQ(lines[1], "\x1b[0m" + std::string(76, ' ') + "\x1b[0;40;32mok\x1b[0m");
}

TEST_F(AutoTagWriterTest, ScreenColumn80IsNotPartOfTheTag) {
  // Block column 79 is screen column 80, one past the last cell of the tag.
  Show(79, 1, 4, 2, "X");
  text::AutoTagWriter(*m, *s, 1);
  EXPECT_EQ(ReadFile("AutoTag.ANS"), "\x1b[0m" + std::string(78, ' ') + "\x1b[0m\r\n");
}

// Text colours from 16 up blink: 20 is 16 + 4 and 27 is 16 + 11. Going from b to c needs the
// leading 0, as nothing else in that sequence ends the blink; d only adds blink to a bright cell
// and so needs no 0.
TEST_F(AutoTagWriterTest, BlinkingCellsKeepTheirBlink) {
  Show(1, 1, 20, 1, "ab");  // red blinking on blue
  Show(3, 1, 12, 1, "c");   // bright red, not blinking
  Show(4, 1, 27, 0, "d");   // bright cyan blinking on black
  text::AutoTagWriter(*m, *s, 1);
  const std::vector<std::string> lines = Lines(ReadFile("AutoTag.ANS"));
  ASSERT_EQ(lines.size(), 1u);
  const std::string expected = "\x1b[0;5;44;31mab\x1b[0;1;44;31mc\x1b[5;1;40;36md\x1b[0m ";
  EXPECT_EQ(lines[0].substr(0, expected.size()), expected);
}

TEST_F(AutoTagWriterTest, HeightSetsTheRowCountAndReplacesTheFile) {
  WriteFile("autotag.ans", std::string(1000, 'x'));
  text::AutoTagWriter(*m, *s, 5);
  // The folder is listed instead of opening a fixed name: a single entry shows that the old file
  // was replaced although its name was written in another case.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir())) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  const std::vector<std::string> lines = Lines(ReadFile(files[0].filename().string()));
  ASSERT_EQ(lines.size(), 5u);
  for (const std::string& line : lines)
    EXPECT_EQ(line, "\x1b[0m" + std::string(78, ' ') + "\x1b[0m");
}

TEST_F(AutoTagWriterTest, WrittenTagIsCopiedIntoTheNextConversion) {
  Show(1, 1, 11, 4, "ZUV");
  text::AutoTagWriter(*m, *s, 1);
  // Back to graphics for the conversion, since this fixture's set-up left the machine in text
  // mode. With the built-in tag off, the copied line is the seventh and last.
  m->SetScreenMode(platform::ScreenMode::Graphics);
  s->document.builtInTagOn = false;
  const std::vector<std::string> lines = Lines(Convert());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[6], "\x1b[1;41;36mZUV\x1b[0m" + std::string(75, ' ') + "\x1b[0m");
}

}  // namespace
