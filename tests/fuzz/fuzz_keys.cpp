// Random key sequences through the whole program: whatever is typed, nothing may
// crash, hang or write outside the program's directory.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "frontend/headless/run.h"

namespace {

// Keys a person can type, minus the characters that would let a typed file name
// leave the fuzzer's directory.
const std::string& Alphabet() {
  static const std::string keys = [] {
    std::string k;
    for (char c = ' '; c < 127; ++c) {
      if (c != '/' && c != '\\' && c != '.' && c != '{' && c != 'o' && c != 'O') k += c;
    }
    return k;
  }();
  return keys;
}

// Bytes below 40 pick these by index: the seed inputs (seeds/fuzz_keys) are written
// against this order, so a new entry goes at the end.
const char* const kSpecial[] = {
    "{Enter}", "{Esc}", "{Backspace}", "{Up}", "{Down}", "{Left}", "{Right}", "{Home}", "{End}",
    // Into the box and arc tools' adjust loops with every default taken: random keys
    // seldom type the six or seven Enters in a row that they need.
    "b{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
    "a{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", "{PgUp}", "{PgDn}", "{Ins}", "{Del}",
    "{F1}", "{F8}", "{Alt-F1}", "{Alt-H}", "{Tab}", "{wait 0.3}",
    // Enter held down answers a menu and the fields after it with their defaults,
    // after whichever command key came before (X, I and G ask six or seven).
    "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
    // The other function keys: inside the text editor, and as the characters
    // 201..210 they deliver everywhere from its first run on.
    "{F2}", "{F3}", "{F4}", "{F5}", "{F6}", "{F7}", "{F9}", "{F10}", "{Alt-F2}", "{Alt-F3}",
    "{Alt-F4}", "{Alt-F5}", "{Alt-F6}", "{Alt-F7}", "{Alt-F8}", "{Alt-F9}", "{Alt-F10}"};

// Key runs into dialogs that single random keys seldom reach in a short run: the
// pattern editor's row count, and the editor itself; the tags menu's questions and
// colours, and its AutoTag editor.
const char* const kOpeners[] = {"f3{Enter}", "f3{Enter}{Enter}", "m1{Enter}",
                                "m3{Enter}", "t3{Enter}",        "m4{Enter}{Enter}"};
constexpr uint8_t kFirstOpener = 240;

// T and each item of the Text Manager, and whole runs of the items with every
// field left at its default, so that short inputs reach the dialogs behind the
// menu and the work behind the dialogs.
const char* const kTextManagerRuns[] = {
    "t1{Enter}",
    "t2{Enter}",
    "t3{Enter}",
    "t4{Enter}",
    "t5{Enter}",
    "t6{Enter}",
    "t7{Enter}",
    "t7{Enter}{Down}{Enter}",
    "t8{Enter}",
    "t7{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
    "t7{Enter}{Down}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
    "t8{Enter}{Enter}{Enter}",
};
constexpr unsigned kFirstTextManagerRun = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("zuv-fuzz-keys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  std::string script = "  ";
  for (size_t i = 0; i < size && i < 400; ++i) {
    uint8_t b = data[i];
    if (b < 40) {
      script += kSpecial[b % (sizeof kSpecial / sizeof kSpecial[0])];
    } else if (b >= kFirstOpener) {
      script += kOpeners[b % (sizeof kOpeners / sizeof kOpeners[0])];
    } else if (b - kFirstTextManagerRun < std::size(kTextManagerRuns)) {
      script += kTextManagerRuns[b - kFirstTextManagerRun];
    } else {
      script += Alphabet()[b % Alphabet().size()];
    }
  }
  frontend::headless::RunOptions options;
  options.directory = dir;
  options.pictureFolders = {ZUV_PICTURE_DIR};
  frontend::headless::Run run = frontend::headless::RunScript(script, options);
  // Every run ends by using up its keys, by quitting, or through the ErrorHandler;
  // the platform ending it on its own means a failure escaped the handler.
  if (!run.endMessage.empty()) std::abort();
  return 0;
}
