// The SAUCE record: the metadata trailer of ANSI art files that viewers and
// archives show as the credits. 128 bytes after an end-of-file byte 26:
//   offset   0  "SAUCE00"            ID and version
//   offset   7  title   35 bytes     code page 437, padded with blanks
//   offset  42  author  20 bytes
//   offset  62  group   20 bytes
//   offset  82  date     8 bytes     CCYYMMDD
//   offset  90  file size (32-bit little-endian): the bytes before the 26
//   offset  94  data type 1 (character), file type 1 (ANSI)
//   offset  96  columns (16-bit), offset 98 lines (16-bit), 100 and 102 zero
//   offset 104  comment lines 0
//   offset 105  flags: 8-pixel letters, square pixels, blinking (not iCE) colours;
//               bit 0 set would ask for iCE colours (bright backgrounds, no blink)
//   offset 106  font name 22 bytes, padded with zeros
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace formats::sauce {

inline constexpr size_t kSauceBytes = 128;
inline constexpr uint8_t kEndOfFile = 26;
inline constexpr size_t kTitleBytes = 35, kAuthorBytes = 20, kGroupBytes = 20;

struct Credits {
  std::string title, author, group;  // code page 437 bytes
};

// The record for `fileSize` bytes of art in `lines` lines, dated `date` (CCYYMMDD).
std::string Record(const Credits& credits, std::string_view date, size_t fileSize, int lines);

// Whether the file's SAUCE record says that its text is drawn in iCE colours:
// the blink attribute brightens the background instead of blinking, as art
// made for screens switched out of blinking shows it.
bool IceColours(std::span<const uint8_t> file);

// How many bytes of the file are art: everything before a SAUCE record (with its
// comment block) at the end, and before the first end-of-file byte.
size_t ArtLength(std::span<const uint8_t> file);

}  // namespace formats::sauce
