// The file services of the emulated PC, against real files in a fresh folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/machine.h"

namespace fs = std::filesystem;

namespace {

// Test data in which a shifted copy shows up. Steps of 13 give 256 different values in a row, and
// the i >> 8 term moves each following block by one: with seed 5, byte 0 is 5, byte 1 is 18 and
// byte 256 is 6, not 5 again.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 8));
  return v;
}

std::string Bytes(const std::vector<uint8_t>& v) {
  return std::string(v.begin(), v.end());
}

// Gives each test an empty folder of its own and a machine that works in it. Failures the machine
// reports are collected as text, and a test drains them with TakeFailures, so each check sees only
// what was reported since the one before.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name, process id and a running number together keep the folders of parallel or repeated
    // runs apart.
    dir_ =
        fs::temp_directory_path() / ("zuv-files-" + std::string(info->name()) + "-" +
                                     std::to_string(::getpid()) + "-" + std::to_string(serial++));
    // A process id can come round again, so a folder left by an earlier run is emptied first; the
    // tests compare complete listings.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    m_.SetDirectory(dir_);
    // The handler only records and returns, so the failed call carries on to its own false or 0
    // result and a test can check both the result and the report.
    m_.SetFailureHandler([this](platform::Failure failure) {
      const std::string d(platform::FailureText(failure));
      failures_.push_back(d);
    });
  }
  void TearDown() override {
    std::error_code ec;
    // The owner's rights are put back before the folder is deleted. Both calls take an error code,
    // so a failed clean-up does not throw out of the teardown.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  void Put(const fs::path& rel, const std::string& bytes) {
    fs::path p = rel.is_absolute() ? rel : dir_ / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the machine is asked to open it.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string Get(const fs::path& rel) {
    std::ifstream in(rel.is_absolute() ? rel : dir_ / rel, std::ios::binary);
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every entry under the folder, relative to it, sorted: shows stray temp files.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      names.push_back(fs::relative(e.path(), dir_).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Hands over the list and leaves an empty one behind, so a second call without new failures
  // gives an empty list.
  std::vector<std::string> TakeFailures() { return std::exchange(failures_, {}); }

  // Must stay declared before m_, which is built from it: members are constructed in this order
  // and destroyed in reverse.
  platform::NullHost host_;
  platform::Machine m_{host_};
  fs::path dir_;
  std::vector<std::string> failures_;
};

using Failures = std::vector<std::string>;

// ---- names -----------------------------------------------------------------------

TEST_F(FilesTest, NamesIgnoreCaseForReadingAndReplacing) {
  int h = m_.CreateTextFile("AutoTag.ANS");
  ASSERT_GT(h, 0);
  m_.WriteText(h, "first", true);
  m_.CloseFile(h);

  h = m_.OpenTextFile("autotag.ans");
  ASSERT_GT(h, 0);
  EXPECT_EQ(m_.ReadTextLine(h), "first");
  m_.CloseFile(h);

  // A write under another spelling replaces the file and keeps its name.
  h = m_.CreateTextFile("AUTOTAG.ans");
  m_.WriteText(h, "second", true);
  m_.CloseFile(h);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"AutoTag.ANS"}));
  EXPECT_EQ(Get("AutoTag.ANS"), "second\r\n");

  // A new name is created as typed.
  ASSERT_TRUE(m_.SaveMemoryImage("NewPic.Zuv", Pattern(4, 1), 0, 4));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "NewPic.Zuv"));
  EXPECT_EQ(TakeFailures(), Failures{});
}

// Needs a file system that tells upper from lower case, because both spellings have to exist side
// by side. Without an exact match PIC.ZUV wins, since 'P' (0x50) sorts before 'p' (0x70).
TEST_F(FilesTest, ExactSpellingWinsOverOtherCases) {
  Put("pic.zuv", "lower");
  Put("PIC.ZUV", "upper");
  EXPECT_EQ(m_.ResolveName("PIC.ZUV", true), dir_ / "PIC.ZUV");
  EXPECT_EQ(m_.ResolveName("pic.zuv", true), dir_ / "pic.zuv");
  // No exact spelling: the first match in byte order, the same every time.
  EXPECT_EQ(m_.ResolveName("Pic.Zuv", true), dir_ / "PIC.ZUV");
}

TEST_F(FilesTest, BackslashAndSlashSeparateFoldersMatchedIgnoringCase) {
  fs::create_directories(dir_ / "Art" / "Old");
  std::vector<uint8_t> table = Pattern(50, 9);
  ASSERT_TRUE(m_.SaveMemoryImage("art\\OLD\\pic.zuv", table, 0, 50));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "Art" / "Old" / "pic.zuv"));

  std::vector<uint8_t> back(50);
  ASSERT_TRUE(m_.LoadMemoryImage("ART/old\\PIC.ZUV", back, 0));
  EXPECT_EQ(back, table);

  // ".." and "." work as on DOS; an absolute path is taken as typed.
  ASSERT_TRUE(m_.LoadMemoryImage("Art\\..\\art\\.\\old\\pic.zuv", back, 0));
  // The folder part is the real one, but ART, OLD and PIC.ZUV differ in case from what is on the
  // disk, so an absolute path gets the case-blind match too.
  ASSERT_TRUE(m_.LoadMemoryImage((dir_ / "ART" / "OLD" / "PIC.ZUV").string(), back, 0));
  EXPECT_EQ(TakeFailures(), Failures{});
}

TEST_F(FilesTest, EmptyDirectoryMeansTheProcessCurrentDirectory) {
  // This machine is never given a directory, unlike the fixture's own.
  platform::Machine m(host_);
  fs::path before = fs::current_path();
  fs::current_path(dir_);
  Put("Here.Txt", "x");
  // Both sides are made canonical because the temporary folder may be reached through a symbolic
  // link, and then the same file has two spellings.
  EXPECT_EQ(fs::weakly_canonical(m.ResolveName("HERE.TXT", true)),
            fs::weakly_canonical(dir_ / "Here.Txt"));
  // The current directory belongs to the whole process, so it is put back for the tests that
  // follow.
  fs::current_path(before);
}

TEST_F(FilesTest, BadNamesFailWithNoEffect) {
  fs::create_directories(dir_ / "Art");
  std::vector<uint8_t> table(20, 0x55);
  // An empty name, an existing folder, names that end in a separator, and wildcards. Each of the
  // four calls below must report exactly one failure, hence the count of 4.
  for (const char* name : {"", "Art", "art\\", "new\\", "a*.zuv", "a?.zuv"}) {
    SCOPED_TRACE(std::string("name \"") + name + "\"");
    EXPECT_FALSE(m_.SaveMemoryImage(name, table, 0, 20));
    EXPECT_FALSE(m_.LoadMemoryImage(name, table, 0));
    EXPECT_EQ(m_.CreateTextFile(name), 0);
    EXPECT_EQ(m_.OpenTextFile(name), 0);
    EXPECT_EQ(TakeFailures(), Failures(4, "Bad file name"));
  }
  EXPECT_EQ(table, std::vector<uint8_t>(20, 0x55));
  // "new\" must not have created a folder, and no temporary file may be left.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Art"}));
}

TEST_F(FilesTest, MissingFilesAndFolders) {
  Put("plain.txt", "not a folder");
  std::vector<uint8_t> table(10);
  struct Case {
    const char* name;
    const char* failure;
  };
  // The failure tells which part is missing: the last one gives "File not found", a folder on the
  // way gives "Path not found". A plain file used as a folder counts as a missing folder.
  const Case cases[] = {
      {"nothere.zuv", "File not found"},
      {"nofolder\\x.zuv", "Path not found"},
      {"plain.txt\\x.zuv", "Path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(m_.LoadMemoryImage(c.name, table, 0));
    EXPECT_EQ(m_.OpenTextFile(c.name), 0);
    EXPECT_EQ(TakeFailures(), Failures(2, c.failure));
  }
}

// ---- saving ----------------------------------------------------------------------

TEST_F(FilesTest, SaveIntoAMissingFolderOrBelowAFileLeavesNothingBehind) {
  Put("plain.txt", "not a folder");
  std::vector<uint8_t> table = Pattern(100, 2);
  for (const char* name : {"nofolder\\x.zuv", "plain.txt\\x.zuv"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(m_.SaveMemoryImage(name, table, 0, 100));
    EXPECT_EQ(m_.CreateTextFile(name), 0);
    EXPECT_EQ(TakeFailures(), Failures(2, "Path not found"));
  }
  // The failed calls must not create the missing folder either, so the listing still holds the one
  // file put there.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"plain.txt"}));
  EXPECT_EQ(Get("plain.txt"), "not a folder");
}

TEST_F(FilesTest, MemoryImageFileLayoutByteForByte) {
  std::vector<uint8_t> table = Pattern(300, 5);
  ASSERT_TRUE(m_.SaveMemoryImage("LAYOUT.ZUV", table, 10, 260));
  std::string file = Get("LAYOUT.ZUV");
  ASSERT_EQ(file.size(), 7u + 260);
  // The signature byte, four zero bytes, then the payload length with its low byte first: 260 is
  // 0x0104, stored as 04 01. The explicit length 7 is needed because the zeros would otherwise end
  // the string after one character.
  EXPECT_EQ(file.substr(0, 7), std::string("\xFD\0\0\0\0\x04\x01", 7));
  EXPECT_EQ(file.substr(7), Bytes(std::vector<uint8_t>(table.begin() + 10, table.begin() + 270)));

  // A picture save: 7 header bytes and 7,993 payload bytes.
  std::vector<uint8_t> picture(40004);
  ASSERT_TRUE(m_.SaveMemoryImage("PIC.ZUV", picture, 0, 7993));
  EXPECT_EQ(fs::file_size(dir_ / "PIC.ZUV"), 8000u);

  // A start just past the last byte is allowed as long as nothing is to be saved; the file is then
  // the header alone.
  ASSERT_TRUE(m_.SaveMemoryImage("EMPTY.ZUV", table, 300, 0));
  EXPECT_EQ(Get("EMPTY.ZUV"), std::string("\xFD\0\0\0\0\0\0", 7));
  EXPECT_EQ(TakeFailures(), Failures{});
}

// Start plus count may not pass the end of the table: 60 + 41 is 101 in a table of 100. A start of
// 101 is refused even with a count of 0, while a start equal to the size is accepted.
TEST_F(FilesTest, SaveBeyondTheTableIsAnIllegalCall) {
  std::vector<uint8_t> table(100);
  std::vector<uint8_t> huge(70000);
  EXPECT_FALSE(m_.SaveMemoryImage("A.ZUV", table, 0, 101));
  EXPECT_FALSE(m_.SaveMemoryImage("A.ZUV", table, 60, 41));
  EXPECT_FALSE(m_.SaveMemoryImage("A.ZUV", table, 101, 0));
  // The header's length field cannot say more than 65,535 bytes.
  EXPECT_FALSE(m_.SaveMemoryImage("A.ZUV", huge, 0, 65536));
  EXPECT_EQ(TakeFailures(), Failures(4, "Illegal function call"));
  EXPECT_TRUE(m_.SaveMemoryImage("A.ZUV", huge, 0, 65535));
  EXPECT_TRUE(Entries() == std::vector<std::string>{"A.ZUV"});
}

// The old file is far longer than the new one, so a save that wrote over it in place would leave a
// tail. The result is 7 header bytes plus 10 of payload, 17 in all.
TEST_F(FilesTest, SaveReplacesTheOldFileWhole) {
  Put("Pic.Zuv", std::string(9000, 'x'));
  std::vector<uint8_t> table = Pattern(10, 3);
  ASSERT_TRUE(m_.SaveMemoryImage("PIC.ZUV", table, 0, 10));
  EXPECT_EQ(Get("Pic.Zuv").size(), 17u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Pic.Zuv"}));
}

TEST_F(FilesTest, ReadOnlyTargetIsRefusedAndKept) {
  Put("KEEP.ZUV", "old");
  // Only the file loses its write bits; the folder stays writable, and there a rename over the
  // file would succeed. The refusal therefore has to come from looking at the file's own
  // permissions.
  fs::permissions(dir_ / "KEEP.ZUV",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::vector<uint8_t> table = Pattern(10, 3);
  EXPECT_FALSE(m_.SaveMemoryImage("keep.zuv", table, 0, 10));
  // The text file is refused when it is created, with handle 0, and not first at its close.
  EXPECT_EQ(m_.CreateTextFile("Keep.Zuv"), 0);
  EXPECT_EQ(TakeFailures(), Failures(2, "Permission denied"));
  EXPECT_EQ(Get("KEEP.ZUV"), "old");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"KEEP.ZUV"}));
}

// Makes writes past `bytes` fail for this process, as a full disk would; the limit
// holds for every user, root included.
class FileSizeLimit {
 public:
  // Ignoring SIGXFSZ comes first: by default that signal ends the process, while an ignored one
  // lets the write return an error that the file code can report.
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal handler does, so there is no moment with the low limit
  // in force and the deadly default action active.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST_F(FilesTest, FailedSaveKeepsThePreviousFile) {
  std::string old(100, 'o');
  Put("PIC.ZUV", old);
  std::vector<uint8_t> table = Pattern(40004, 4);
  {
    // The limit covers the whole process, including test output sent to a file, so it lives in a
    // block that ends before the checks. The image needs 7 + 7993 = 8000 bytes, four times what is
    // allowed.
    FileSizeLimit limit(2000);
    EXPECT_FALSE(m_.SaveMemoryImage("pic.zuv", table, 0, 7993));
  }
  EXPECT_EQ(TakeFailures(), Failures{"Disk full"});
  EXPECT_EQ(Get("PIC.ZUV"), old);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"PIC.ZUV"}));
}

TEST_F(FilesTest, FailedTextWriteIsReportedAtCloseAndKeepsThePreviousFile) {
  Put("AutoTag.ANS", "old line\r\n");
  int h;
  {
    FileSizeLimit limit(2000);
    h = m_.CreateTextFile("autotag.ans");
    ASSERT_GT(h, 0);
    // Each line is 78 characters plus carriage return and line feed, so 100 lines make 8000 bytes
    // against a limit of 2000. Still no failure may be reported until the close.
    for (int i = 0; i < 100; ++i) m_.WriteText(h, std::string(78, 'x'), true);
    EXPECT_EQ(TakeFailures(), Failures{});
    m_.CloseFile(h);
  }
  EXPECT_EQ(TakeFailures(), Failures{"Disk full"});
  EXPECT_EQ(Get("AutoTag.ANS"), "old line\r\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"AutoTag.ANS"}));
  // The handle is gone after its failed close.
  m_.CloseFile(h);
  EXPECT_EQ(TakeFailures(), Failures{"Bad file number"});
}

TEST_F(FilesTest, AHandlerThatEndsTheProgramFindsTheFilesCleanedUp) {
  Put("AutoTag.ANS", "old line\r\n");
  int h = m_.CreateTextFile("AutoTag.ANS");
  // Unlike the fixture's handler this one throws, so CloseFile does not return normally. The
  // temporary file must be gone and the old one intact all the same when the exception arrives
  // here.
  m_.SetFailureHandler([](platform::Failure failure) {
    const std::string d(platform::FailureText(failure));
    throw platform::ProgramEnd::Failed(d);
  });
  {
    FileSizeLimit limit(100);
    m_.WriteText(h, std::string(5000, 'y'), false);
    EXPECT_THROW(m_.CloseFile(h), platform::ProgramEnd);
  }
  EXPECT_EQ(Get("AutoTag.ANS"), "old line\r\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"AutoTag.ANS"}));
}

// ---- loading ---------------------------------------------------------------------

TEST_F(FilesTest, LoadCopiesThePayloadFromTheFirstByteOnly) {
  std::vector<uint8_t> payload = Pattern(7993, 8);
  std::vector<uint8_t> source(8000, 0);
  std::copy(payload.begin(), payload.end(), source.begin());
  ASSERT_TRUE(m_.SaveMemoryImage("P.ZUV", source, 0, 7993));
  // Trailing bytes after the declared payload are never copied.
  Put("Tail.zuv", Get("P.ZUV") + std::string(500, '\x77'));

  // The filler 0xAA marks untouched bytes. The payload goes to 20000 up to 27992, and the
  // stretches on both sides must still hold the filler.
  std::vector<uint8_t> table(40004, 0xAA);
  ASSERT_TRUE(m_.LoadMemoryImage("tail.ZUV", table, 20000));
  EXPECT_EQ(std::vector<uint8_t>(table.begin() + 20000, table.begin() + 27993), payload);
  EXPECT_TRUE(
      std::all_of(table.begin(), table.begin() + 20000, [](uint8_t b) { return b == 0xAA; }));
  EXPECT_TRUE(std::all_of(table.begin() + 27993, table.end(), [](uint8_t b) { return b == 0xAA; }));
  EXPECT_EQ(TakeFailures(), Failures{});
}

TEST_F(FilesTest, RefusedImagesLeaveTheTableUnchanged) {
  // Builds an image whose declared length need not match the payload that follows, low byte first:
  // 1001 is 0x03E9 and becomes E9 03. The four bytes after the signature are not zero here, so the
  // cases that load also show that their values do not matter.
  auto image = [](uint16_t declared, size_t actual) {
    std::string f("\xFD\x12\x34\x56\x78", 5);
    f += static_cast<char>(declared & 0xFF);
    f += static_cast<char>(declared >> 8);
    f += std::string(actual, '\x5A');
    return f;
  };
  struct Case {
    const char* what;
    std::string file;
    size_t first;
    const char* failure;  // nullptr: loads
  };
  // The room is the table's 1000 bytes less the start: from 401 only 599 are left, so 600 are
  // refused, while from 400 they fit exactly. A file without the signature byte, the empty one
  // included, has the wrong mode; one that has it but stops too early is past its end.
  const Case cases[] = {
      {"foreign signature", "\xFE" + image(10, 10).substr(1), 0, "Bad file mode"},
      {"empty file", "", 0, "Bad file mode"},
      {"a text file", "Hello there\r\n", 0, "Bad file mode"},
      {"one byte longer than the room", image(1001, 1001), 0, "Out of memory"},
      {"room counted from the first byte", image(600, 600), 401, "Out of memory"},
      {"truncated payload", image(500, 499), 0, "Input past end of file"},
      {"truncated header", std::string("\xFD\0\0", 3), 0, "Input past end of file"},
      {"first byte beyond the table", image(0, 0), 1001, "Illegal function call"},
      {"fills the room exactly", image(600, 600), 400, nullptr},
      {"nothing declared at the end of the table", image(0, 0), 1000, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("T.ZUV", c.file);
    std::vector<uint8_t> table(1000, 0xAA);
    // The table is filled anew for each case, so a refused load that had already copied part of
    // its data would show up as a changed byte.
    bool loaded = m_.LoadMemoryImage("t.zuv", table, c.first);
    if (c.failure) {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(TakeFailures(), Failures{c.failure});
      EXPECT_EQ(table, std::vector<uint8_t>(1000, 0xAA));
    } else {
      EXPECT_TRUE(loaded);
      EXPECT_EQ(TakeFailures(), Failures{});
      // For the case that starts at 1000 this range is empty and the check holds by itself; for
      // the start at 400 it covers the 600 loaded bytes.
      EXPECT_TRUE(std::all_of(table.begin() + static_cast<long>(c.first), table.end(),
                              [](uint8_t b) { return b == 0x5A; }));
    }
  }
}

// ---- the start-up pictures -------------------------------------------------------

TEST_F(FilesTest, StartUpPicturesFallBackToThePictureFoldersInOrder) {
  fs::path first = dir_ / "first", second = dir_ / "second";
  // An image with one byte of payload. That byte is a letter that tells which copy of a picture
  // was loaded.
  auto imageOf = [](char c) { return std::string("\xFD\0\0\0\0\x01\0", 7) + c; };
  Put(first / "kolix.pic", imageOf('k'));
  Put(first / "DFP.PIC", imageOf('1'));
  Put(second / "DFP.PIC", imageOf('2'));
  Put(second / "ZUVEN.PIC", imageOf('z'));
  Put(first / "OTHER.PIC", imageOf('o'));
  Put(first / "Pic.Zuv", imageOf('p'));
  // The order matters: DFP.PIC lies in both folders and the copy in the first must win, while
  // ZUVEN.PIC is found only after the first has been passed over.
  m_.SetPictureFolders({first, second});

  // Gives the letter of the copy that was loaded, or '-' when the load failed.
  auto loaded = [&](const char* name) {
    std::vector<uint8_t> table(1, 0);
    return m_.LoadMemoryImage(name, table, 0) ? static_cast<char>(table[0]) : '-';
  };
  EXPECT_EQ(loaded("zuven.pic"), 'z');
  EXPECT_EQ(loaded("KOLIX.PIC"), 'k');
  EXPECT_EQ(loaded("Dfp.Pic"), '1');
  EXPECT_EQ(TakeFailures(), Failures{});

  // Nothing else is looked up outside the current folder, nor a picture named
  // with a folder.
  EXPECT_EQ(loaded("OTHER.PIC"), '-');
  EXPECT_EQ(loaded("PIC.ZUV"), '-');
  EXPECT_EQ(loaded("sub\\ZUVEN.PIC"), '-');
  EXPECT_EQ(TakeFailures(), (Failures{"File not found", "File not found", "Path not found"}));

  // A copy in the current folder comes first.
  Put("Zuven.Pic", imageOf('h'));
  EXPECT_EQ(loaded("ZUVEN.PIC"), 'h');

  // Writing never goes to the picture folders.
  std::vector<uint8_t> table{'w'};
  ASSERT_TRUE(m_.SaveMemoryImage("KOLIX.PIC", table, 0, 1));
  EXPECT_EQ(Get(first / "kolix.pic"), imageOf('k'));
  EXPECT_EQ(Get("KOLIX.PIC"), imageOf('w'));
  // A lookup for writing gives the typed spelling in the current folder, although the first
  // picture folder holds a DFP.PIC.
  EXPECT_EQ(m_.ResolveName("dfp.pic", false), dir_ / "dfp.pic");
}

// ---- text files ------------------------------------------------------------------

TEST_F(FilesTest, TextLinesEndAtCarriageReturnsAndLineFeeds) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> lines;
  };
  // A carriage return takes one line feed after it along, and a line feed alone also ends a line.
  // So "\r\n" is one end but "\n\r" is two. Lines keep at most 4096 bytes: of 5000 the last 904
  // are dropped, and reading goes on with the next line.
  const Case cases[] = {
      {"DOS line ends", "one\r\ntwo\r\n", {"one", "two"}},
      {"last line without an end", "one\r\ntwo", {"one", "two"}},
      {"lone carriage returns", "one\rtwo\r", {"one", "two"}},
      {"empty lines", "one\r\n\r\n\r\ntwo\r\n", {"one", "", "", "two"}},
      {"lone line feeds end lines", "one\ntwo\n", {"one", "two"}},
      {"line feeds and carriage returns mixed", "a\nb\r\nc\rd\n", {"a", "b", "c", "d"}},
      {"line feed before carriage return is two ends", "one\n\rtwo", {"one", "", "two"}},
      {"only one line feed is skipped", "one\r\n\ntwo", {"one", "", "two"}},
      {"an overlong line is cut and its rest passed over",
       std::string(5000, 'x') + "\r\nnext\r\n",
       {std::string(4096, 'x'), "next"}},
      {"an overlong line of line feeds alone",
       "a\n" + std::string(4097, 'y') + "\nb",
       {"a", std::string(4096, 'y'), "b"}},
      {"a line of exactly 4,096 bytes is whole",
       std::string(4096, 'z') + "\r\nnext",
       {std::string(4096, 'z'), "next"}},
      {"an overlong last line", std::string(9000, 'w'), {std::string(4096, 'w')}},
      {"a lone line end", "\r\n", {""}},
      {"empty file", "", {}},
      {"other control bytes are data",
       std::string("\x1b[0m\0\x1a\xff", 7) + "\r\n",
       {std::string("\x1b[0m\0\x1a\xff", 7)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("LINES.TXT", c.file);
    int h = m_.OpenTextFile("lines.txt");
    ASSERT_GT(h, 0);
    // The loop below stops at ten lines, more than any case holds, so an end of file that is never
    // reached fails the comparison instead of hanging the test.
    std::vector<std::string> lines;
    while (!m_.AtEndOfFile(h) && lines.size() < 10) lines.push_back(m_.ReadTextLine(h));
    EXPECT_EQ(lines, c.lines);
    // Reading once more at the end gives an empty line and a failure, which is how a caller can
    // tell it from a line that is really empty.
    EXPECT_EQ(m_.ReadTextLine(h), "");
    EXPECT_EQ(TakeFailures(), Failures{"Input past end of file"});
    m_.CloseFile(h);
    EXPECT_EQ(TakeFailures(), Failures{});
  }
}

TEST_F(FilesTest, TextIsWrittenByteForByteAndAppearsAtClose) {
  Put("OUT.ANS", "old");
  int h = m_.CreateTextFile("out.ans");
  ASSERT_GT(h, 0);
  // The explicit length keeps the zero byte: seven characters of escape sequence, two block
  // characters and the zero make 10. With the line end that is 12, and "tag" with its own line end
  // brings the file to 17.
  m_.WriteText(h, std::string("\x1b[1;33m\xdb\xdc\0", 10), false);
  m_.WriteText(h, "", true);
  m_.WriteText(h, "tag", true);
  // The text goes elsewhere until the close, so the old content can still be read under the name
  // while the new file is open.
  EXPECT_EQ(Get("OUT.ANS"), "old");
  m_.CloseFile(h);
  EXPECT_EQ(Get("OUT.ANS"), std::string("\x1b[1;33m\xdb\xdc\0\r\ntag\r\n", 17));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"OUT.ANS"}));

  // Creating and closing at once leaves an empty file.
  m_.CloseFile(m_.CreateTextFile("Blank.Txt"));
  EXPECT_EQ(Get("Blank.Txt"), "");
  EXPECT_EQ(TakeFailures(), Failures{});
}

TEST_F(FilesTest, SeveralTextFilesAtOnce) {
  Put("autotag.ans", "tag 1\r\ntag 2\r\n");
  int out = m_.CreateTextFile("PIC.ANS");
  int in = m_.OpenTextFile("AUTOTAG.ANS");
  ASSERT_GT(out, 0);
  ASSERT_GT(in, 0);
  EXPECT_NE(in, out);
  while (!m_.AtEndOfFile(in)) m_.WriteText(out, m_.ReadTextLine(in), true);
  m_.CloseFile(in);
  m_.CloseFile(out);
  EXPECT_EQ(Get("PIC.ANS"), "tag 1\r\ntag 2\r\n");
  EXPECT_EQ(TakeFailures(), Failures{});
}

// Two different failures: an open handle used in the wrong direction is a bad file mode, a number
// that is not open is a bad file number.
TEST_F(FilesTest, WrongHandles) {
  Put("IN.TXT", "line\r\n");
  int in = m_.OpenTextFile("in.txt");
  int out = m_.CreateTextFile("out.txt");
  m_.WriteText(in, "x", true);
  EXPECT_EQ(m_.ReadTextLine(out), "");
  EXPECT_EQ(TakeFailures(), (Failures{"Bad file mode", "Bad file mode"}));

  for (int bad : {0, -1, 999}) {
    m_.WriteText(bad, "x", true);
    EXPECT_EQ(m_.ReadTextLine(bad), "");
    m_.CloseFile(bad);
    // A handle that is not open counts as being at its end, so a loop that reads until the end
    // stops. This call reports nothing, which is why three failures are expected from four calls.
    EXPECT_TRUE(m_.AtEndOfFile(bad));
    EXPECT_EQ(TakeFailures(), Failures(3, "Bad file number")) << bad;
  }
  m_.CloseFile(in);
  m_.CloseFile(in);
  EXPECT_EQ(TakeFailures(), Failures{"Bad file number"});
  // The failed operations changed nothing.
  m_.CloseFile(out);
  EXPECT_EQ(Get("OUT.TXT").size(), 0u);
  EXPECT_EQ(Get("IN.TXT"), "line\r\n");
}

TEST_F(FilesTest, OpeningAMissingTextFile) {
  EXPECT_EQ(m_.OpenTextFile("autotag.ans"), 0);
  EXPECT_EQ(TakeFailures(), Failures{"File not found"});
}

TEST_F(FilesTest, EachOperationSpendsTheFileCostOnce) {
  Put("IN.TXT", "a\r\n");
  std::vector<uint8_t> table(100);
  // Returns how far the machine's own clock moved during the operation. That is not real time, so
  // an exact comparison is possible.
  auto cost = [&](auto op) {
    int64_t before = m_.clock().micros();
    op();
    return m_.clock().micros() - before;
  };
  int in = 0, out = 0;
  EXPECT_EQ(cost([&] { m_.SaveMemoryImage("A.ZUV", table, 0, 100); }), platform::cost::kFileOp);
  EXPECT_EQ(cost([&] { m_.LoadMemoryImage("A.ZUV", table, 0); }), platform::cost::kFileOp);
  // A load that finds no file costs as much as one that succeeds.
  EXPECT_EQ(cost([&] { m_.LoadMemoryImage("NONE.ZUV", table, 0); }), platform::cost::kFileOp);
  EXPECT_EQ(cost([&] { in = m_.OpenTextFile("IN.TXT"); }), platform::cost::kFileOp);
  EXPECT_EQ(cost([&] { m_.ReadTextLine(in); }), platform::cost::kFileOp);
  EXPECT_EQ(cost([&] { m_.CloseFile(in); }), platform::cost::kFileOp);
  EXPECT_EQ(cost([&] { out = m_.CreateTextFile("OUT.TXT"); }), platform::cost::kFileOp);
  EXPECT_EQ(cost([&] { m_.WriteText(out, "x", true); }), platform::cost::kFileOp);
  EXPECT_EQ(cost([&] { m_.CloseFile(out); }), platform::cost::kFileOp);
}

// ---- the directory listing -------------------------------------------------------

// Names the program types are code page 437; on the disk they are UTF-8, so a
// shell or a file manager shows them as the program does.
TEST_F(FilesTest, NamesAreUtf8OnTheDisk) {
  struct Case {
    const char* typed;   // code page 437
    const char* onDisk;  // UTF-8
  };
  // A hex escape takes in each hex digit that follows it, so in a new case the character after an
  // escape must not be 0 to 9 or a to f, or the string has to be split.
  const Case cases[] = {
      {"caf\x82.ZTX", "caf\xc3\xa9.ZTX"},                                      // e acute
      {"\x84rger.zuv", "\xc3\xa4rger.zuv"},                                    // a umlaut
      {"BOX\xc9\xcd\xbb.ANS", "BOX\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97.ANS"},  // box lines
      {"\x01smile.ZUV", "\xe2\x98\xbasmile.ZUV"},  // a glyph of a control code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onDisk);
    // The folder is made anew for each case, so the listing can be compared with a single name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::vector<uint8_t> payload = Pattern(40, 3);
    ASSERT_TRUE(m_.SaveMemoryImage(c.typed, payload, 0, payload.size()));
    EXPECT_EQ(Entries(), std::vector<std::string>{c.onDisk});
    std::vector<uint8_t> back(40);
    ASSERT_TRUE(m_.LoadMemoryImage(c.typed, back, 0));
    EXPECT_EQ(back, payload);
    EXPECT_EQ(TakeFailures(), Failures{});
  }
  // Text files and folders alike.
  fs::create_directories(dir_ / "M\xc3\xbcsik");
  const int h = m_.CreateTextFile("m\x81sik\\Caf\x82.ans");
  m_.WriteText(h, "x", false);
  m_.CloseFile(h);
  EXPECT_EQ(Get("M\xc3\xbcsik/Caf\xc3\xa9.ans"), "x");
  EXPECT_EQ(TakeFailures(), Failures{});
}

TEST_F(FilesTest, UnicodeNamesMatchTheirCodePage437FormIgnoringCase) {
  Put("caf\xc3\xa9.ZTX", "old");
  struct Case {
    const char* typed;
    bool found;
  };
  const Case cases[] = {
      {"caf\x82.ZTX", true},
      {"CAF\x90.ztx", true},   // E acute, the capital of e acute
      {"CAFE.ZTX", false},     // a plain e is another letter
      {"caf\x8a.ZTX", false},  // e grave
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int h = m_.OpenTextFile(c.typed);
    EXPECT_EQ(h != 0, c.found);
    if (h) {
      EXPECT_EQ(m_.ReadTextLine(h), "old");
      m_.CloseFile(h);
    }
    // Drops the "not found" reports of the cases that are meant to miss, so that the final check
    // starts from an empty list.
    TakeFailures();
  }
  // A save under another case replaces the file that is there.
  const int h = m_.CreateTextFile("CAF\x90.ZTX");
  m_.WriteText(h, "new", false);
  m_.CloseFile(h);
  EXPECT_EQ(Entries(), std::vector<std::string>{"caf\xc3\xa9.ZTX"});
  EXPECT_EQ(Get("caf\xc3\xa9.ZTX"), "new");
  // A name written raw in code page 437 (by an older version) is still found.
  Put("old\x82.ZUV", "raw");
  // The byte 0x82 alone is not valid UTF-8, so the name on the disk is compared as it stands;
  // typed 0x90 is the capital of that letter.
  const int raw = m_.OpenTextFile("OLD\x90.zuv");
  ASSERT_NE(raw, 0);
  EXPECT_EQ(m_.ReadTextLine(raw), "raw");
  m_.CloseFile(raw);
  EXPECT_EQ(TakeFailures(), Failures{});
}

TEST(Cp437Names, EveryByteSurvivesTheTripToUtf8AndBack) {
  // Zero is left out, as it cannot be part of a file name.
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = platform::Utf8FromCp437(one);
    EXPECT_EQ(platform::Cp437FromUtf8(utf8), one) << b;
    // Only printable ASCII stays one byte. Control codes and 0x7F turn into the glyphs the code
    // page shows for them, which take several bytes in UTF-8.
    EXPECT_EQ(utf8.size() == 1, b >= 0x20 && b < 0x7F) << b;
  }
  // No form in code page 437: the stand-in; bytes that are not UTF-8: as they are.
  EXPECT_EQ(platform::Cp437FromUtf8("\xe4\xb8\xad\xe6\x96\x87.ZUV"), "??.ZUV");
  EXPECT_EQ(platform::Cp437FromUtf8("a\x82\xff"), "a\x82\xff");
}

// Adds seven files and a folder whose name also ends in .zuv. The folder is missing from the
// expected lists, so these tests also check that folders are not listed. The machine's screen is
// read back to see what was printed.
class ListFilesTest : public FilesTest {
 protected:
  void SetUp() override {
    // Has to run first: Put writes into the folder that the base class creates.
    FilesTest::SetUp();
    for (const char* name :
         {"b.zuv", "A.ZUV", "pic.ans", "LONGERNAME.zuv", "README", "c.ZuV", "Notes.txt"}) {
      Put(name, "x");
    }
    fs::create_directories(dir_ / "folder.zuv");
  }
  std::string Row(int row) {
    std::string text;
    for (int col = 1; col <= platform::kTextCols; ++col) {
      text += static_cast<char>(m_.ReadScreenChar(row, col));
    }
    // On a blank row the search gives npos, and adding 1 wraps it to 0, so the result is an empty
    // string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // Collects the names from the whole screen, row by row and left to right. It splits at blanks,
  // so it suits only names without spaces, and text left from an earlier listing would be counted
  // too.
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (int row = 1; row <= platform::kTextRows; ++row) {
      std::istringstream words(Row(row));
      for (std::string w; words >> w;) names.push_back(w);
    }
    return names;
  }
};

// The order ignores case, so b.zuv comes between A.ZUV and c.ZuV. Names are padded to 13 cells,
// and the cursor ends at the start of the line below.
TEST_F(ListFilesTest, NamesSortedInColumnsOfThirteen) {
  m_.ListFiles("*.ZUV");
  EXPECT_EQ(Row(1), "A.ZUV        b.zuv        c.ZuV        LONGERNAME.zuv");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(m_.TextCursorPos(), std::make_pair(2, 1));
  EXPECT_EQ(TakeFailures(), Failures{});
}

TEST_F(ListFilesTest, PatternsMatchIgnoringCase) {
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const std::vector<std::string> all = {"A.ZUV",     "b.zuv",   "c.ZuV", "LONGERNAME.zuv",
                                        "Notes.txt", "pic.ans", "README"};
  // "*.*" and "readme.*" also match README, which has no point, as on DOS. A "?" stands for one
  // character, so "?.zuv" leaves out LONGERNAME.zuv.
  const Case cases[] = {
      {"", all},
      {"*", all},
      {"*.*", all},
      {"*.ans", {"pic.ans"}},
      {"?.zuv", {"A.ZUV", "b.zuv", "c.ZuV"}},
      {"*NAME*", {"LONGERNAME.zuv"}},
      {"readme.*", {"README"}},
      {"n?tes.t*t", {"Notes.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Listed reads the whole screen, so the names of the case before must be wiped and the cursor
    // sent home.
    m_.ClearScreen();
    m_.Locate(1, 1);
    m_.ListFiles(c.pattern);
    EXPECT_EQ(Listed(), c.names);
    EXPECT_EQ(TakeFailures(), Failures{});
  }
}

TEST_F(ListFilesTest, LongNamesTakeMoreColumnsAndLinesWrap) {
  Put("AVERYLONGFILENAME.zuv", "x");  // 21 characters: two columns
  m_.ListFiles("*.zuv");
  // The first line uses five columns, 1 + 2 + 1 + 1. LONGERNAME.zuv has 14 characters and needs
  // two more, which would make seven, so it moves to the next line.
  EXPECT_EQ(Row(1), "A.ZUV        AVERYLONGFILENAME.zuv     b.zuv        c.ZuV");
  EXPECT_EQ(Row(2), "LONGERNAME.zuv");
  EXPECT_EQ(m_.TextCursorPos(), std::make_pair(3, 1));
}

TEST_F(ListFilesTest, ThreeColumnsOnTheGraphicsGridFromTheCurrentRow) {
  m_.SetScreenMode(platform::ScreenMode::Graphics);
  m_.Locate(5, 1);
  // The lines are A, b and c; then LONGERNAME, which fills two columns, and Notes; then pic and
  // README. Starting from row 5 that leaves the cursor on row 8.
  m_.ListFiles("");  // 7 names, one of them two columns wide: three lines
  EXPECT_EQ(m_.TextCursorPos(), std::make_pair(8, 1));
  m_.Locate(10, 1);
  m_.ListFiles("?.ZUV");  // exactly one full line
  // A line that is exactly full must not be followed by an extra blank one: the cursor moves down
  // by one row, from 10 to 11.
  EXPECT_EQ(m_.TextCursorPos(), std::make_pair(11, 1));
  EXPECT_EQ(TakeFailures(), Failures{});
}

TEST_F(ListFilesTest, NoMatchFailsAndPrintsNothing) {
  m_.Locate(3, 1);
  m_.ListFiles("*.ZTX");
  EXPECT_EQ(TakeFailures(), Failures{"File not found"});
  EXPECT_EQ(Listed(), std::vector<std::string>{});
  // The cursor has not moved, so not even a line end was printed.
  EXPECT_EQ(m_.TextCursorPos(), std::make_pair(3, 1));

  m_.ListFiles("nofolder\\*.ZUV");
  EXPECT_EQ(TakeFailures(), Failures{"Path not found"});
}

TEST_F(ListFilesTest, AFolderPartListsThatFolder) {
  Put("Art/Old.zuv", "x");
  Put("Art/new.ZUV", "x");
  m_.ListFiles("art\\*.zuv");
  // The names come without their folder, and the order again ignores case, which puts "new" before
  // "Old".
  EXPECT_EQ(Listed(), (std::vector<std::string>{"new.ZUV", "Old.zuv"}));
}

TEST_F(ListFilesTest, AFileBeingWrittenIsNotListedUnderItsTemporaryName) {
  int h = m_.CreateTextFile("NEW.ANS");
  // While the handle is open, NEW.ANS does not appear under its own name either; the list is just
  // the seven files of the set-up.
  m_.ListFiles("*");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A.ZUV", "b.zuv", "c.ZuV", "LONGERNAME.zuv",
                                                "Notes.txt", "pic.ans", "README"}));
  m_.CloseFile(h);
}

TEST_F(ListFilesTest, UnicodeNamesAreListedInCodePage437) {
  // Clears away the files of the set-up, so that the row below holds only the names made here.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  for (const char* name : {"caf\xc3\xa9.ZUV", "\xe4\xb8\xad\xe6\x96\x87.ZUV", "\xc3\xa4rger.zuv",
                           "BOX\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97.ZUV", "plain.txt"}) {
    Put(name, "x");
  }
  m_.ListFiles("*.zuv");
  // One screen cell a character, so the columns stay 13 wide.
  EXPECT_EQ(Row(1), "??.ZUV       BOX\xc9\xcd\xbb.ZUV   caf\x82.ZUV     \x84rger.zuv");
  EXPECT_EQ(TakeFailures(), Failures{});
  m_.ClearScreen();
  m_.Locate(1, 1);
  m_.ListFiles("CAF\x90.*");
  EXPECT_EQ(Listed(), std::vector<std::string>{"caf\x82.ZUV"});
  EXPECT_EQ(TakeFailures(), Failures{});
}

}  // namespace
