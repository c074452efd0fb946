// Starting the program with a picture: `zuvenator FILE` (and the headless
// runner's --open FILE) loads it into the Canvas once the working screen is up,
// as P's Load does; ANSI art and images are made into a picture of a free name
// first, and no file of the user's is replaced.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "core/text_layer.h"
#include "support/batch_cli.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The keys that pass the title screens, save the Canvas as OUT.ZUV and quit.
const std::string kSaveAndQuit = "  p{Enter}OUT{Enter}qy";

Cli Headless(const fs::path& dir, const std::string& args, const std::string& keys) {
  WriteBytes(dir / ".keys", keys);
  const Cli cli = RunZuv(dir, "--headless --keys .keys " + args);
  fs::remove(dir / ".keys");
  return cli;
}

TEST(StartPicture, OpenLoadsThePictureAsPsLoadDoes) {
  TempDir dir;
  Picture p = BusyPicture();
  WriteBytes(dir.path() / "IN.ZUV", ZuvFile(p));
  // What the program saves after loading the picture with P's Load.
  ASSERT_EQ(Headless(dir.path(), "", "  p2{Enter}IN{Enter}" + kSaveAndQuit.substr(2)).status, 0);
  const std::string loadedByHand = ReadByteString(dir.path() / "OUT.ZUV");
  fs::remove(dir.path() / "OUT.ZUV");

  for (const char* how : {"--open IN.ZUV", "IN.ZUV", "--open ./IN.ZUV"}) {
    SCOPED_TRACE(how);
    const Cli cli = Headless(dir.path(), how, kSaveAndQuit);
    ASSERT_EQ(cli.status, 0) << cli.err;
    const std::string saved = ReadByteString(dir.path() / "OUT.ZUV");
    EXPECT_TRUE(saved == loadedByHand) << FirstDifference(saved, loadedByHand);
    EXPECT_EQ(Differences(ZuvPicture(dir.path() / "OUT.ZUV"), p), 0);
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"IN.ZUV", "OUT.ZUV"}));
    fs::remove(dir.path() / "OUT.ZUV");
  }
  // Without it the Canvas starts white.
  ASSERT_EQ(Headless(dir.path(), "", kSaveAndQuit).status, 0);
  EXPECT_NE(Differences(ZuvPicture(dir.path() / "OUT.ZUV"), p), 0);
}

TEST(StartPicture, ArtAndImagesBecomeAPictureOfAFreeName) {
  struct Case {
    const char* input;
    std::vector<std::string> there;  // the user's files already in the folder
    std::string made;                // the picture made and loaded
    std::vector<std::string> alsoMade;
  };
  const std::vector<Case> cases = {
      {"art.ans", {}, "art.zuv", {"art.ztx"}},
      // A picture or a text layer under a name, in any case, keeps it taken.
      {"art.ans", {"ART.ZUV", "art-1.ztx"}, "art-2.zuv", {"art-2.ztx"}},
      {"PHOTO.PNG", {}, "PHOTO.ZUV", {}},
      {"PHOTO.PNG", {"PHOTO.ZUV"}, "PHOTO-1.ZUV", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + (" with " + std::to_string(c.there.size()) + " taken"));
    TempDir dir;
    Picture p = BusyPicture();
    WriteBytes(dir.path() / "IN.ZUV", ZuvFile(p));
    ASSERT_EQ(RunZuv(dir.path(), "convert IN.ZUV -o art.ans --no-tag --no-autotag --seed 1").status,
              0);
    ASSERT_TRUE(WritePng(dir.path() / "PHOTO.PNG", PaletteImage(p)));
    for (const std::string& name : c.there) WriteBytes(dir.path() / name, "the user's " + name);
    const std::set<std::string> before = FileNames(dir.path());

    const Cli cli = Headless(dir.path(), c.input, kSaveAndQuit);
    ASSERT_EQ(cli.status, 0) << cli.err;
    std::set<std::string> want = before;
    want.insert(c.made);
    want.insert("OUT.ZUV");
    for (const std::string& name : c.alsoMade) want.insert(name);
    EXPECT_EQ(FileNames(dir.path()), want);
    for (const std::string& name : c.there) {
      EXPECT_EQ(ReadByteString(dir.path() / name), "the user's " + name);
    }
    // The art and the image both come back as the picture they were made of.
    EXPECT_EQ(Differences(ZuvPicture(dir.path() / c.made), p), 0);
    EXPECT_EQ(Differences(ZuvPicture(dir.path() / "OUT.ZUV"), p), 0);
    EXPECT_NE(cli.err.find(c.made), std::string::npos) << cli.err;
  }
}

TEST(StartPicture, WhatCannotBeOpenedSaysSoBeforeAnyScreen) {
  struct Case {
    const char* args;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"--headless --keys .keys MISSING.ZUV", 1, "cannot open MISSING.ZUV: No such file"},
      {"--headless --keys .keys --open folder", 1, "cannot open folder: not a file, but a folder"},
      {"--headless --keys .keys T.ZTX", 1, "T.ZTX is a text layer file, not a picture"},
      {"--headless --keys .keys --open", 2, "usage"},
      {"--headless --keys .keys A.ZUV B.ZUV", 2, "one picture to open only"},
      // A word that is neither a command nor a file's name stays an unknown command.
      {"frobnicate", 2, "unknown command frobnicate"},
      {"--headless --keys .keys junk.bin", 1, "zuvenator import: junk.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    TempDir dir;
    fs::create_directories(dir.path() / "folder");
    WriteBytes(dir.path() / "T.ZTX", ZtxFile(core::TextLayer{}));
    WriteBytes(dir.path() / "A.ZUV", ZuvFile(BusyPicture()));
    WriteBytes(dir.path() / "B.ZUV", ZuvFile(BusyPicture()));
    WriteBytes(dir.path() / "junk.bin", std::string(100, '\x01'));
    WriteBytes(dir.path() / ".keys", kSaveAndQuit);
    const std::set<std::string> before = FileNames(dir.path());
    const Cli cli = RunZuv(dir.path(), c.args);
    EXPECT_EQ(cli.status, c.status);
    EXPECT_EQ(cli.out, "") << "no screen was shown";
    EXPECT_NE(cli.err.find(c.message), std::string::npos) << cli.err;
    EXPECT_EQ(FileNames(dir.path()), before);
  }
}

}  // namespace
