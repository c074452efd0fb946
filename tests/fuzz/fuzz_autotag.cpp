// Random bytes as "autotag.ans" copied by a conversion's TagAppender: no crash,
// the picture lines come first untouched, at most six AutoTag lines follow as
// they were read, each ended with 13, 10, and the built-in tag closes the file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ansi/ansi_writer.h"
#include "core/error_handler.h"
#include "core/state.h"
#include "support/conversion_fixture.h"

namespace {

// One conversion for the whole run: a band of dark cyan pixels.
struct World : testing_support::Conversion {
  World() { m->FillBox(120, 10, 198, 30, 3); }
};

World& TheWorld() {
  static World world;
  return world;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_autotag: %s\n", what);
    std::abort();
  }
}

// The lines a text-file reader gives: each ends at 13, at a lone 10 or at 13 10,
// or at the end of the file. A line longer than 4,096 bytes keeps its first
// 4,096 and the rest of it is left out.
std::vector<std::string> TextLines(const std::string& data) {
  constexpr size_t kMaxLine = 4096;
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = data.size();
    lines.push_back(data.substr(pos, std::min(end - pos, kMaxLine)));
    if (end < data.size()) {
      if (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') ++end;
      ++end;
    }
    pos = end;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  const std::string input(reinterpret_cast<const char*>(data), size);
  w.WriteFile("autotag.ans", input);
  w.s->document.autoTagState = core::AutoTagState::On;
  w.s->document.builtInTagOn = true;
  w.s->session.errorContext = core::context::kOrdinary;
  core::ArmErrorHandler(*w.m, *w.s, core::HandlerVariant::Picture);
  const std::string bytes = w.ConvertTo("OUT.ANS", 0, 10);
  const std::string picture = "\x1b[46;37m" + std::string(77, ' ') + "\x1b[0m\r\n";
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += picture;
  std::vector<std::string> tagLines = TextLines(input);
  if (tagLines.size() > 6) tagLines.resize(6);
  // The AutoTag ends at its end-of-file byte: what an art editor saved after it
  // (a SAUCE record) stays out.
  for (const std::string& line : tagLines) {
    const size_t end = line.find('\x1a');
    if (end == std::string::npos) {
      expected += line + "\r\n";
      continue;
    }
    if (end > 0) expected += line.substr(0, end) + "\r\n";
    break;
  }

  Check(bytes.size() > expected.size(), "no built-in tag");
  Check(bytes.compare(0, expected.size(), expected) == 0, "picture or AutoTag lines changed");
  const std::string tag = bytes.substr(expected.size());
  Check(tag.size() > 2 + 78 + 6 && tag.compare(0, 2, "\x1b[") == 0, "tag sequence missing");
  Check(tag.compare(tag.size() - 6, 6, "\x1b[0m\r\n") == 0, "tag line not closed");
  Check(tag.find_first_of("\r\n") == tag.size() - 2, "tag is more than one line");
  Check(w.s->document.autoTagState == core::AutoTagState::On, "AutoTag state changed");
  return 0;
}
