// Any bytes as an AutoTag file, straight through the tag line codec: at most six
// lines come out, in the file's order, none longer than a line may be and none
// holding a line end; and no AutoTag line is taken for the built-in tag unless it
// is one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formats/tag_lines.h"
#include "formats/text_lines.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fuzz_tag_lines: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace tags = formats::tag_lines;
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = tags::AutoTagLines(file);
  if (lines.size() > static_cast<size_t>(tags::kAutoTagLinesCopied)) Fault("more than six lines");
  const char* after = file.data();
  for (std::string_view line : lines) {
    if (line.size() > formats::text_lines::kMaxLine) Fault("a line longer than a line may be");
    if (line.find_first_of("\r\n") != std::string_view::npos) Fault("a line end inside a line");
    if (!line.empty() && line.data() < after) Fault("lines out of the file's order");
    if (!line.empty()) after = line.data() + line.size();
    if (tags::IsBuiltInTagLine(line)) {
      bool tail = false;
      for (int n = 1; n <= 5; ++n) {
        const std::string own = tags::BuiltInTagLine(n) + "\x1b[0m";
        tail = tail || (line.size() >= own.size() && line.substr(line.size() - own.size()) == own);
      }
      if (!tail || line.substr(0, 2) != "\x1b[") Fault("a line taken for the built-in tag");
    }
  }
  return 0;
}
