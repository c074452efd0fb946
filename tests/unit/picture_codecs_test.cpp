// The picture and text layer codecs on bytes in memory: what they accept, what
// they refuse and why, and that what they write reads back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/block_image.h"
#include "formats/memory_image.h"
#include "formats/ztx.h"
#include "formats/zuv.h"

namespace {

namespace bi = formats::block_image;
using formats::Error;

formats::zuv::Canvas Stripes() {
  formats::zuv::Canvas c;
  for (int y = 0; y < formats::zuv::kCanvasHeight; ++y) {
    for (int x = 0; x < formats::zuv::kCanvasWidth; ++x) c.at(x, y) = (x * 3 + y) % 16;
  }
  return c;
}

// A memory image whose payload is one w x h block image of colour x % 16.
std::vector<uint8_t> PictureOf(int w, int h, size_t extra = 0) {
  std::vector<uint8_t> payload(bi::ByteSize(w, h) + extra, 0);
  bi::Begin(payload, 0, {w, h});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) bi::SetPixelAt(payload, 0, {w, h}, x, y, x % 16);
  }
  return formats::memory_image::Encode(payload);
}

TEST(ZuvCodec, TheProgramsOwnSaveReadsBack) {
  const formats::zuv::Canvas canvas = Stripes();
  const std::vector<uint8_t> file = formats::zuv::Encode(canvas);
  ASSERT_EQ(file.size(), 8000u);  // every .ZUV the program saves
  const formats::zuv::Decoded decoded = formats::zuv::Decode(file);
  ASSERT_EQ(decoded.error, Error::None);
  EXPECT_EQ(decoded.canvas.pixels, canvas.pixels);
}

TEST(ZuvCodec, WiderAndSmallerImagesAreCutOrPaddedToTheCanvas) {
  // A backup is 81 columns wide: its two columns right of the Canvas are left out.
  const formats::zuv::Decoded wide = formats::zuv::Decode(PictureOf(81, 151));
  ASSERT_EQ(wide.error, Error::None);
  EXPECT_EQ(wide.canvas.at(78, 150), 78 % 16);
  const formats::zuv::Decoded small = formats::zuv::Decode(PictureOf(10, 5));
  ASSERT_EQ(small.error, Error::None);
  EXPECT_EQ(small.canvas.at(9, 4), 9);
  EXPECT_EQ(small.canvas.at(10, 4), 0);
  EXPECT_EQ(small.canvas.at(9, 5), 0);
}

TEST(ZuvCodec, RefusesWhatIsNoPicture) {
  std::vector<uint8_t> cut = PictureOf(79, 151);
  cut.resize(cut.size() - 1);
  std::vector<uint8_t> shortImage = PictureOf(79, 151);
  shortImage[5] = 100;  // the payload ends long before the image it declares
  shortImage[6] = 0;
  struct Case {
    std::string name;
    std::vector<uint8_t> file;
    Error error;
  };
  const std::vector<Case> cases = {
      {"empty", {}, Error::NotAMemoryImage},
      {"foreign", {'P', 'N', 'G', 0, 0, 0, 0, 0}, Error::NotAMemoryImage},
      {"header cut short", {0xFD, 0, 0}, Error::Truncated},
      {"payload cut short", cut, Error::Truncated},
      {"image longer than its payload", shortImage, Error::NoCanvasImage},
      {"off the screen to the right", PictureOf(201, 10), Error::NoCanvasImage},
      {"off the screen at the bottom", PictureOf(10, 191), Error::NoCanvasImage},
      {"an empty image", PictureOf(0, 0), Error::NoCanvasImage},
  };
  for (const Case& c : cases) EXPECT_EQ(formats::zuv::Decode(c.file).error, c.error) << c.name;
}

std::vector<uint8_t> Cells(size_t n, uint8_t fill = 0) {
  return std::vector<uint8_t>(n, fill);
}

TEST(ZtxCodec, AcceptsEmptyAndColouredCellsAndNamesTheFirstOtherOne) {
  std::vector<uint8_t> rows = Cells(formats::ztx::kPayloadBytes);
  const std::string cell = "281K";
  std::copy(cell.begin(), cell.end(), rows.begin() + 4 * 5);
  // The cells are a view into the file's bytes.
  const std::vector<uint8_t> file = formats::ztx::Encode(rows);
  const formats::ztx::Decoded good = formats::ztx::Decode(file);
  ASSERT_EQ(good.error, Error::None);
  EXPECT_EQ(std::vector<uint8_t>(good.cells.begin(), good.cells.end()), rows);

  struct Case {
    std::string name;
    std::string cell;
    size_t at;  // cell index
    int column, row;
  };
  const std::vector<Case> cases = {
      {"foreground past 31", "321K", 0, 1, 1},
      {"background past 7", "078K", 78, 1, 2},
      {"letters for digits", "ABCK", 78 * 75 - 1, 78, 75},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = rows;
    std::copy(c.cell.begin(), c.cell.end(), bad.begin() + 4 * static_cast<long>(c.at));
    const std::vector<uint8_t> badFile = formats::ztx::Encode(bad);
    const formats::ztx::Decoded decoded = formats::ztx::Decode(badFile);
    EXPECT_EQ(decoded.error, Error::BadTextCell) << c.name;
    EXPECT_EQ(decoded.column, c.column) << c.name;
    EXPECT_EQ(decoded.row, c.row) << c.name;
  }
}

TEST(ZtxCodec, RefusesMoreThanTheStoredRowsAndAcceptsFewer) {
  EXPECT_EQ(formats::ztx::Decode(formats::memory_image::Encode(Cells(23401))).error,
            Error::TooLarge);
  // A payload ending inside a cell: the rest of that cell counts as zero bytes.
  const std::vector<uint8_t> colours =
      formats::memory_image::Encode(std::vector<uint8_t>{'0', '7', '1'});
  const formats::ztx::Decoded partial = formats::ztx::Decode(colours);
  EXPECT_EQ(partial.error, Error::None);
  EXPECT_EQ(partial.cells.size(), 3u);
  const std::vector<uint8_t> halfColours =
      formats::memory_image::Encode(std::vector<uint8_t>{'0', '7'});
  EXPECT_EQ(formats::ztx::Decode(halfColours).error, Error::BadTextCell);
}

}  // namespace
