// The batch commands on standard input and output: "-" as the input reads
// standard input (a pipe too), "-o -" writes standard output, with the same
// bytes a file would get, nothing else on standard output, and one line for
// what cannot be done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "core/text_layer.h"
#include "support/batch_cli.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const std::string kEsc = "\x1b";

struct Folder {
  TempDir dir;
  Folder() {
    Picture p = BusyPicture();
    const core::TextLayer layer = TextOver(p);
    WriteBytes(at("P.ZUV"), ZuvFile(p));
    WriteBytes(at("T.ZTX"), ZtxFile(layer));
    WriteBytes(at("art.ans"),
               kEsc + "[44m  " + kEsc + "[1;33mHi " + kEsc + "[0;31m\xdb\xdc\xdf\r\n");
    EXPECT_TRUE(WritePng(at("r.png"), PaletteImage(BusyPicture())));
  }
  fs::path at(const std::string& name) const { return dir.path() / name; }
};

// A shell command line in the folder, "zuv " standing for the executable.
Cli Shell(const fs::path& dir, std::string line) {
  const std::string exe = "'" ZUV_EXECUTABLE "' ";
  for (size_t at = line.find("zuv "); at != std::string::npos; at = line.find("zuv ", at)) {
    line.replace(at, 4, exe);
    at += exe.size();
  }
  const fs::path out = dir / ".stdout", err = dir / ".stderr";
  const std::string command = "cd '" + dir.string() + "' && { " + line + " ; } > '" + out.string() +
                              "' 2> '" + err.string() + "'";
  const int raw = std::system(command.c_str());
  Cli r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadByteString(out);
  r.err = ReadByteString(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

TEST(BatchStreams, StandardInputAndOutputCarryTheBytesAFileWould) {
  struct Case {
    const char* toFiles;   // writes A.* (and A.ZTX for open)
    const char* streamed;  // the same work through a pipe and standard output
    const char* file;      // what the first wrote that the second sends out
    const char* alsoSame;  // a file each writes that must match ("" for none)
  };
  const std::vector<Case> cases = {
      {"zuv convert P.ZUV -o A.ANS --seed 7 --no-autotag --text T.ZTX",
       "cat P.ZUV | zuv convert - -o - --seed 7 --no-autotag --text T.ZTX", "A.ANS", ""},
      // The text layer from standard input, the picture named.
      {"zuv convert P.ZUV -o A.ANS --seed 7 --no-autotag --text T.ZTX",
       "zuv convert P.ZUV -o - --seed 7 --no-autotag --text - < T.ZTX", "A.ANS", ""},
      {"zuv render art.ans -o A.png", "cat art.ans | zuv render - -o -", "A.png", ""},
      {"zuv import r.png -o A.ZUV --dither ordered",
       "cat r.png | zuv import - -o - --dither ordered", "A.ZUV", ""},
      {"zuv export P.ZUV -o A.png --scale 3", "cat P.ZUV | zuv export - --scale 3 -o -", "A.png",
       ""},
      // A regular file as standard input is read as well as a pipe.
      {"zuv export P.ZUV -o A.png", "zuv export - -o - < P.ZUV", "A.png", ""},
      {"zuv open art.ans -o A.ZUV --text A.ZTX", "cat art.ans | zuv open - -o - --text B.ZTX",
       "A.ZUV", "A.ZTX=B.ZTX"},
      // The text layer alone to standard output, the picture to its file.
      {"zuv open art.ans -o A.ZUV --text A.ZTX", "zuv open - -o B.ZUV --text - < art.ans", "A.ZTX",
       "A.ZUV=B.ZUV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.streamed);
    Folder f;
    const Cli files = Shell(f.dir.path(), c.toFiles);
    ASSERT_EQ(files.status, 0) << files.err;
    const std::set<std::string> before = FileNames(f.dir.path());
    const Cli streamed = Shell(f.dir.path(), c.streamed);
    ASSERT_EQ(streamed.status, 0) << streamed.err;
    EXPECT_EQ(streamed.err, "");
    const std::string want = ReadByteString(f.at(c.file));
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(streamed.out == want) << FirstDifference(streamed.out, want);
    const std::string same = c.alsoSame;
    std::set<std::string> added;
    for (const std::string& name : FileNames(f.dir.path())) {
      if (!before.count(name)) added.insert(name);
    }
    if (same.empty()) {
      EXPECT_TRUE(added.empty()) << "no file of its own, not even a temporary one";
    } else {
      const std::string a = same.substr(0, same.find('=')), b = same.substr(same.find('=') + 1);
      EXPECT_EQ(added, std::set<std::string>{b});
      EXPECT_EQ(ReadByteString(f.at(a)), ReadByteString(f.at(b)));
    }
  }
}

TEST(BatchStreams, WhatCannotBeStreamsIsRefusedInOneLine) {
  struct Case {
    const char* line;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      // No name for an output can be made from standard input's.
      {"zuv import - < r.png", 2, "name it with -o"},
      {"cat P.ZUV | zuv convert - --seed 1", 2, "name it with -o"},
      {"zuv open - < art.ans", 2, "name it with -o"},
      {"zuv render - --force < art.ans", 2, "name it with -o"},
      // open's two files: only one of them can be the stream.
      {"zuv open art.ans -o -", 2, "name the text layer with --text FILE"},
      {"zuv open art.ans -o - --text -", 2, "standard output cannot carry both"},
      // Standard input serves one input.
      {"zuv convert - -o - --text - < P.ZUV", 2, "standard input can be read for one input only"},
      // The limits hold for a pipe as for a file.
      {"head -c 67108865 /dev/zero | zuv import - -o X.ZUV", 1,
       "standard input is too large (more than 67108864 bytes)"},
      {"zuv convert - -o X.ANS < r.png", 1,
       "standard input is a PNG image, not a picture file: zuvenator import reads it"},
      {"zuv render - -o X.png < /dev/null", 1, "standard input is empty"},
      // Only "-" may be a pipe: a named one still is refused at once.
      {"mkfifo F.ans && zuv render F.ans -o X.png", 1, "not a file, but a named pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Folder f;
    const std::set<std::string> before = FileNames(f.dir.path());
    const Cli cli = Shell(f.dir.path(), c.line);
    EXPECT_EQ(cli.status, c.status);
    EXPECT_EQ(cli.out, "");
    EXPECT_NE(cli.err.find(c.message), std::string::npos) << cli.err;
    EXPECT_EQ(std::count(cli.err.begin(), cli.err.end(), '\n'), 1) << cli.err;
    std::set<std::string> after = FileNames(f.dir.path());
    after.erase("F.ans");
    EXPECT_EQ(after, before);
  }
}

// zuvenator with its standard input and output given as descriptors; returns the
// process id.
pid_t StartWith(const fs::path& dir, int in, int out, const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  std::vector<std::string> words = args;
  std::string exe = ZUV_EXECUTABLE;
  std::vector<char*> argv{exe.data()};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int err = ::open((dir / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
      ::chdir(dir.c_str()) != 0) {
    ::_exit(126);
  }
  ::execv(exe.c_str(), argv.data());
  ::_exit(127);
}

TEST(BatchStreams, AReaderThatWentAwayIsAWriteErrorNotACrash) {
  Folder f;
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);  // nobody reads
  const int in = ::open(f.at("P.ZUV").c_str(), O_RDONLY);
  const pid_t pid = StartWith(f.dir.path(), in, pipeEnds[1], {"export", "-", "-o", "-"});
  ::close(pipeEnds[1]);
  ::close(in);
  int raw = 0;
  ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(ReadByteString(f.at(".stderr")),
            "zuvenator export: cannot write standard output: Broken pipe\n");
}

TEST(BatchStreams, CtrlCEndsAWaitForStandardInput) {
  for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SCOPED_TRACE(signal);
    Folder f;
    const std::set<std::string> before = FileNames(f.dir.path());
    int in[2];
    ASSERT_EQ(::pipe(in), 0);
    const int out = ::open("/dev/null", O_WRONLY);
    // Half a picture sent, and the writer keeps the pipe open.
    const std::string picture = ZuvFile(BusyPicture());
    ASSERT_EQ(::write(in[1], picture.data(), 4000), 4000);
    const pid_t pid = StartWith(f.dir.path(), in[0], out, {"convert", "-", "-o", "X.ANS"});
    ::close(in[0]);
    ::close(out);
    for (int i = 0; i < 2000 && !Catches(pid, signal); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(Catches(pid, signal));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(pid, signal);
    int raw = 0;
    ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
    ::close(in[1]);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), status);
    EXPECT_EQ(ReadByteString(f.at(".stderr")), "zuvenator convert: stopped, nothing written\n");
    std::set<std::string> after = FileNames(f.dir.path());
    after.erase(".stderr");
    EXPECT_EQ(after, before);
  }
}

}  // namespace
