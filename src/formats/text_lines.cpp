/*
 * Finds one line and the start of the next; only the text is cut to kMaxLine, so `next` still
 * passes the whole line.
 */
#include "formats/text_lines.h"

#include <algorithm>

namespace formats::text_lines {

Line Next(std::string_view data, size_t pos) {
  size_t end = data.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) end = data.size();
  Line line{data.substr(pos, std::min(end - pos, kMaxLine)), end};
  if (end < data.size()) {
    // Steps over the 13 so that 13 10 ends one line, not two.
    if (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') ++end;
    line.next = end + 1;
  }
  return line;
}

}  // namespace formats::text_lines
