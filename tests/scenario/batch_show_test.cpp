// The art for UTF-8 terminals: convert --utf8 against the code page 437 file,
// the text layer taken from beside a picture, and show printing pictures, text
// layers and other tools' .ANS files into real pseudo-terminals.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/batch_cli.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Compares the art the program writes with expectations built by independent means. Utf8Of
// translates a code page 437 file for comparison with the --utf8 one, and LineWidths measures what
// a terminal would show. Pair supplies a picture with its text layer, ConvertedForTerminal turns a
// conversion into the lines show should print, and ShowInTerminal runs show in a pseudo-terminal
// of a chosen width. Conversions that are compared byte for byte in the convert tests use the same
// --seed.
const std::string kEsc = "\x1b";

// The code page 437 art as a terminal reading UTF-8 must get it, worked out
// here from the table alone: escape sequences and line ends as they are.
std::string Utf8Of(const std::string& art) {
  std::string out;
  for (size_t i = 0; i < art.size(); ++i) {
    const char c = art[i];
    if (c == '\x1b') {
      // The search starts past the ESC and the bracket and stops at the letter that ends the
      // sequence. For ESC[44m at 0 it finds the m at 4, copies 5 bytes, and the loop goes on at 5.
      // The art must have such a letter after each ESC.
      const size_t end =
          art.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
      out += art.substr(i, end + 1 - i);
      i = end;
    } else if (c == '\r' || c == '\n') {
      out += c;
    } else {
      // char may be signed, so the cast is needed to index the table: byte 0x82 has to pick entry
      // 130, é, which is then added as the two bytes C3 A9.
      platform::AppendUtf8(out, platform::kCp437ToUnicode[static_cast<uint8_t>(c)]);
    }
  }
  return out;
}

// The lines of the text without their escape sequences, counted in characters.
std::vector<int> LineWidths(const std::string& text) {
  // Starts with one line, so a text with n line feeds gives n + 1 widths, the last one 0 if the
  // text ends with a line feed.
  std::vector<int> widths{0};
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\x1b') {
      i = text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
    } else if (c == '\n') {
      widths.push_back(0);
    } else if (c != '\r' && (static_cast<uint8_t>(c) & 0xC0) != 0x80) {
      // UTF-8 continuation bytes have 10 as their top bits and are passed over, so a character
      // counts once, at its first byte: of é, C3 A9, only C3 is counted.
      ++widths.back();
    }
  }
  return widths;
}

int Widest(const std::string& text) {
  int widest = 0;
  for (int w : LineWidths(text)) widest = std::max(widest, w);
  return widest;
}

// Undoes what the terminal does to line ends, so that captured output can be compared with text
// from a file.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Moves on by one byte after each hit, so overlapping hits count too: aa is found twice in aaa.
  // The parts searched for here cannot overlap themselves.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A picture and a text layer of characters from every corner of code page 437.
struct Pair {
  Picture picture = BusyPicture();
  core::TextLayer layer;
  Pair() {
    // The layer must come from this picture, and picture is declared first, so it is ready by now.
    // The word then replaces whatever TextOver put in nine cells of row 30, columns 10 to 18.
    layer = TextOver(picture);
    // Each escape is followed by another escape or by t, which is no hexadecimal digit; a letter
    // from a to f there would be swallowed into the number.
    const std::string word = "\x82t\xC4\xC4\xB0\xB1\xB2\x80\xE1";  // "ét──░▒▓Çß"
    for (size_t i = 0; i < word.size(); ++i)
      layer.at(10 + static_cast<int>(i), 30) =
          core::EncodeCell(14, 1, static_cast<uint8_t>(word[i]));
  }
  // Both files get the same name and capital endings, which is what lets convert and show find one
  // from the other.
  void WriteTo(const fs::path& dir, const std::string& name) const {
    WriteBytes(dir / (name + ".ZUV"), ZuvFile(picture));
    WriteBytes(dir / (name + ".ZTX"), ZtxFile(layer));
  }
};

// ---- convert --utf8 ------------------------------------------------------------

TEST(BatchUtf8, TheSamePictureInUnicodeWithTheSameSequencesAndTagLines) {
  TempDir dir;
  Pair().WriteTo(dir.path(), "PIC");
  WriteBytes(dir.path() / "autotag.ans", "\xB0\xB1\xB2 tag \x82\r\n");
  // Neither run names a layer or a tag file: both pick up PIC.ZTX and autotag.ans from the folder,
  // and the strings looked for below come from those two.
  const Cli plain = RunZuv(dir.path(), "convert PIC.ZUV -o PLAIN.ANS --seed 7");
  const Cli utf8 = RunZuv(dir.path(), "convert PIC.ZUV -o UTF8.ANS --seed 7 --utf8");
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(utf8.status, 0) << utf8.err;
  const std::string cp437 = ReadByteString(dir.path() / "PLAIN.ANS");
  const std::string got = ReadByteString(dir.path() / "UTF8.ANS");
  // The expected text is derived from the other run's file, so the two runs must differ in nothing
  // but the encoding; a different seed could change the art itself.
  EXPECT_EQ(got, Utf8Of(cp437)) << FirstDifference(got, Utf8Of(cp437));
  for (const char* shown : {"\u2580", "\u2584", "\u2588", "ét──░▒▓Çß", "░▒▓ tag é"}) {
    EXPECT_NE(got.find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(Count(got, "\r\n"), Count(cp437, "\r\n"));
  EXPECT_EQ(Count(got, kEsc + "["), Count(cp437, kEsc + "["));
  // Nothing of code page 437 is left over: every byte above 127 is UTF-8.
  for (size_t i = 0; i < got.size();) {
    // Decoding starts at the first byte of a character and the index then moves on by the length
    // found, so a stray code page 437 byte fails where it stands instead of being skipped.
    const auto c = platform::DecodeUtf8(got, i);
    if (static_cast<uint8_t>(got[i]) < 0x80) {
      ++i;
      continue;
    }
    ASSERT_TRUE(c.has_value()) << "byte " << i;
    i += c->second;
  }
}

TEST(BatchUtf8, TheSauceRecordStaysCodePage437AfterTheEndOfFileByte) {
  TempDir dir;
  Pair().WriteTo(dir.path(), "PIC");
  // The single quotes are for the shell, which RunZuv's argument text passes through. The accented
  // letters are given in UTF-8, as a terminal would pass them.
  const std::string credits = "'Caf\xC3\xA9,K\xC3\xA9vin,ACiD'";
  ASSERT_EQ(RunZuv(dir.path(), "convert PIC.ZUV -o A.ANS --seed 3 --sauce " + credits).status, 0);
  const Cli cli = RunZuv(dir.path(), "convert PIC.ZUV -o U.ANS --seed 3 --utf8 --sauce " + credits);
  ASSERT_EQ(cli.status, 0) << cli.err;
  const std::string cp437 = ReadByteString(dir.path() / "A.ANS");
  const std::string got = ReadByteString(dir.path() / "U.ANS");
  // The tail is 129 bytes: one end-of-file byte and a SAUCE record of 128. What comes before it is
  // the art, whose length differs between the two files.
  const size_t art437 = cp437.size() - 129, art = got.size() - 129;
  ASSERT_GT(got.size(), 129u);
  EXPECT_EQ(got.substr(0, art), Utf8Of(cp437.substr(0, art437)));
  EXPECT_EQ(got[art], '\x1a');
  const std::string record = got.substr(art + 1), record437 = cp437.substr(art437 + 1);
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  // é is the single byte 0x82 here: --utf8 changes the art but leaves the record's text fields in
  // code page 437.
  EXPECT_NE(record.find("Caf\x82"), std::string::npos);  // the title in code page 437
  // Everything but the file size, which counts the UTF-8 art's bytes.
  EXPECT_EQ(record.substr(0, 90), record437.substr(0, 90));
  EXPECT_EQ(record.substr(94), record437.substr(94));
  // The size field is bytes 90 to 93 of the record, lowest byte first. It counts the art alone,
  // without the end-of-file byte or the record.
  const auto size = static_cast<uint32_t>(static_cast<uint8_t>(record[90])) |
                    static_cast<uint32_t>(static_cast<uint8_t>(record[91])) << 8 |
                    static_cast<uint32_t>(static_cast<uint8_t>(record[92])) << 16 |
                    static_cast<uint32_t>(static_cast<uint8_t>(record[93])) << 24;
  EXPECT_EQ(size, art);
}

// ---- the text layer beside the picture -----------------------------------------

struct BesideCase {
  // The first entry of files must be the picture, since the comparison run converts files[0]. note
  // says whether convert should report that it took a layer by itself.
  const char* what;
  std::vector<std::string> files;  // written as the pair's picture or text layer
  std::string options;
  const char* taken;  // the layer the output shows, or "" for none
  bool note;
};

TEST(BatchTextBeside, ConvertTakesTheLayerOfThePicturesNameUnlessToldOtherwise) {
  // The third case needs a file system that tells capital from small letters; on another, pic.ztx
  // would be found for PIC.ZUV.
  const BesideCase cases[] = {
      {"the pair", {"PIC.ZUV", "PIC.ZTX"}, "PIC.ZUV", "PIC.ZTX", true},
      {"small letters", {"pic.zuv", "pic.ztx"}, "pic.zuv", "pic.ztx", true},
      {"another case is another file", {"PIC.ZUV", "pic.ztx"}, "PIC.ZUV", "", false},
      {"no layer beside", {"PIC.ZUV"}, "PIC.ZUV", "", false},
      {"--no-text", {"PIC.ZUV", "PIC.ZTX"}, "PIC.ZUV --no-text", "", false},
      {"--text chooses",
       {"PIC.ZUV", "PIC.ZTX", "OTHER.ZTX"},
       "PIC.ZUV --text OTHER.ZTX",
       "OTHER.ZTX",
       false},
  };
  Pair pair;
  core::TextLayer other;
  // One cell is enough to tell this layer from the pair's, so taking the wrong one changes the
  // output.
  other.at(3, 5) = core::EncodeCell(12, 2, 'X');
  for (const BesideCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case, or a layer left by the case before would be found beside the
    // picture.
    TempDir dir;
    for (const std::string& file : c.files) {
      const bool picture = file.ends_with("ZUV") || file.ends_with("zuv");
      WriteBytes(dir.path() / file, picture                   ? ZuvFile(pair.picture)
                                    : file.starts_with("OTH") ? ZtxFile(other)
                                                              : ZtxFile(pair.layer));
    }
    const Cli cli = RunZuv(dir.path(), "convert " + c.options + " -o OUT.ANS --seed 5");
    ASSERT_EQ(cli.status, 0) << cli.err;
    // The second run spells out the choice the first should have made: the layer's name, or
    // --no-text for none. With the same seed, equal files mean equal choices.
    const std::string want =
        std::string(c.taken).empty() ? "--no-text" : "--text " + std::string(c.taken);
    ASSERT_EQ(
        RunZuv(dir.path(), "convert " + c.files[0] + " " + want + " -o WANT.ANS --seed 5").status,
        0);
    EXPECT_EQ(ReadByteString(dir.path() / "OUT.ANS"), ReadByteString(dir.path() / "WANT.ANS"));
    const std::string note = "zuvenator convert: taking the text layer " + std::string(c.taken) +
                             " beside the picture (--no-text leaves it out)\n";
    // When no layer was taken unasked, standard error must be empty; a layer named with --text
    // gets no note either.
    EXPECT_EQ(cli.err, c.note ? note : "");
  }
}

TEST(BatchTextBeside, TheTakenLayerIsAnInputAndTextWithNoTextIsAUsageError) {
  TempDir dir;
  Pair().WriteTo(dir.path(), "PIC");
  const std::string layer = ReadByteString(dir.path() / "PIC.ZTX");
  // The command line names PIC.ZTX as the output only. It is also an input because convert takes
  // it from beside PIC.ZUV, so even --force may not replace it.
  const Cli over = RunZuv(dir.path(), "convert PIC.ZUV -o PIC.ZTX --force");
  EXPECT_EQ(over.status, 1) << over.err;
  EXPECT_NE(over.err.find("PIC.ZTX"), std::string::npos) << over.err;
  EXPECT_EQ(ReadByteString(dir.path() / "PIC.ZTX"), layer);

  const Cli both = RunZuv(dir.path(), "convert PIC.ZUV --text PIC.ZTX --no-text -o OUT.ANS");
  // A contradiction in the options is a usage error, status 2, unlike the refused file above with
  // 1.
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--text and --no-text exclude each other"), std::string::npos)
      << both.err;
  EXPECT_FALSE(fs::exists(dir.path() / "OUT.ANS"));
}

// ---- show ----------------------------------------------------------------------

struct Shown {
  // Stays -1 if the fork fails or the program is killed by a signal, so it cannot be mistaken for
  // an exit status.
  int status = -1;
  std::string out, err;
};

// `zuvenator show ARGS` in a pseudo-terminal `columns` wide, without $COLUMNS;
// standard error goes to a file, so `out` is what reached the terminal.
Shown ShowInTerminal(const fs::path& dir, int columns, const std::vector<std::string>& args) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = 40;
  int master = -1;
  // The child gets the new terminal as its standard input, output and error; the parent keeps the
  // other end in master.
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::unsetenv("COLUMNS");
    // argv only points into these strings, so words has to be complete before the pointers are
    // taken and must live until execv.
    std::vector<std::string> words = {ZUV_EXECUTABLE, "show"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The folder is changed first so that .stderr lands in it. Only standard error is redirected,
    // which keeps notes out of the captured art. On failure _exit leaves at once, without running
    // the test program's own exit handlers in the child.
    if (::chdir(dir.c_str()) != 0 || !std::freopen(".stderr", "w", stderr)) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Shown r;
  if (pid < 0) return r;
  char buffer[4096];
  // Reads until the child's end closes, which Linux reports as an error rather than an end of
  // file, so any result not above 0 ends the loop. This has to come before waitpid: a child
  // blocked on a full terminal buffer would never exit.
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) r.out.append(buffer, n);
  ::close(master);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = ReadByteString(dir / ".stderr");
  return r;
}

// What convert --utf8 writes without tag lines, as a terminal's lines.
std::string ConvertedForTerminal(const fs::path& dir, const std::string& file) {
  // file may carry options too, such as PIC.ZUV --no-text. The tag lines are switched off because
  // show prints the art without them.
  const Cli cli = RunZuv(dir, "convert " + file + " -o SHOWN.ANS --utf8 --no-tag --no-autotag");
  EXPECT_EQ(cli.status, 0) << cli.err;
  std::string lines = WithoutCarriageReturns(ReadByteString(dir / "SHOWN.ANS"));
  fs::remove(dir / "SHOWN.ANS");
  while (!lines.empty() && lines.back() == '\n') lines.pop_back();
  // The expected output of show has no blank lines at the end; it closes with a colour reset and
  // one line feed, so the prompt does not inherit the art's colours.
  return lines + kEsc + "[0m\n";
}

TEST(BatchShow, PrintsThePairInTerminalsOf80And120ColumnsAsIs) {
  TempDir dir;
  Pair().WriteTo(dir.path(), "PIC");
  const std::string want = ConvertedForTerminal(dir.path(), "PIC.ZUV");
  for (int columns : {80, 120}) {
    SCOPED_TRACE(columns);
    const Shown shown = ShowInTerminal(dir.path(), columns, {"PIC.ZUV"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err,
              "zuvenator show: taking the text layer PIC.ZTX beside the picture (--no-text leaves "
              "it out)\n");
    // The terminal turns each line feed into 13, 10.
    ASSERT_TRUE(shown.out.ends_with(kEsc + "[0m\r\n"));
    // Equal counts mean that no line feed reached the terminal without its carriage return.
    EXPECT_EQ(Count(shown.out, "\n"), Count(shown.out, "\r\n"));
    const std::string got = WithoutCarriageReturns(shown.out);
    EXPECT_EQ(got, want) << FirstDifference(got, want);
    // The art is 77 columns wide, so it fits both widths and must come out the same in each.
    EXPECT_EQ(Widest(got), 77);
    for (const char* part : {"\u2580", "\u2584", "ét──░▒▓Çß"})
      EXPECT_NE(got.find(part), std::string::npos) << part;
  }
}

TEST(BatchShow, ANarrowerTerminalGetsLinesCutCleanlyAndANote) {
  TempDir dir;
  Pair().WriteTo(dir.path(), "PIC");
  const std::string whole = ConvertedForTerminal(dir.path(), "PIC.ZUV --no-text");
  const Shown shown = ShowInTerminal(dir.path(), 50, {"PIC.ZUV", "--no-text"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.err.find("the art is 77 columns wide, the terminal 50: cut at column 50"),
            std::string::npos)
      << shown.err;
  const std::string got = WithoutCarriageReturns(shown.out);
  EXPECT_TRUE(got.ends_with(kEsc + "[0m\n"));
  const std::vector<int> widths = LineWidths(got), wholeWidths = LineWidths(whole);
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(widths.size(), wholeWidths.size());
  for (size_t i = 0; i < widths.size(); ++i) EXPECT_EQ(widths[i], std::min(wholeWidths[i], 50));
  // Every colour sequence is still there; only characters went.
  EXPECT_EQ(Count(got, kEsc + "["), Count(whole, kEsc + "["));

  // Without a terminal the art goes as it is, unless $COLUMNS says a width.
  const Cli piped = RunZuv(dir.path(), "show PIC.ZUV --no-text");
  EXPECT_EQ(piped.status, 0) << piped.err;
  // Standard output is no terminal here, so there is no width to cut to and no note to give.
  EXPECT_EQ(piped.out, whole);
  EXPECT_EQ(piped.err, "");
  // COLUMNS has to be set for this one command, so it is written out for the shell instead of
  // using RunZuv. FORTY lands in the test's folder because of the cd before it.
  const std::string forty = "cd '" + dir.path().string() +
                            "' && COLUMNS=40 '" ZUV_EXECUTABLE
                            "' show PIC.ZUV --no-text > FORTY 2>/dev/null";
  ASSERT_EQ(std::system(forty.c_str()), 0);
  EXPECT_EQ(Widest(ReadByteString(dir.path() / "FORTY")), 40);
}

TEST(BatchShow, ATextLayerShowsOverThePictureBesideItOrAlone) {
  TempDir dir;
  Pair pair;
  pair.WriteTo(dir.path(), "PIC");
  const std::string withPicture = ConvertedForTerminal(dir.path(), "PIC.ZUV");
  const Cli cli = RunZuv(dir.path(), "show PIC.ZTX");
  ASSERT_EQ(cli.status, 0) << cli.err;
  EXPECT_EQ(cli.out, withPicture) << FirstDifference(cli.out, withPicture);
  EXPECT_NE(cli.err.find("taking the picture PIC.ZUV"), std::string::npos) << cli.err;

  // With the picture gone the layer stands alone. The blank picture gets another name, as PIC.ZUV
  // would be found and taken beside the layer.
  fs::remove(dir.path() / "PIC.ZUV");
  WriteBytes(dir.path() / "BLANK.ZUV", ZuvFile(Picture{}));
  // The expectation for a lone layer is the same layer over a default Picture.
  const std::string alone = ConvertedForTerminal(dir.path(), "BLANK.ZUV --text PIC.ZTX");
  const Cli lonely = RunZuv(dir.path(), "show PIC.ZTX");
  ASSERT_EQ(lonely.status, 0) << lonely.err;
  EXPECT_EQ(lonely.out, alone) << FirstDifference(lonely.out, alone);
  EXPECT_NE(lonely.out.find("ét──░▒▓Çß"), std::string::npos);
}

TEST(BatchShow, ShowsAChafaFileAsOpenReadsIt) {
  TempDir dir;
  // Four bands of colour, red and blue, over a black ground.
  Rgba image{154, 150, std::vector<uint8_t>(154 * 150 * 4)};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t* p = &image.pixels[(y * image.width + x) * 4];
      // Whole-number division makes four bands of about 37 rows: row 37 gives 148 / 150 = 0, row
      // 38 gives 152 / 150 = 1. Bands 0 and 2 are red, band 1 is blue and band 3 stays black.
      const int band = y * 4 / image.height;
      p[0] = band % 2 == 0 ? 230 : 0;
      p[2] = band == 1 ? 230 : 0;
      p[3] = 255;
    }
  }
  ASSERT_TRUE(WritePng(dir.path() / "X.png", image));
  // The image is two pixels for each of the 77 columns and 75 rows asked for. chafa has to be on
  // the PATH, or this test fails.
  const std::string chafa = "cd '" + dir.path().string() +
                            "' && chafa -f symbols -c 16 --symbols vhalf --size 77x75 X.png > "
                            "X.ANS 2>/dev/null";
  ASSERT_EQ(std::system(chafa.c_str()), 0) << "chafa is needed";
  ASSERT_EQ(RunZuv(dir.path(), "open X.ANS").status, 0);
  // open has just written X.ZUV, so the expectation goes the long way, through open and convert,
  // while show reads X.ANS directly.
  const std::string want = ConvertedForTerminal(dir.path(), "X.ZUV");
  const Shown shown = ShowInTerminal(dir.path(), 120, {"X.ANS"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  const std::string got = WithoutCarriageReturns(shown.out);
  EXPECT_EQ(got, want) << FirstDifference(got, want);
  EXPECT_NE(got.find("\u2588"), std::string::npos);
  EXPECT_LE(Widest(got), 77);
}

TEST(BatchShow, RefusesWhatItCannotShow) {
  struct Case {
    const char* what;
    std::string args;
    int status;
    const char* message;
  };
  // A file that is of the wrong kind or absent gives 1; arguments that do not go together give 2.
  const Case cases[] = {
      {"an image", "show X.png", 1, "zuvenator import reads it"},
      {"a missing file", "show NONE.ZUV", 1, "NONE.ZUV"},
      {"--text with art", "show ART.ANS --text PIC.ZTX", 2, "--text and --no-text go with"},
      {"two files", "show PIC.ZUV ART.ANS", 2, "ART.ANS"},
  };
  TempDir dir;
  Pair().WriteTo(dir.path(), "PIC");
  WriteBytes(dir.path() / "ART.ANS", "hello\r\n");
  ASSERT_TRUE(WritePng(dir.path() / "X.png", PaletteImage(BusyPicture())));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Cli cli = RunZuv(dir.path(), c.args);
    EXPECT_EQ(cli.status, c.status) << cli.err;
    EXPECT_NE(cli.err.find(c.message), std::string::npos) << cli.err;
    // A refusal may not print part of the art first: the message goes to standard error alone.
    EXPECT_EQ(cli.out, "");
  }
  const Cli help = RunZuv(dir.path(), "show --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("zuvenator show    FILE.ZUV|FILE.ZTX|FILE.ANS"), std::string::npos);
}

}  // namespace
