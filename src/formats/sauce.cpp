/*
 * Builds the 128-byte credits trailer of an ANSI file and reads such a trailer back. Record fills
 * a zeroed string at fixed offsets, while IceColours and ArtLength look for the ID exactly 128
 * bytes before the file's end. No state is kept between calls.
 */
#include "formats/sauce.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace formats::sauce {

namespace {

constexpr size_t kCommentLineBytes = 64;
constexpr std::string_view kFontName = "IBM VGA";
constexpr uint8_t kEightPixelLetters = 0x02, kSquarePixels = 0x10;

// Cuts or pads the text to exactly `room` bytes, so the record keeps its length and later offsets
// stay valid.
void Put(std::string& record, size_t at, std::string_view text, size_t room, char pad) {
  std::string field(text.substr(0, room));
  field.resize(room, pad);
  record.replace(at, room, field);
}

void Put16(std::string& record, size_t at, unsigned value) {
  record[at] = static_cast<char>(value & 0xFF);
  record[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string Record(const Credits& credits, std::string_view date, size_t fileSize, int lines) {
  std::string record(kSauceBytes, '\0');
  Put(record, 0, "SAUCE00", 7, ' ');
  Put(record, 7, credits.title, kTitleBytes, ' ');
  Put(record, 42, credits.author, kAuthorBytes, ' ');
  Put(record, 62, credits.group, kGroupBytes, ' ');
  Put(record, 82, date, 8, ' ');
  // A size beyond 32 bits is stored as the largest value instead of wrapping.
  const auto size = static_cast<uint32_t>(std::min<size_t>(fileSize, UINT32_MAX));
  Put16(record, 90, size & 0xFFFF);
  Put16(record, 92, size >> 16);
  record[94] = 1;  // character data
  record[95] = 1;  // ANSI
  Put16(record, 96, 80);
  Put16(record, 98, static_cast<unsigned>(std::clamp(lines, 0, 0xFFFF)));
  record[105] = static_cast<char>(kEightPixelLetters | kSquarePixels);
  Put(record, 106, kFontName, 22, '\0');
  return record;
}

bool IceColours(std::span<const uint8_t> file) {
  if (file.size() < kSauceBytes) return false;
  const uint8_t* record = file.data() + file.size() - kSauceBytes;
  if (std::memcmp(record, "SAUCE", 5) != 0) return false;
  // Character data: plain text, ANSI and ANSI animation carry these flags.
  constexpr uint8_t kCharacterData = 1, kIceColours = 0x01;
  // Record writes flags 0x12, bit 0 clear, so its own trailers give false here.
  return record[94] == kCharacterData && record[95] <= 2 && (record[105] & kIceColours) != 0;
}

size_t ArtLength(std::span<const uint8_t> file) {
  size_t end = file.size();
  if (end >= kSauceBytes && std::memcmp(file.data() + end - kSauceBytes, "SAUCE", 5) == 0) {
    // Read before `end` moves, since the index counts from the file's end.
    const size_t comments = file[end - kSauceBytes + 104];
    end -= kSauceBytes;
    // Two comment lines make 5 + 2 * 64 = 133 bytes; without "COMNT" there, they stay art.
    const size_t block = 5 + comments * kCommentLineBytes;
    if (comments > 0 && end >= block && std::memcmp(file.data() + end - block, "COMNT", 5) == 0) {
      end -= block;
    }
  }
  // With no byte 26 before `end`, the search returns `end` itself.
  const auto eof =
      std::find(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end), kEndOfFile);
  return static_cast<size_t>(eof - file.begin());
}

}  // namespace formats::sauce
