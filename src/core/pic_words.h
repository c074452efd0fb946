// The .PIC files are stored with five pairs of 4-byte words exchanged; a file is a
// usable block image only after the exchange is undone. One table, used both to
// prepare the pictures and to load them. Word n covers bytes 4n..4n+3 of the file's
// payload (the first 20 bytes are ignored by the loader; word 5 is the image header).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace core {

inline constexpr std::array<std::pair<int, int>, 5> kPicWordPairs = {{
    {5, 9},
    {6, 13},
    {7, 21},
    {11, 17},
    {15, 31},
}};

// The exchanged words reach this far into the payload.
inline constexpr size_t kPicWordBytes = 32 * 4;

// Exchanges the pairs in place (the exchange is its own inverse).
inline void ExchangePicWords(std::span<uint8_t> payload) {
  for (auto [a, b] : kPicWordPairs) {
    for (int i = 0; i < 4; ++i) std::swap(payload[a * 4 + i], payload[b * 4 + i]);
  }
}

}  // namespace core
