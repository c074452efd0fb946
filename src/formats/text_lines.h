// Lines of a text file as the program reads them (the AutoTag above all): a line
// ends at 13, at a lone 10 or at 13 10, and a line of more than kMaxLine bytes
// keeps its first kMaxLine while the rest of it is passed over. Cut anywhere
// else, its tail would come back as a line of its own, perhaps from the middle
// of a colour sequence.
#pragma once

#include <cstddef>
#include <string_view>

namespace formats::text_lines {

inline constexpr size_t kMaxLine = 4096;

struct Line {
  std::string_view text;  // without its line end
  size_t next = 0;        // where the next line starts
};

// The line that starts at `pos` (before the end of `data`).
Line Next(std::string_view data, size_t pos);

}  // namespace formats::text_lines
