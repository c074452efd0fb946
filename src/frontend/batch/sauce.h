// Credits typed on the command line for the SAUCE record, and the date it carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/sauce.h"

namespace frontend::batch {

using formats::sauce::kEndOfFile;
using formats::sauce::kSauceBytes;
using SauceCredits = formats::sauce::Credits;

// "TITLE,AUTHOR,GROUP" as typed (UTF-8); the author and the group may be left out.
// Refuses fields too long for the record and characters code page 437 lacks.
SauceCredits ParseCredits(std::string_view typed);

// The record for `fileSize` bytes of art in `lines` lines, dated `date` (CCYYMMDD).
std::string SauceRecord(const SauceCredits& credits, std::string_view date, size_t fileSize,
                        int lines);

// Today's date as CCYYMMDD, in local time.
std::string TodayText();

// How many bytes of the file are art: everything before a SAUCE record (with its
// comment block) at the end, and before the first end-of-file byte.
size_t ArtLength(std::span<const uint8_t> file);

}  // namespace frontend::batch
