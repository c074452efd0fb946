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
#include <vector>

#include "formats/error.h"

namespace formats::memory_image {

inline constexpr size_t kHeaderBytes = 7;
inline constexpr uint8_t kSignature = 0xFD;

inline constexpr size_t kMaxPayload = 0xFFFF;
// The longest file there is: a header and the largest payload.
inline constexpr size_t kMaxFileBytes = kHeaderBytes + kMaxPayload;

// The payload must hold at most kMaxPayload bytes.
std::vector<uint8_t> Encode(std::span<const uint8_t> payload);

struct Parsed {
  Error error = Error::None;
  size_t length = 0;  // declared payload length
};

// Checks a whole file's bytes against the room (bytes) of the target table.
// Refuses a foreign signature (or an empty file), a payload larger than the room,
// and a file shorter than its header says, before anything is copied. Bytes after
// the declared payload are ignored.
Parsed Check(std::span<const uint8_t> file, size_t room);

// The declared payload of a file Check accepted.
inline std::span<const uint8_t> Payload(std::span<const uint8_t> file, const Parsed& parsed) {
  return file.subspan(kHeaderBytes, parsed.length);
}

}  // namespace formats::memory_image
