// What the batch commands never do to the user's files: replace an input,
// replace a file under a name they made up, leave half of open's two files,
// wait on a FIFO, or write anything once asked to end; and the messages that
// say which command reads a file given to the wrong one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/text_layer.h"
#include "support/batch_cli.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const std::string kEsc = "\x1b";
// The string begins with byte 0x1a, the end-of-file byte, so a file that holds nothing else has no
// art before its end. only.ans below depends on that.
const std::string kSauce = "\x1aSAUCE00" + std::string("Kept") + std::string(116, ' ');

// A folder of the user's files, each kept to compare after a command.
struct Folder {
  TempDir dir;
  Folder() {
    WriteBytes(at("P.ZUV"), ZuvFile(BusyPicture()));
    WriteBytes(at("T.ZTX"), ZtxFile(core::TextLayer{}));
    WriteBytes(at("art.ans"), kEsc + "[44m  " + kEsc + "[1;33mHi\r\n" + kSauce);
    WriteBytes(at("autotag.ans"), kEsc + "[31mme\r\n");
    EXPECT_TRUE(WritePng(at("r.png"), PaletteImage(BusyPicture())));
    // sub has to exist for paths like sub/../r.png to resolve. They lead back to a file in this
    // folder by another spelling, which a plain comparison of names would miss.
    fs::create_directories(at("sub"));
    fs::create_directories(at("folder"));
    // The target is relative to the link's own folder, so link.ans leads to the P.ZUV beside it.
    fs::create_symlink("P.ZUV", at("link.ans"));
    // Both names share one inode, and neither is a link to the other. Only comparing the files
    // themselves, not their resolved paths, shows that writing hard.zuv would change r.png.
    fs::create_hard_link(at("r.png"), at("hard.zuv"));
    // Files of the user's under the names commands make up.
    for (const char* made : {"P.png", "r.zuv", "art.png", "P.ANS", "art.zuv"}) {
      // Each file's text includes its own name, so no two are alike and an overwritten one shows
      // up in Contents().
      WriteBytes(at(made), std::string("the user's own ") + made);
    }
  }
  fs::path at(const std::string& name) const { return dir.path() / name; }
  // Gives one "name=bytes" entry for each regular file, in the order of FileNames, so two
  // snapshots compare with ==. Folders are skipped. is_regular_file follows symbolic links, so
  // link.ans is listed with the bytes of P.ZUV.
  std::vector<std::string> Contents() const {
    std::vector<std::string> all;
    for (const std::string& name : FileNames(dir.path())) {
      if (fs::is_regular_file(at(name))) all.push_back(name + "=" + ReadByteString(at(name)));
    }
    return all;
  }
};

struct Refusal {
  const char* args;
  const char* message;  // a part of the one line on standard error
};

// Runs each case in a fresh Folder, so damage done by one cannot spoil or hide the next. Two
// snapshots are compared: the names catch a file added or removed, the contents catch one changed
// in place.
void ExpectRefusedUntouched(const std::vector<Refusal>& cases) {
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.args);
    Folder f;
    const std::set<std::string> names = FileNames(f.dir.path());
    const std::vector<std::string> before = f.Contents();
    const Cli cli = RunZuv(f.dir.path(), c.args);
    EXPECT_EQ(cli.status, 1);
    EXPECT_NE(cli.err.find(c.message), std::string::npos) << cli.err;
    // Exactly one newline means the refusal is a single line, with no usage text or second error
    // after it.
    EXPECT_EQ(std::count(cli.err.begin(), cli.err.end(), '\n'), 1) << cli.err;
    EXPECT_EQ(FileNames(f.dir.path()), names);
    EXPECT_EQ(f.Contents(), before);
  }
}

// ---- outputs that would replace an input, or each other ----------------------------

TEST(BatchOutputs, AnOutputThatIsAnInputOrTheOtherOutputIsAlwaysRefused) {
  // The rows with --force show that it does not lift this rule: it allows replacing an old output,
  // not an input. In the autotag.ans row the command line does not name that file as an input, yet
  // convert must count it as one.
  ExpectRefusedUntouched({
      {"import r.png -o r.png", "r.png would replace the input r.png"},
      {"import r.png -o r.png --force", "would replace the input"},
      {"import r.png -o sub/../r.png", "would replace the input r.png"},
      {"import r.png -o hard.zuv", "would replace the input"},  // a hard link
      {"open art.ans -o art.ans", "would replace the input art.ans"},
      {"open art.ans -o X.ZUV --text art.ans --force", "would replace the input art.ans"},
      {"open art.ans -o y.zuv --text y.zuv", "y.zuv is named for both the picture and the text"},
      {"open art.ans -o y.zuv --text sub/../y.zuv", "is named for both"},
      {"open art.ans -o P.ZUV --text P.ZUV --force", "is named for both"},
      {"convert P.ZUV -o link.ans", "would replace the input P.ZUV"},  // a symbolic link
      {"convert P.ZUV --text T.ZTX -o T.ZTX", "would replace the input T.ZTX"},
      {"convert P.ZUV -o autotag.ans", "would replace the input"},
      {"convert P.ZUV --autotag art.ans -o art.ans", "would replace the input art.ans"},
      {"render art.ans -o art.ans --force", "would replace the input art.ans"},
      {"export P.ZUV -o P.ZUV", "would replace the input P.ZUV"},
  });
}

TEST(BatchOutputs, AMadeUpNameThatIsThereAlreadyIsKept) {
  // With no -o, a command keeps the input's stem and changes the extension: P.ZUV gives P.png for
  // export and P.ANS for convert, art.ans gives art.png for render and art.zuv for open. Folder
  // has already put a file under each of these names.
  ExpectRefusedUntouched({
      {"export P.ZUV", "P.png is there already: name the PNG image with -o, or add --force"},
      {"import r.png", "r.zuv is there already: name the picture with -o, or add --force"},
      {"render art.ans", "art.png is there already"},
      {"convert P.ZUV", "P.ANS is there already"},
      {"open art.ans", "art.zuv is there already"},
  });
  // The user's own files under the names the commands would choose.
  Folder f;
  // With the five placeholders gone, the made-up names are free, and the first import and open
  // below can succeed.
  for (const char* made : {"P.png", "r.zuv", "art.png", "P.ANS", "art.zuv"}) fs::remove(f.at(made));
  // All the runs from here on share one folder, and each builds on the files the earlier ones
  // left, so their order matters.
  auto run = [&](const std::string& args) { return RunZuv(f.dir.path(), args); };
  ASSERT_EQ(run("import r.png").status, 0);
  const std::string png = ReadByteString(f.at("r.png"));
  // The way back is the danger here: import made r.zuv from r.png, so export makes up r.png, which
  // is the user's original image.
  Cli cli = run("export r.zuv");
  EXPECT_EQ(cli.status, 1);
  EXPECT_EQ(cli.err,
            "zuvenator export: r.png is there already: name the PNG image with -o, or add --force "
            "to replace it\n");
  EXPECT_EQ(ReadByteString(f.at("r.png")), png);

  ASSERT_EQ(run("open art.ans").status, 0);
  const std::string art = ReadByteString(f.at("art.ans"));
  cli = run("convert art.zuv");
  EXPECT_EQ(cli.status, 1);
  EXPECT_NE(cli.err.find("art.ans is there already"), std::string::npos) << cli.err;
  EXPECT_EQ(ReadByteString(f.at("art.ans")), art);  // its SAUCE record too
  // Opening again would replace the picture and the text layer made the first time.
  cli = run("open art.ans");
  EXPECT_EQ(cli.status, 1);
  EXPECT_NE(cli.err.find("art.zuv is there already"), std::string::npos) << cli.err;
  // Only the picture is removed. art.ztx from the first open stays, so this time the refusal has
  // to come from the second of the two names.
  fs::remove(f.at("art.zuv"));
  cli = run("open art.ans");
  EXPECT_NE(cli.err.find("art.ztx is there already: name the text layer with --text (or both "
                         "with -o), or add --force"),
            std::string::npos)
      << cli.err;
  // The picture's name was free, yet it must not be written: both names have to be checked before
  // either file is made.
  EXPECT_FALSE(fs::exists(f.at("art.zuv")));

  // --force, or a name given with -o, replaces as asked.
  EXPECT_EQ(run("export r.zuv --force").status, 0);
  // Different bytes prove that the file was really replaced, which the exit status alone would not
  // show.
  EXPECT_NE(ReadByteString(f.at("r.png")), png);
  EXPECT_EQ(run("open art.ans --force").status, 0);
  EXPECT_TRUE(fs::exists(f.at("art.zuv")));
  // The second round finds art.ans and again.zuv already there, so it shows that a name given with
  // -o replaces a file without --force.
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_EQ(run("convert art.zuv -o art.ans --seed 1 --no-text").status, 0);
    EXPECT_EQ(run("open art.ans -o again.zuv").status, 0);
  }
  // art.zuv is only read in the loop, so it still holds the picture from the forced open. Equality
  // means the picture came through the trip to ANSI and back unchanged.
  EXPECT_EQ(ReadByteString(f.at("again.zuv")), ReadByteString(f.at("art.zuv")));
}

// ---- open writes both files or neither --------------------------------------------

TEST(BatchOpen, AFailedTextLayerLeavesThePictureAsItWas) {
  // Three ways for the text layer to fail: its name is a folder, its parent folder does not exist,
  // or the file is read-only. The picture's own path is writable in all three, so only the text
  // layer can stop the command.
  for (const char* text : {"folder", "missing/E.ZTX", "locked.ztx"}) {
    SCOPED_TRACE(text);
    Folder f;
    WriteBytes(f.at("E.ZUV"), "the old picture");
    WriteBytes(f.at("locked.ztx"), "a layer kept as it is");
    ::chmod(f.at("locked.ztx").c_str(), 0444);
    const std::set<std::string> names = FileNames(f.dir.path());
    const Cli cli = RunZuv(f.dir.path(), std::string("open art.ans -o E.ZUV --text ") + text);
    EXPECT_EQ(cli.status, 1);
    EXPECT_NE(cli.err.find(std::string("cannot write ") + text), std::string::npos) << cli.err;
    EXPECT_EQ(ReadByteString(f.at("E.ZUV")), "the old picture");
    EXPECT_EQ(ReadByteString(f.at("locked.ztx")), "a layer kept as it is");
    EXPECT_EQ(FileNames(f.dir.path()), names);  // no temporary file either
  }
}

// ---- inputs that are no plain file ------------------------------------------------

TEST(BatchInputs, AFifoIsRefusedAtOnceByEveryReader) {
  struct Case {
    const char* args;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"convert pipe", 1, "cannot read pipe: not a file, but a named pipe"},
      {"convert P.ZUV --text pipe -o O.ANS", 1, "cannot read pipe: not a file"},
      {"convert P.ZUV --autotag pipe -o O.ANS", 1, "cannot read"},
      {"render pipe -o O.png", 1, "cannot read pipe: not a file, but a named pipe"},
      {"import pipe -o O.ZUV", 1, "cannot read pipe: not a file, but a named pipe"},
      {"export pipe -o O.png", 1, "cannot read pipe: not a file, but a named pipe"},
      {"open pipe -o O.ZUV", 1, "cannot read pipe: not a file, but a named pipe"},
      {"export P.ZUV -o pipe", 1, "cannot write pipe"},
      {"--headless --keys pipe", 2, "cannot read key script pipe: not a file, but a named pipe"},
      {"--headless --keys folder", 2, "not a file, but a folder"},
  };
  Folder f;
  // Opening a FIFO blocks until the other end is opened too, and nothing here ever does that. A
  // command that simply opened it, to read or to write, would hang.
  ASSERT_EQ(::mkfifo(f.at("pipe").c_str(), 0644), 0);
  const std::set<std::string> names = FileNames(f.dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // A reader that waited would wait for ever: timeout ends it with 124.
    const Cli cli = RunZuv(f.dir.path(), std::string("--version > /dev/null; timeout 20 '") +
                                             ZUV_EXECUTABLE + "' " + c.args);
    // The status comes from the last command of the shell line, the one under timeout. The
    // --version run before it only uses up the executable that RunZuv puts in front of its
    // arguments.
    EXPECT_EQ(cli.status, c.status) << cli.err;
    EXPECT_NE(cli.err.find(c.message), std::string::npos) << cli.err;
    EXPECT_EQ(FileNames(f.dir.path()), names);
  }
}

// ---- messages that say what the file is --------------------------------------------

TEST(BatchMessages, AFileForAnotherCommandIsNamedForWhatItIs) {
  Folder f;
  // A photo far larger than any picture file.
  WriteBytes(f.at("photo.jpg"), std::string("\xFF\xD8\xFF\xE0", 4) + std::string(259490, 'j'));
  WriteBytes(f.at("empty.ans"), "");
  WriteBytes(f.at("only.ans"), kSauce);
  // The last row also fixes an order: render would make up P.png, which Folder has put there, yet
  // the message must be about the kind of file. The input is therefore judged before the output's
  // name.
  const std::vector<Refusal> cases = {
      {"convert photo.jpg",
       "photo.jpg is a JPEG image, not a picture file: zuvenator import "
       "reads it"},
      {"export photo.jpg", "photo.jpg is a JPEG image, not a picture file"},
      {"convert art.ans -o O.ANS", "art.ans is ANSI art, not a picture file: zuvenator open"},
      {"convert P.ZUV --text art.ans", "art.ans is ANSI art, not a text layer file"},
      {"import P.ZUV -o O.ZUV",
       "P.ZUV is a picture file, not an image: zuvenator convert and "
       "export read it"},
      {"import art.ans -o O.ZUV",
       "art.ans is ANSI art, not an image: zuvenator open and render read it"},
      {"import T.ZTX", "T.ZTX is a text layer file, not an image"},
      {"render empty.ans", "empty.ans is empty: there is nothing to draw"},
      {"render only.ans", "only.ans holds nothing before its end-of-file byte"},
      {"render P.ZUV",
       "P.ZUV is a picture file, not an ANSI file: zuvenator convert turns it "
       "into one"},
  };
  const std::set<std::string> names = FileNames(f.dir.path());
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.args);
    const Cli cli = RunZuv(f.dir.path(), c.args);
    EXPECT_EQ(cli.status, 1);
    EXPECT_NE(cli.err.find(c.message), std::string::npos) << cli.err;
    EXPECT_EQ(std::count(cli.err.begin(), cli.err.end(), '\n'), 1) << cli.err;
    EXPECT_EQ(FileNames(f.dir.path()), names);
  }
}

TEST(BatchMessages, HelpForEachCommandAndUnknownWordsSaySo) {
  // The folder stays empty, so PIC.ANS and P.ZUV below do not exist. Help and option errors must
  // be settled before any input is opened.
  TempDir dir;
  struct Case {
    const char* args;
    int status;
    // Texts that must or must not appear; an empty list checks nothing.
    std::vector<std::string> outHas, outLacks, errHas;
  };
  // Help that was asked for goes to standard output with status 0. A mistake in the command line
  // goes to standard error with status 2, unlike the 1 used for work that was refused.
  const std::vector<Case> cases = {
      {"help", 0, {"zuvenator convert", "zuvenator open", "--force"}, {}, {}},
      {"convert --help", 0, {"zuvenator convert", "--stipple", "--force"}, {"--dither"}, {}},
      {"import -h", 0, {"zuvenator import", "--dither"}, {"--stipple"}, {}},
      {"open PIC.ANS --help", 0, {"zuvenator open", "neither"}, {"--scale"}, {}},
      {"render --help", 0, {"30,000 lines"}, {}, {}},
      {"help export", 0, {"--scale"}, {"--dither"}, {}},
      {"frobnicate", 2, {}, {}, {"unknown command frobnicate", "usage"}},
      {"help frobnicate", 2, {}, {}, {"unknown command frobnicate"}},
      {"--frobnicate", 2, {}, {}, {"unknown option --frobnicate", "usage"}},
      {"convert P.ZUV --frobnicate", 2, {}, {}, {"see zuvenator convert --help"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Cli cli = RunZuv(dir.path(), c.args);
    EXPECT_EQ(cli.status, c.status);
    for (const std::string& s : c.outHas) EXPECT_NE(cli.out.find(s), std::string::npos) << s;
    for (const std::string& s : c.outLacks) EXPECT_EQ(cli.out.find(s), std::string::npos) << s;
    for (const std::string& s : c.errHas) EXPECT_NE(cli.err.find(s), std::string::npos) << s;
    // The window's benchmark options are no part of any usage text.
    for (const char* bench : {"--idle-bench", "--auto-keys", "--latency-log", "--first-frame"}) {
      EXPECT_EQ(cli.out.find(bench), std::string::npos) << bench;
      EXPECT_EQ(cli.err.find(bench), std::string::npos) << bench;
    }
  }
}

// ---- render draws long art ------------------------------------------------------------

TEST(BatchRender, DrawsArtLongerThanAScreenfulOfPages) {
  TempDir dir;
  std::string art;
  for (int line = 0; line < 6000; ++line) art += kEsc + "[44m" + std::to_string(line) + "\r\n";
  WriteBytes(dir.path() / "LONG.ANS", art);
  const Cli cli = RunZuv(dir.path(), "render LONG.ANS -o LONG.png");
  ASSERT_EQ(cli.status, 0) << cli.err;
  // The height in the PNG's header: 16 pixel rows a line.
  const std::string png = ReadByteString(dir.path() / "LONG.png");
  // Guards the reads of bytes 20 to 23 below.
  ASSERT_GT(png.size(), 24u);
  // The height follows the 8-byte signature, the chunk's length and type (4 bytes each) and the
  // 4-byte width, so it starts at byte 20, highest byte first. For example, 96000 is stored as 00
  // 01 77 00.
  const uint32_t height = static_cast<uint8_t>(png[20]) << 24 |
                          static_cast<uint8_t>(png[21]) << 16 | static_cast<uint8_t>(png[22]) << 8 |
                          static_cast<uint8_t>(png[23]);
  EXPECT_GE(height, 6000u * 16);
  // Past 30,000 lines the image would grow without bound.
  WriteBytes(dir.path() / "LONGER.ANS", kEsc + "[30000Bx");
  const Cli longer = RunZuv(dir.path(), "render LONGER.ANS");
  EXPECT_EQ(longer.status, 1);
  EXPECT_NE(longer.err.find("at most 30000"), std::string::npos) << longer.err;
}

// ---- asked to end ------------------------------------------------------------------

// An uncompressed image large enough that reading and reducing it takes a while.
void WriteBigBmp(const fs::path& file, int side) {
  // BMP rows are padded to a multiple of four bytes: a side of 5 needs 15 bytes and takes 16,
  // while a side of 3000 needs exactly 9000.
  const int rowBytes = (side * 3 + 3) / 4 * 4;
  std::string bmp = "BM";
  // Appends the lowest byte first, as BMP stores its numbers. Each call adds to the end, so the
  // calls below must stay in the order of the header's fields.
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp += static_cast<char>(v >> (8 * i));
  };
  auto put16 = [&](uint16_t v) {
    bmp += static_cast<char>(v);
    bmp += static_cast<char>(v >> 8);
  };
  // The whole file's size: 14 bytes of file header and 40 of image header make 54, then come the
  // pixels. A side of 3000 gives 27,000,054 bytes.
  put32(54 + rowBytes * side);
  put32(0);
  put32(54);
  put32(40);
  put32(side);
  put32(side);
  put16(1);
  put16(24);
  put32(0);
  put32(rowBytes * side);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  std::string row(rowBytes, '\0');
  // Pixels are stored as blue, green, red. Blue and green rise together from 0 at the left to 254
  // at the right for a side of 3000, and red stays 0.
  for (int x = 0; x < side; ++x) row[x * 3] = row[x * 3 + 1] = static_cast<char>(x * 255 / side);
  // Every row is the same, so it makes no difference that BMP stores the bottom row first.
  for (int y = 0; y < side; ++y) bmp += row;
  WriteBytes(file, bmp);
}

TEST(BatchSignals, AnInterruptedCommandEndsLikeAShellToolAndWritesNothing) {
  TempDir dir;
  WriteBigBmp(dir.path() / "big.bmp", 3000);
  WriteBytes(dir.path() / "OLD.ZUV", "the old picture");
  const std::set<std::string> names = FileNames(dir.path());
  const std::string bmp = ReadByteString(dir.path() / "big.bmp");
  // A command that ended early must fail the test, not kill it with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  // Shells report a command ended by a signal as 128 plus its number: 2 for SIGINT gives 130, 15
  // for SIGTERM gives 143.
  for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SCOPED_TRACE(signal);
    // The picture comes through a pipe and stops half-way, so the signal always
    // finds the command at work, however fast the machine.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t pid = StartZuv(dir.path(), {"import", "-", "-o", "OLD.ZUV"}, pipeEnds[0]);
    ::close(pipeEnds[0]);
    ASSERT_GT(pid, 0);
    // Waits up to about two seconds for the command to install its handler. A signal sent sooner
    // would take the default action and kill the process, and the WIFEXITED check below would
    // fail.
    for (int i = 0; i < 2000 && !Catches(pid, signal); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(Catches(pid, signal));
    // write may take only part of the data, hence the loop. It also blocks while the pipe is full,
    // so getting through 13,500,027 bytes shows that the command is reading.
    for (size_t sent = 0; sent < bmp.size() / 2;) {
      const ssize_t n = ::write(pipeEnds[1], bmp.data() + sent, bmp.size() / 2 - sent);
      ASSERT_GT(n, 0);
      sent += static_cast<size_t>(n);
    }
    // Gives the command time to take what is left in the pipe. The write end stays open until
    // after waitpid, so the command sees no end of input and only the signal can end its wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, signal);
    int raw = 0;
    ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
    ::close(pipeEnds[1]);
    // The command must catch the signal and exit by itself; a process killed by it has no exit
    // status to compare.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), status);
    EXPECT_NE(ReadByteString(dir.path() / ".stderr").find("stopped, nothing written"),
              std::string::npos);
    // Removed before the names are compared, because it was not in the folder when they were
    // recorded.
    fs::remove(dir.path() / ".stderr");
    EXPECT_EQ(ReadByteString(dir.path() / "OLD.ZUV"), "the old picture");
    EXPECT_EQ(FileNames(dir.path()), names);
  }
  // Left alone, the same command does its work.
  const Cli cli = RunZuv(dir.path(), "import big.bmp -o OLD.ZUV");
  EXPECT_EQ(cli.status, 0) << cli.err;
  EXPECT_NE(ReadByteString(dir.path() / "OLD.ZUV"), "the old picture");
}

}  // namespace
