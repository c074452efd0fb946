// Files handed to the page: what each becomes in the program's directory, against
// what the command line makes of the same file, and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/web/uploads.h"
#include "platform/machine.h"
#include "support/batch_cli.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using frontend::web::ProgramName;
using frontend::web::Upload;
using frontend::web::UploadNames;
using frontend::web::UploadResult;
using testing_support::ReadByteString;
using testing_support::RunZuv;
using testing_support::TempDir;

// Compares two ways into the program: Put hands bytes to Upload, which writes into dir, the
// directory the machine resolves names in, while the tests run the real executable in cli on the
// same bytes. Results are then matched byte for byte between the two. scratch is the working space
// Upload is given and must stay apart from dir, because the tests list dir to prove that nothing
// but the results arrived. The host is declared before the machine since the machine is built from
// it.
struct Folders {
  TempDir dir, scratch, cli;
  platform::NullHost host;
  platform::Machine machine{host};
  Folders() { machine.SetDirectory(dir.path()); }
  // The span only borrows the string's bytes, so embedded zeros count and nothing depends on a
  // terminator. Names are resolved through the machine, which lets an upload meet a file already
  // in dir under another case.
  UploadResult Put(const std::string& name, const std::string& bytes) {
    return Upload(name, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                  scratch.path(),
                  [&](std::string_view typed) { return machine.ResolveName(typed, false); });
  }
  // A directory iterator gives no fixed order, so the names are sorted to compare as a list. The
  // order is by byte: capitals come first, "ART.ZTX" before "art.zuv".
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::string WriteFile(const fs::path& file, const std::string& bytes) {
  // Binary mode keeps CR LF and zero bytes as given. The stream is a temporary, closed at the end
  // of this statement, so the file is complete before a command reads it.
  std::ofstream(file, std::ios::binary) << bytes;
  return bytes;
}

std::string PngOf(const fs::path& scratch) {
  testing_support::Rgba image{37, 23, {}};
  // The casts wrap at 256, which varies the colours over the 851 pixels: at i = 37 the red is 259
  // - 256 = 3.
  for (int i = 0; i < image.width * image.height; ++i) {
    image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i),
                                             static_cast<uint8_t>(255 - i), 255});
  }
  const fs::path file = scratch / "made.png";
  // EXPECT rather than ASSERT, because a fatal assertion can not return from a function with a
  // value. The file stays in scratch, which the refusal test allows for.
  EXPECT_TRUE(testing_support::WritePng(file, image));
  return ReadByteString(file);
}

TEST(WebUploads, NamesAreCutAsTheFileNamePromptCutsThem) {
  struct Case {
    const char* upload;
    const char* extension;
    const char* kept;
  };
  // The stem ends at the first dot and is cut to eight characters. Unfit characters become
  // underscores byte by byte, so the two bytes of the accented letter give two. An empty stem, as
  // in ".hidden", becomes UPLOAD.
  const Case cases[] = {
      {"pic.png", ".ZUV", "pic.ZUV"},
      {"LONGNAME12.png", ".ZUV", "LONGNAME.ZUV"},
      {"a.b.c", ".ZTX", "a.ZTX"},
      {"my picture.zuv", ".zuv", "my_pictu.zuv"},
      {"caf\xC3\xA9.ans", ".ZTX", "caf__.ZTX"},
      {".hidden", ".ZUV", "UPLOAD.ZUV"},
      {"what?*.zuv", ".zuv", "what__.zuv"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramName(c.upload, c.extension), c.kept) << c.upload;
}

TEST(WebUploads, AnImageBecomesThePictureImportMakes) {
  Folders f;
  const std::string png = PngOf(f.scratch.path());
  WriteFile(f.cli.path() / "Photo.PNG", png);
  ASSERT_EQ(RunZuv(f.cli.path(), "import Photo.PNG").status, 0);

  const UploadResult r = f.Put("Photo.PNG", png);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.written, std::vector<std::string>{"Photo.ZUV"});
  // The picture alone is listed: the uploaded PNG itself must not stay in the directory.
  EXPECT_EQ(f.Names(), std::vector<std::string>{"Photo.ZUV"});
  EXPECT_EQ(ReadByteString(f.dir.path() / "Photo.ZUV"), ReadByteString(f.cli.path() / "Photo.ZUV"));
}

// Browsers save photos under names of other kinds: an image by its bytes is
// imported all the same, unless its name is one of the program's own files.
TEST(WebUploads, AnImageUnderAnotherNameIsImportedByItsBytes) {
  Folders f;
  const std::string png = PngOf(f.scratch.path());
  WriteFile(f.cli.path() / "Photo.PNG", png);
  ASSERT_EQ(RunZuv(f.cli.path(), "import Photo.PNG").status, 0);
  // One reference serves every case below, since the bytes are the same and the name alone varies.
  const std::string imported = ReadByteString(f.cli.path() / "Photo.ZUV");
  struct Case {
    const char* upload;
    const char* written;
  };
  const Case cases[] = {
      {"photo.jfif", "photo.ZUV"},
      {"shot.jpg_large", "shot.ZUV"},
      {"download", "download.ZUV"},
      {"IMG_0001.HEIC", "IMG_0001.ZUV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upload);
    const UploadResult r = f.Put(c.upload, png);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.written, std::vector<std::string>{c.written});
    EXPECT_EQ(ReadByteString(f.dir.path() / c.written), imported);
  }
  // The program's own kinds keep their bytes as they came.
  EXPECT_EQ(f.Put("odd.zuv", png).written, std::vector<std::string>{"odd.zuv"});
  EXPECT_EQ(ReadByteString(f.dir.path() / "odd.zuv"), png);
  // An image of a kind import does not read is refused with import's line.
  const std::string webp = std::string("RIFF\x24\0\0\0WEBPVP8 ", 16) + std::string(32, 'x');
  // The header above is built with its length, 16, because its zero bytes would otherwise end the
  // string after five characters.
  const UploadResult w = f.Put("photo.webp", webp);
  EXPECT_EQ(w.message,
            "zuvenator import: photo.webp is a WebP image, which import does not read: it reads "
            "PNG, JPEG, GIF, BMP and TGA");
  EXPECT_TRUE(w.written.empty());
  // Bytes of no image under a name of no kind are kept.
  EXPECT_EQ(f.Put("notes.txt", "words\n").written, std::vector<std::string>{"notes.txt"});
}

TEST(WebUploads, AnAnsiFileBecomesThePictureAndTextLayerOpenMakes) {
  Folders f;
  const std::string art = "\x1b[0;31;44m\xDF\xDC\xDB \xDF\x1b[0m\r\n\x1b[1;33mHi!\x1b[0m\r\n";
  WriteFile(f.cli.path() / "ART.ANS", art);
  ASSERT_EQ(RunZuv(f.cli.path(), "open ART.ANS").status, 0);

  // A picture of another case is replaced, not doubled.
  WriteFile(f.dir.path() / "art.zuv", "old");
  const UploadResult r = f.Put("ART.ANS", art);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.written, (std::vector<std::string>{"ART.ZUV", "ART.ZTX"}));
  // Two names, not three: the result reports "ART.ZUV", but the bytes went into the existing
  // "art.zuv", whose spelling stays on disk.
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"ART.ZTX", "art.zuv"}));
  EXPECT_EQ(ReadByteString(f.dir.path() / "art.zuv"), ReadByteString(f.cli.path() / "ART.ZUV"));
  EXPECT_EQ(ReadByteString(f.dir.path() / "ART.ZTX"), ReadByteString(f.cli.path() / "ART.ZTX"));
}

TEST(WebUploads, OtherFilesAndTheAutoTagAreKeptAsTheyAre) {
  Folders f;
  const std::string tag = "\x1b[1;32mMy own tag\x1b[0m\r\n";
  // An .ANS name would normally be converted, as ART.ANS is; this one name is exempt and its bytes
  // are stored unchanged.
  EXPECT_EQ(f.Put("AutoTag.ANS", tag).written, std::vector<std::string>{"AutoTag.ANS"});
  EXPECT_EQ(f.Put("old.zuv", "\xFD\x00\x00").written, std::vector<std::string>{"old.zuv"});
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"AutoTag.ANS", "old.zuv"}));
  EXPECT_EQ(ReadByteString(f.dir.path() / "AutoTag.ANS"), tag);
}

TEST(WebUploads, RefusesWhatTheCommandLineRefusesWithItsLine) {
  struct Case {
    const char* name;
    const char* command;
    std::string bytes;
  };
  Folders f;
  const std::string png = PngOf(f.scratch.path());
  // The name picks the command before the bytes do: a PNG called photo.ans is refused as open
  // refuses it, not imported. The last case gives its length, 9, to keep the zero bytes.
  const Case cases[] = {
      {"notes.png", "import", "these are words\n"},
      {"empty.gif", "import", ""},
      {"photo.ans", "open", png},
      {"pic.ans", "open", std::string("\xFD\x00\x00\x00\x00\x02\x00xy", 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(f.cli.path() / c.name, c.bytes);
    const testing_support::Cli cli = RunZuv(f.cli.path(), std::string(c.command) + " " + c.name);
    ASSERT_EQ(cli.status, 1);
    const UploadResult r = f.Put(c.name, c.bytes);
    // The command ends its line with a newline and the upload's message has none, so one is added
    // before comparing.
    EXPECT_EQ(r.message + "\n", cli.err);
    EXPECT_TRUE(r.written.empty());
    // The folders are shared by all cases, so a file left by an earlier refusal would fail here
    // too.
    EXPECT_TRUE(f.Names().empty());
    // Nothing is left behind where the file was held.
    EXPECT_TRUE(fs::is_empty(f.scratch.path()) ||
                fs::directory_iterator(f.scratch.path())->path().filename() == "made.png");
  }
}

// The page asks before an upload writes over a file of the program's: the names
// it asks about are the names the upload then writes.
TEST(WebUploads, TheNamesAskedAboutAreTheNamesWritten) {
  Folders f;
  const std::string png = PngOf(f.scratch.path());
  const std::string art = "\x1b[1;33mHi\x1b[0m\r\n";
  const std::pair<const char*, std::string> cases[] = {{"Sunset at sea.png", png},
                                                       {"photo.jfif", png},
                                                       {"ART.ans", art},
                                                       {"autotag.ans", art},
                                                       {"notes.txt", "x"}};
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
    // The two arguments may be evaluated in either order, so the names must agree whether or not
    // the upload has been written yet. UploadNames is given no directory, just the name and the
    // bytes.
    EXPECT_EQ(UploadNames(name, data), f.Put(name, bytes).written);
  }
}

}  // namespace
