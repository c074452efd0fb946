// The .PIC files (the title pictures and the dancing figure's poses): a memory
// image whose payload holds a BlockImage at byte 20, stored with five pairs of
// 4-byte words exchanged. Word n covers bytes 4n..4n+3 of the payload (the first
// 20 bytes are ignored by the loader; word 5 is the image header). One table,
// used both to prepare the pictures and to load them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace formats::pic {

inline constexpr std::array<std::pair<int, int>, 5> kWordPairs = {{
    {5, 9},
    {6, 13},
    {7, 21},
    {11, 17},
    {15, 31},
}};

// The exchanged words reach this far into the payload.
inline constexpr size_t kWordBytes = 32 * 4;

// The pictures that ship with the program, read-only, beside it: the two title
// pictures and the dancing figure's poses.
inline constexpr const char* kTitlePicture = "ZUVEN.PIC";
inline constexpr const char* kLogoPicture = "KOLIX.PIC";
inline constexpr const char* kFigurePicture = "DFP.PIC";
inline constexpr std::array<const char*, 3> kShippedPictures = {kTitlePicture, kLogoPicture,
                                                                kFigurePicture};

// Where the picture's BlockImage starts in the payload.
inline constexpr size_t kImageAt = 20;

// Exchanges the pairs in place (the exchange is its own inverse).
inline void ExchangeWords(std::span<uint8_t> payload) {
  for (auto [a, b] : kWordPairs) {
    for (int i = 0; i < 4; ++i) std::swap(payload[a * 4 + i], payload[b * 4 + i]);
  }
}

// Whether the payload, once its words are exchanged back, holds a whole image
// at kImageAt: the image header is among the exchanged words.
bool HoldsWholeImage(std::span<const uint8_t> payload);

}  // namespace formats::pic
