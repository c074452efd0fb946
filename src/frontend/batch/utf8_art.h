// ANSI art for terminals that read UTF-8: the code page 437 characters of a
// file in their Unicode forms, its escape sequences and line ends as they were,
// and lines cut to the columns a terminal has.
#pragma once

#include <string>
#include <string_view>

namespace frontend::batch {

// Every code page 437 byte that is a character becomes its Unicode form in
// UTF-8; escape sequences (ESC "[" ... final byte) and the 13, 10 line ends stay
// byte for byte.
std::string Cp437ArtToUtf8(std::string_view art);

// The widest line of UTF-8 art, in terminal columns (escape sequences take none).
int WidestLine(std::string_view utf8);

// Each line of UTF-8 art without the characters past `columns`; its escape
// sequences all stay, so the colours after a cut are what they would have been.
std::string CutLines(std::string_view utf8, int columns);

}  // namespace frontend::batch
