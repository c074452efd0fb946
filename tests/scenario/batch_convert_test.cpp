// zuvenator convert against the program's own conversion: the key script that
// loads the picture and converts it in the program, and the writer itself run
// on a machine seeded alike; and the SAUCE record it appends.
#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>
#include <thread>

#include "ansi/ansi_writer.h"
#include "ansi/tags.h"
#include "core/state.h"
#include "support/batch_cli.h"
#include "support/conversion_fixture.h"
#include "text/text_files.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const std::string kEsc = "\x1b";

// The file without its last line, and that line (with its 13, 10).
std::pair<std::string, std::string> SplitLastLine(const std::string& file) {
  const size_t end = file.rfind("\r\n", file.size() >= 3 ? file.size() - 3 : 0);
  const size_t cut = end == std::string::npos ? 0 : end + 2;
  return {file.substr(0, cut), file.substr(cut)};
}

// Every form the built-in tag line takes with random colours.
std::set<std::string> RandomTagLines() {
  std::set<std::string> lines;
  for (const char* colours : {"30;41", "1;32;42", "1;36;46", "1;37;41", "1;46;44"}) {
    for (int n = 1; n <= 5; ++n) {
      lines.insert(kEsc + "[" + colours + ansi::BuiltInTagLine(n) + kEsc + "[0m\r\n");
    }
  }
  return lines;
}

const std::string kAutoTag = kEsc + "[0;44;33mMy own tag" + kEsc + "[0m\r\n" + kEsc +
                             "[1;41;37mline two" + kEsc + "[0m\r\nthird\r\n";

struct KeyScriptCase {
  const char* what;
  std::string programKeys;  // after the picture is loaded, before P
  std::string bandKeys;     // the band dialog, both stages
  std::string options;      // the same for convert
  bool autoTag;
};

// The program loads PIC.ZUV and converts it with P; convert does the same from
// the command line. Picture lines and AutoTag lines are the same bytes; the
// built-in tag line is one of its random forms in both.
TEST(BatchConvert, WritesTheBytesOfTheProgramsKeyScript) {
  const std::vector<KeyScriptCase> cases = {
      {"whole Canvas", "", "{Enter}{Enter}", "", false},
      {"with an AutoTag", "", "{Enter}{Enter}", "", true},
      {"symbols for two colours", "e5{Enter}1{Enter}65{Enter}e5{Enter}12{Enter}178{Enter}",
       "{Enter}{Enter}", "--symbol 1=65 --symbol 12=178", true},
      {"a band", "", "{Down}{Down}{Down}{Down}{Down}{Enter}{Enter}", "--top 10", false},
      {"a short band", "", "{Down}{Down}{Down}{Enter}{Up}{Up}{Up}{Up}{Up}{Up}{Enter}",
       "--top 6 --height 132", false},
  };
  for (const KeyScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(BusyPicture()));
    if (c.autoTag) WriteBytes(dir.path() / "autotag.ans", kAutoTag);

    auto run = RunIn(
        dir.path(), "p2{Enter}PIC{Enter}" + c.programKeys + "p4{Enter}PROGRAM{Enter}" + c.bandKeys);
    ASSERT_TRUE(run.scriptUsedUp) << run.endMessage << run.screenText;
    const Cli cli = RunZuv(dir.path(), "convert PIC.ZUV -o BATCH.ANS " + c.options);
    ASSERT_EQ(cli.status, 0) << cli.err;

    const std::string program = ReadByteString(dir.path() / "PROGRAM.ANS");
    const std::string batch = ReadByteString(dir.path() / "BATCH.ANS");
    ASSERT_FALSE(program.empty());
    const auto [programLines, programTag] = SplitLastLine(program);
    const auto [batchLines, batchTag] = SplitLastLine(batch);
    EXPECT_TRUE(batchLines == programLines) << FirstDifference(batchLines, programLines);
    EXPECT_EQ(RandomTagLines().count(programTag), 1u);
    EXPECT_EQ(RandomTagLines().count(batchTag), 1u) << batchTag;
    if (c.autoTag) {
      EXPECT_NE(batchLines.find(kAutoTag), std::string::npos);
    }
  }
}

struct SeededCase {
  const char* what;
  bool text;
  std::function<void(core::State&)> effects;
  std::string options;
  int top = 0, height = 150;
  bool autoTag = true;
};

// The writer the program calls, on a machine seeded as convert seeds its own:
// the whole file is the same, random shades and tag colours included.
TEST(BatchConvert, WritesTheBytesOfTheProgramsWriterWithTheSameSeed) {
  const std::vector<SeededCase> cases = {
      {"plain", false, [](core::State&) {}, ""},
      {"text layer", true, [](core::State&) {}, "--text T.ZTX"},
      {"stippled with text", true,
       [](core::State& s) {
         for (int c = 1; c < 16; ++c) s.document.StippleFlags[c] = 1;
       },
       "--text T.ZTX --stipple all"},
      {"some stippled, symbols", false,
       [](core::State& s) {
         s.document.StippleFlags[3] = s.document.StippleFlags[9] = 1;
         s.document.ColorSymbolMap[4] = 176;
       },
       "--stipple 3,9 --symbol 4=176"},
      {"forced tag colours on an odd band", true,
       [](core::State& s) {
         s.document.tagTextColor = 14;
         s.document.tagBackColor = 1;
         s.document.StippleFlags[7] = 1;
       },
       "--text T.ZTX --tag-colors 14,1 --stipple 7 --top 7 --height 31", 7, 31},
      {"no tags", true,
       [](core::State& s) {
         s.document.builtInTagOn = false;
         s.document.autoTagState = core::AutoTagState::Off;
       },
       "--text T.ZTX --no-tag --no-autotag"},
      {"AutoTag from elsewhere", false, [](core::State&) {}, "--autotag other/Mine.ans", 0, 150,
       false},
      {"AutoTag with an accent in its name", false, [](core::State&) {},
       "--autotag other/T\xc3\xa1g.ans", 0, 150, false},
  };
  for (const SeededCase& c : cases) {
    SCOPED_TRACE(c.what);
    Conversion program;
    Picture picture = BusyPicture();
    const core::TextLayer layer = TextOver(picture);
    WriteBytes(program.dir() / "PIC.ZUV", ZuvFile(picture));
    WriteBytes(program.dir() / "T.ZTX", ZtxFile(layer));
    fs::create_directories(program.dir() / "other");
    WriteBytes(program.dir() / "other" / "Mine.ans", kAutoTag);
    WriteBytes(program.dir() / "other" / "T\xc3\xa1g.ans", kAutoTag);
    // The program's AutoTag is the one in its folder; without it there, convert
    // is sent to the same lines elsewhere.
    WriteBytes(program.dir() / "autotag.ans", kAutoTag);

    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < kCanvasW; ++x)
        program.m->SetPixel(120 + x, 10 + y, picture[y * kCanvasW + x]);
    }
    if (c.text) text::LoadTextLayer(*program.m, *program.s, "T.ZTX");
    c.effects(*program.s);
    program.m->SeedRandom(4242);
    ansi::AnsiWriter(*program.m, *program.s, "PROGRAM.ANS", static_cast<float>(c.top),
                     static_cast<float>(c.height));
    if (!c.autoTag) fs::remove(program.dir() / "autotag.ans");

    const Cli cli = RunZuv(program.dir(), "convert PIC.ZUV -o BATCH.ANS --seed 4242 " + c.options);
    ASSERT_EQ(cli.status, 0) << cli.err;
    const std::string expected = program.ReadFile("PROGRAM.ANS");
    ASSERT_FALSE(expected.empty());
    const std::string got = program.ReadFile("BATCH.ANS");
    EXPECT_TRUE(got == expected) << FirstDifference(got, expected);
  }
}

TEST(BatchConvert, TheSeedRepeatsTheRandomChoicesAndTheTimeOfDayVariesThem) {
  TempDir dir;
  WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(BusyPicture()));
  auto convert = [&](const std::string& options) {
    EXPECT_EQ(RunZuv(dir.path(), "convert PIC.ZUV -o OUT.ANS --stipple all " + options).status, 0);
    return ReadByteString(dir.path() / "OUT.ANS");
  };
  const std::string first = convert("--seed 7");
  EXPECT_EQ(convert("--seed 7"), first);
  EXPECT_NE(convert("--seed 8"), first);
  // The time of day changes the seed every few milliseconds.
  const std::string unseeded = convert("");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(convert(""), unseeded);
}

// Little-endian fields of the record.
int Field16(const std::string& r, size_t at) {
  return static_cast<uint8_t>(r[at]) | static_cast<uint8_t>(r[at + 1]) << 8;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

TEST(BatchConvert, SauceAppendsItsRecordAfterAnEndOfFileByte) {
  TempDir dir;
  WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(BusyPicture()));
  ASSERT_EQ(RunZuv(dir.path(), "convert PIC.ZUV -o PLAIN.ANS --seed 3").status, 0);
  const std::string before = Today();
  const Cli cli = RunZuv(
      dir.path(), "convert PIC.ZUV -o SAUCED.ANS --seed 3 --sauce 'Sunset,K\xC3\xA9vin,ACiD'");
  const std::string after = Today();
  ASSERT_EQ(cli.status, 0) << cli.err;

  const std::string plain = ReadByteString(dir.path() / "PLAIN.ANS");
  const std::string sauced = ReadByteString(dir.path() / "SAUCED.ANS");
  ASSERT_EQ(sauced.size(), plain.size() + 1 + 128);
  EXPECT_EQ(sauced.substr(0, plain.size()), plain);
  EXPECT_EQ(sauced[plain.size()], '\x1a');

  const std::string record = sauced.substr(plain.size() + 1);
  const std::string date = record.substr(82, 8);
  EXPECT_TRUE(date == before || date == after) << date;
  std::string golden = "SAUCE00";
  golden += "Sunset" + std::string(29, ' ');
  golden += "K\x82vin" + std::string(15, ' ');  // é is 130 in code page 437
  golden += "ACiD" + std::string(16, ' ');
  golden += date;
  const size_t size = plain.size();
  golden += {static_cast<char>(size & 0xFF), static_cast<char>(size >> 8 & 0xFF),
             static_cast<char>(size >> 16 & 0xFF), static_cast<char>(size >> 24)};
  golden += {'\x01', '\x01', 80, 0, 77, 0, 0, 0, 0, 0, 0, '\x12'};
  golden += "IBM VGA" + std::string(15, '\0');
  ASSERT_EQ(golden.size(), 128u);
  EXPECT_EQ(record, golden);
  // The fields as a reader takes them: 76 picture lines and the tag line.
  EXPECT_EQ(Field16(record, 96), 80);
  EXPECT_EQ(Field16(record, 98), 77);
  EXPECT_EQ(static_cast<size_t>(Field16(record, 90) | Field16(record, 92) << 16), plain.size());
}

// An AutoTag saved by an art editor ends with an end-of-file byte and a SAUCE
// record, and a last line may run into them: the lines are copied up to the
// end-of-file byte, so the built-in tag line still follows and every viewer
// reads the whole file.
TEST(BatchConvert, AnAutoTagsEndOfFileByteAndSauceRecordStayOut) {
  struct Case {
    const char* what;
    std::string autoTag, copied;
  };
  const std::string tag = kEsc + "[0;44;33mMy own tag" + kEsc + "[0m\r\n";
  std::string record(128, ' ');
  record.replace(0, 7, "SAUCE00");
  record[120] = '\r', record[121] = '\n';  // line ends inside the record
  const Case cases[] = {
      {"after its last line end", tag + "\x1A" + record, tag},
      {"within its last line", tag + "second\x1A" + record, tag + "second\r\n"},
      {"without a SAUCE record", tag + "\x1A", tag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(BusyPicture()));
    WriteBytes(dir.path() / "Edited.ans", c.autoTag);
    const Cli cli = RunZuv(dir.path(), "convert PIC.ZUV -o OUT.ANS --seed 4 --autotag Edited.ans");
    ASSERT_EQ(cli.status, 0) << cli.err;
    const std::string out = ReadByteString(dir.path() / "OUT.ANS");
    EXPECT_EQ(out.find('\x1A'), std::string::npos);
    const auto [withoutTag, tagLine] = SplitLastLine(out);
    EXPECT_EQ(RandomTagLines().count(tagLine), 1u) << tagLine;
    ASSERT_GE(withoutTag.size(), c.copied.size());
    EXPECT_EQ(withoutTag.substr(withoutTag.size() - c.copied.size()), c.copied);
  }
}

TEST(BatchConvert, BadSauceTextIsRefusedAndWritesNothing) {
  TempDir dir;
  WriteBytes(dir.path() / "PIC.ZUV", ZuvFile(BusyPicture()));
  for (const std::string& sauce :
       {std::string(36, 'T'), "T," + std::string(21, 'A'), "T,A," + std::string(21, 'G'),
        std::string("T,A,G,X"), std::string("Snow \xE2\x98\x83 man"), std::string("bad\xFF")}) {
    SCOPED_TRACE(sauce);
    const Cli cli = RunZuv(dir.path(), "convert PIC.ZUV -o OUT.ANS --sauce '" + sauce + "'");
    EXPECT_EQ(cli.status, 2);
    EXPECT_EQ(std::count(cli.err.begin(), cli.err.end(), '\n'), 1) << cli.err;
    EXPECT_NE(cli.err.find("--sauce"), std::string::npos) << cli.err;
    EXPECT_FALSE(fs::exists(dir.path() / "OUT.ANS"));
  }
}

}  // namespace
