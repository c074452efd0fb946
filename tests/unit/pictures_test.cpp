// The three start-up pictures the build draws: each is a memory-image file whose
// payload, once the word pairs are exchanged back, holds a block image at byte 20
// that fits the picture buffer, shows something, and (for the dancing figure) has a
// whole pose inside each of the six rectangles the frames are cut from.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/dancing_fool.h"
#include "formats/pic.h"
#include "platform/block_image.h"
#include "platform/machine.h"
#include "platform/memory_image_file.h"

namespace {

namespace bi = platform::block_image;
namespace mif = platform::memory_image_file;

constexpr size_t kPictureBuffer = 40004;
constexpr size_t kImageAt = 20;

constexpr const auto& kFrames = core::kFoolFrameRects;
using Rect = core::FoolFrameRect;

std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(ZUV_PICTURE_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture as the program sees it after loading.
struct Picture {
  std::vector<uint8_t> stored;   // the payload as it is in the file
  std::vector<uint8_t> payload;  // with the word exchange undone
  bi::Size size;
  int At(int x, int y) const { return bi::PixelAt(payload, kImageAt, size, x, y); }
};

// Loads like the program: check the header against the buffer, copy the payload,
// exchange the words back, read the image header. Fails the test on any problem.
void Load(const std::string& name, Picture& out) {
  const std::vector<uint8_t> file = ReadFile(name);
  ASSERT_FALSE(file.empty()) << name << " missing from " << ZUV_PICTURE_DIR;
  const mif::Parsed parsed = mif::Check(file, kPictureBuffer);
  ASSERT_EQ(parsed.error, mif::ParseError::None)
      << name << ": " << platform::FailureText(mif::Describe(parsed.error));
  ASSERT_EQ(file.size(), mif::kHeaderBytes + parsed.length) << name << " has trailing bytes";
  out.stored.assign(file.begin() + mif::kHeaderBytes, file.end());
  ASSERT_GE(out.stored.size(), kImageAt + bi::kHeaderBytes + 32 * 4);
  out.payload = out.stored;
  formats::pic::ExchangeWords(out.payload);
  const auto size = bi::ReadSize(out.payload, kImageAt);
  ASSERT_TRUE(size.has_value());
  out.size = *size;
  ASSERT_EQ(out.payload.size(), kImageAt + bi::ByteSize(size->width, size->height))
      << name << ": the payload must hold exactly its block image";
}

TEST(PicturesTest, TitlePicturesAreFullScreenAndColourful) {
  for (const char* name : {"ZUVEN.PIC", "KOLIX.PIC"}) {
    SCOPED_TRACE(name);
    Picture pic;
    ASSERT_NO_FATAL_FAILURE(Load(name, pic));
    EXPECT_EQ(pic.size.width, platform::kWidth);
    EXPECT_EQ(pic.size.height, platform::kHeight);
    std::set<int> colours;
    int lit = 0;
    for (int y = 0; y < pic.size.height; ++y) {
      for (int x = 0; x < pic.size.width; ++x) {
        const int c = pic.At(x, y);
        colours.insert(c);
        lit += c != 0;
      }
    }
    EXPECT_GE(colours.size(), 8u);
    EXPECT_GT(lit, platform::kWidth * platform::kHeight / 3);
  }
}

TEST(PicturesTest, TitlePicturesDiffer) {
  Picture title, logo;
  ASSERT_NO_FATAL_FAILURE(Load("ZUVEN.PIC", title));
  ASSERT_NO_FATAL_FAILURE(Load("KOLIX.PIC", logo));
  EXPECT_NE(title.payload, logo.payload);
}

// A writer that forgot the exchange would leave a readable header where the file
// stores another word; every picture must only become an image after the exchange.
TEST(PicturesTest, FilesAreStoredWithTheWordsExchanged) {
  for (const char* name : {"ZUVEN.PIC", "KOLIX.PIC", "DFP.PIC"}) {
    SCOPED_TRACE(name);
    Picture pic;
    ASSERT_NO_FATAL_FAILURE(Load(name, pic));
    const auto raw = bi::ReadSize(pic.stored, kImageAt);
    ASSERT_TRUE(raw.has_value());
    EXPECT_FALSE(raw->width == pic.size.width && raw->height == pic.size.height);
  }
}

TEST(PicturesTest, DancerImageCoversEveryFrame) {
  Picture pic;
  ASSERT_NO_FATAL_FAILURE(Load("DFP.PIC", pic));
  for (const Rect& r : kFrames) {
    EXPECT_GT(pic.size.width, r.x2);
    EXPECT_GT(pic.size.height, r.y2);
  }
}

// Each frame holds a whole figure: enough lit pixels inside, and a black edge all
// round so no limb is cut off where the frame is cut from the picture.
TEST(PicturesTest, EachDancerFrameHoldsAWholeFigure) {
  Picture pic;
  ASSERT_NO_FATAL_FAILURE(Load("DFP.PIC", pic));
  for (size_t k = 0; k < kFrames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k + 1));
    const Rect& r = kFrames[k];
    int lit = 0, litEdge = 0;
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x) {
        if (pic.At(x, y) == 0) continue;
        ++lit;
        litEdge += x == r.x1 || x == r.x2 || y == r.y1 || y == r.y2;
      }
    }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(litEdge, 0);
  }
}

// Six poses, not one figure six times: compared over the area all frames share.
TEST(PicturesTest, DancerFramesShowSixDifferentPoses) {
  Picture pic;
  ASSERT_NO_FATAL_FAILURE(Load("DFP.PIC", pic));
  std::vector<std::vector<int>> frames;
  for (const Rect& r : kFrames) {
    std::vector<int> pixels;
    for (int y = 0; y < 81; ++y) {
      for (int x = 0; x < 59; ++x) pixels.push_back(pic.At(r.x1 + x, r.y1 + y));
    }
    frames.push_back(pixels);
  }
  for (size_t a = 0; a < frames.size(); ++a) {
    for (size_t b = a + 1; b < frames.size(); ++b) {
      EXPECT_NE(frames[a], frames[b]) << "frames " << a + 1 << " and " << b + 1;
    }
  }
}

// Through the machine, as the title screen does it: load into the picture buffer,
// undo the exchange and put the image at the origin.
TEST(PicturesTest, MachineShowsEachPictureAtTheOrigin) {
  for (const char* name : {"ZUVEN.PIC", "KOLIX.PIC", "DFP.PIC"}) {
    SCOPED_TRACE(name);
    Picture pic;
    ASSERT_NO_FATAL_FAILURE(Load(name, pic));
    platform::NullHost host;
    platform::Machine m(host);
    std::vector<std::string> failures;
    m.SetFailureHandler([&failures](platform::Failure failure) {
      const std::string d(platform::FailureText(failure));
      failures.push_back(d);
    });
    m.SetScreenMode(platform::ScreenMode::Graphics);
    m.SetDirectory(ZUV_PICTURE_DIR);
    std::array<uint8_t, kPictureBuffer> buffer{};
    ASSERT_TRUE(m.LoadMemoryImage(name, buffer, 0));
    formats::pic::ExchangeWords(buffer);
    m.PutBlock(0, 0, buffer, kImageAt, platform::PutMode::Replace);
    ASSERT_TRUE(failures.empty()) << failures.front();
    for (int y = 0; y < pic.size.height; y += 7) {
      for (int x = 0; x < pic.size.width; x += 3) {
        ASSERT_EQ(m.GetPixel(x, y), pic.At(x, y)) << x << "," << y;
      }
    }
  }
}

}  // namespace
