// MemoryImageFile: the container of every binary file (.ZUV, .ZTX, .PIC, backups).
//   offset 0  signature 253 (0xFD)
//   offset 1  segment (16-bit little-endian; readers ignore it)
//   offset 3  offset  (16-bit little-endian; readers ignore it)
//   offset 5  length  (16-bit little-endian): payload bytes that follow
//   offset 7  payload
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/failure.h"

namespace platform::memory_image_file {

inline constexpr size_t kHeaderBytes = 7;
inline constexpr uint8_t kSignature = 0xFD;

inline constexpr size_t kMaxPayload = 0xFFFF;

// The payload must hold at most kMaxPayload bytes.
std::vector<uint8_t> Encode(std::span<const uint8_t> payload);

enum class ParseError { None, NotAMemoryImage, TooLarge, Truncated };

struct Parsed {
  ParseError error = ParseError::None;
  size_t length = 0;  // declared payload length
};

// Checks a whole file's bytes against the room (bytes) of the target table.
// Refuses a foreign signature (or an empty file), a payload larger than the room,
// and a file shorter than its header says, before anything is copied. Bytes after
// the declared payload are ignored.
Parsed Check(std::span<const uint8_t> file, size_t room);

Failure Describe(ParseError e);

}  // namespace platform::memory_image_file
