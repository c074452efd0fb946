/*
 * Pins down the byte layout of a memory image file and the rules for accepting one. The file is a
 * seven-byte header (0xFD, four address bytes, a little-endian length) followed by the payload.
 * Encode's output is first compared byte by byte, then given to Check, whole or deliberately
 * altered, along with the room the payload may take. Check answers with an error and a length, and
 * Describe turns that error into a failure whose text is compared last.
 */
#include "platform/memory_image_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mif = platform::memory_image_file;

namespace {

// Multiplying by the odd number 7 runs through all 256 byte values before repeating, so a shifted
// or lost byte shows in a comparison.
std::vector<uint8_t> Payload(size_t n) {
  std::vector<uint8_t> p(n);
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(i * 7 + 3);
  return p;
}

TEST(MemoryImageFile, EncodeWritesSignatureZeroAddressAndLittleEndianLength) {
  // The two bytes of 0x1234 differ, so a swapped length would show: 0x34 belongs at index 5 and
  // 0x12 at index 6.
  std::vector<uint8_t> payload = Payload(0x1234);
  std::vector<uint8_t> file = mif::Encode(payload);
  ASSERT_EQ(file.size(), 7u + 0x1234);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 7),
            (std::vector<uint8_t>{0xFD, 0x00, 0x00, 0x00, 0x00, 0x34, 0x12}));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 7, file.end()), payload);
}

TEST(MemoryImageFile, EncodeEdgeLengths) {
  EXPECT_EQ(mif::Encode({}), (std::vector<uint8_t>{0xFD, 0, 0, 0, 0, 0, 0}));
  std::vector<uint8_t> big = mif::Encode(Payload(mif::kMaxPayload));
  EXPECT_EQ(big[5], 0xFF);
  EXPECT_EQ(big[6], 0xFF);
  // The picture file size every .ZUV has.
  EXPECT_EQ(mif::Encode(Payload(7993)).size(), 8000u);
}

TEST(MemoryImageFile, CheckAcceptsWhatEncodeWrites) {
  for (size_t n : {size_t{0}, size_t{1}, size_t{7993}, size_t{23400}, size_t{40004}}) {
    std::vector<uint8_t> file = mif::Encode(Payload(n));
    // Room equal to the payload is enough; the limit is inclusive.
    mif::Parsed exact = mif::Check(file, n);
    EXPECT_EQ(exact.error, mif::ParseError::None) << n;
    EXPECT_EQ(exact.length, n);
    EXPECT_EQ(mif::Check(file, n + 100).error, mif::ParseError::None) << n;
  }
}

TEST(MemoryImageFile, CheckRefusals) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    size_t room;
    mif::ParseError error;
  };
  std::vector<uint8_t> ten = mif::Encode(Payload(10));
  std::vector<uint8_t> foreign = ten;
  foreign[0] = 0xFE;
  // Still declares 10 payload bytes but holds 9, whereas the next copy holds one more than it
  // declares.
  std::vector<uint8_t> shortByOne(ten.begin(), ten.end() - 1);
  std::vector<uint8_t> longer = ten;
  longer.push_back(0x99);
  // The signature is judged before the size: a lone 0xFD is Truncated, but an empty file is
  // NotAMemoryImage.
  const Case cases[] = {
      {"empty file", {}, 100, mif::ParseError::NotAMemoryImage},
      {"foreign signature", foreign, 100, mif::ParseError::NotAMemoryImage},
      {"text file",
       {'H', 'e', 'l', 'l', 'o', '\r', '\n', 'x'},
       100,
       mif::ParseError::NotAMemoryImage},
      {"signature, header cut short", {0xFD, 0, 0}, 100, mif::ParseError::Truncated},
      {"signature only", {0xFD}, 100, mif::ParseError::Truncated},
      {"payload one byte short", shortByOne, 100, mif::ParseError::Truncated},
      {"payload one byte larger than room", ten, 9, mif::ParseError::TooLarge},
      {"no room at all", ten, 0, mif::ParseError::TooLarge},
      {"trailing bytes are ignored", longer, 10, mif::ParseError::None},
      {"header only, nothing declared", {0xFD, 1, 2, 3, 4, 0, 0}, 0, mif::ParseError::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mif::Check(c.file, c.room).error, c.error) << c.what;
  }
}

TEST(MemoryImageFile, CheckIgnoresSegmentAndOffset) {
  std::vector<uint8_t> file = mif::Encode(Payload(5));
  // Bytes 1 to 4 now hold 0xA000 and 0x1234, low byte first; the length in bytes 5 and 6 stays 5.
  file[1] = 0x00;
  file[2] = 0xA0;
  file[3] = 0x34;
  file[4] = 0x12;
  mif::Parsed p = mif::Check(file, 5);
  EXPECT_EQ(p.error, mif::ParseError::None);
  EXPECT_EQ(p.length, 5u);
}

TEST(MemoryImageFile, DescriptionsOfRefusals) {
  EXPECT_EQ(platform::FailureText(mif::Describe(mif::ParseError::None)), "");
  EXPECT_EQ(platform::FailureText(mif::Describe(mif::ParseError::NotAMemoryImage)),
            "Bad file mode");
  EXPECT_EQ(platform::FailureText(mif::Describe(mif::ParseError::TooLarge)), "Out of memory");
  EXPECT_EQ(platform::FailureText(mif::Describe(mif::ParseError::Truncated)),
            "Input past end of file");
}

}  // namespace
