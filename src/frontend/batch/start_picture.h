// The picture a start names (`zuvenator FILE`): a .ZUV is loaded as it is; ANSI
// art goes through open and an image through import first, into a picture of
// a free name in the current folder, so no file of the user's is replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace frontend::batch {

// The name the program loads the picture under, relative to `folder` (the
// program's current folder) or as given; nothing, after one line on standard
// error, when the file cannot be read or turned into a picture.
std::optional<std::string> PrepareStartPicture(const std::filesystem::path& file,
                                               const std::filesystem::path& folder);

// The first of NAME.ZUV, NAME-1.ZUV, NAME-2.ZUV ... whose picture and text
// layer names are both free in `folder`, in any case of letters (the program
// finds its files so). Characters the program reads as a folder separator or a
// wildcard become "_". The extensions are small letters when `file`'s are.
std::string FreePictureName(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace frontend::batch
