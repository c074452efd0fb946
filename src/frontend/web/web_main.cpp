// The paint program in a web page. The page (page.js) starts it, hands it the
// keys and files, and asks it to write its backups when the tab goes away.
//   arguments: [--time HH:MM:SS]  the emulated clock alone, from that time of day
#include <emscripten.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/session.h"
#include "frontend/web/key_translator.h"
#include "frontend/web/uploads.h"
#include "frontend/web/web_host.h"
#include "platform/render.h"

// clang-format off
EM_JS(void, zuv_page_started, (const uint8_t* palette), {
  Module.zuvPage.started(HEAPU8.slice(palette, palette + 48));
});
EM_JS(void, zuv_page_ended, (int status, const char* message, const char* screen), {
  Module.zuvPage.ended(status, UTF8ToString(message), UTF8ToString(screen));
});
// clang-format on

namespace {

// Where the program's files live: the page keeps this folder in the browser's
// storage. The start-up pictures come with the program.
constexpr const char* kDirectory = "/zuv";
constexpr const char* kPictures = "/pictures";
// Where an uploaded file is held while it is read.
constexpr const char* kScratch = "/upload";

// The program's parts live as long as the page: files can still be dropped
// after the program has ended.
frontend::web::WebHost* host = nullptr;
frontend::Session* session = nullptr;
platform::Machine* machine = nullptr;  // the session's
bool running = false;
frontend::web::KeyTranslator translator;
std::string reply;

}  // namespace

extern "C" {

// A key event of the page (down or up). Returns 1 when the browser must not act
// on it, plus 2 when it toggles full screen.
EMSCRIPTEN_KEEPALIVE int zuv_key(int down, const char* key, const char* code, int modifiers) {
  frontend::web::KeyEvent e;
  e.key = key;
  e.code = code;
  e.alt = modifiers & 1;
  e.ctrl = modifiers & 2;
  e.altGraph = modifiers & 4;
  e.repeat = modifiers & 8;
  frontend::web::KeyTranslator::Result r = down ? translator.Down(e) : translator.Up(e);
  if (host && running) host->Type(std::move(r.keys), e.repeat);
  return (r.keepFromBrowser ? 1 : 0) | (r.toggleFullScreen ? 2 : 0);
}

// A file handed to the page. Returns "+" and the names written, one a line, or
// "-" and the one line that says why nothing was.
EMSCRIPTEN_KEEPALIVE const char* zuv_upload(const char* name, const uint8_t* bytes, int size) {
  const frontend::web::UploadResult result = frontend::web::Upload(
      name, std::span<const uint8_t>(bytes, static_cast<size_t>(size)), kScratch,
      [](std::string_view typed) { return machine->ResolveName(typed, false); });
  if (!result.message.empty()) {
    reply = "-" + result.message;
  } else {
    reply = "+";
    for (const std::string& written : result.written) reply += written + "\n";
  }
  return reply.c_str();
}

// The files of the program's that uploading this file would write over, one a
// line (by the names the program knows them by).
EMSCRIPTEN_KEEPALIVE const char* zuv_upload_replaces(const char* name, const uint8_t* bytes,
                                                     int size) {
  reply.clear();
  for (const std::string& written : frontend::web::UploadNames(
           name, std::span<const uint8_t>(bytes, static_cast<size_t>(size)))) {
    const std::filesystem::path file = machine->ResolveName(written, false);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) reply += file.filename().string() + "\n";
  }
  return reply.c_str();
}

// The tab is closing or reloading: the program's next poll ends it, as closing
// the window does, and Run writes the backups after unwinding, from the picture
// as the user last saw it between commands. The page wakes the program at once,
// so that this happens before the page goes.
EMSCRIPTEN_KEEPALIVE void zuv_close() {
  if (running) host->Close();
}

EMSCRIPTEN_KEEPALIVE int zuv_running() {
  return running ? 1 : 0;
}

}  // extern "C"

int main(int argc, char** argv) {
  bool freeTime = false;
  double startSeconds = 12 * 3600.0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--time") == 0 && frontend::ParseTime(argv[i + 1], startSeconds)) {
      freeTime = true;
    }
  }
  host = new frontend::web::WebHost(freeTime);
  session = new frontend::Session(
      *host, {kDirectory, {kPictures}, freeTime ? std::optional(startSeconds) : std::nullopt});
  machine = &session->machine();

  uint8_t palette[48];
  for (size_t i = 0; i < 16; ++i) {
    palette[i * 3] = platform::kPalette[i].r;
    palette[i * 3 + 1] = platform::kPalette[i].g;
    palette[i * 3 + 2] = platform::kPalette[i].b;
  }
  zuv_page_started(palette);

  running = true;
  const frontend::Ending ending = session->Run();
  running = false;
  host->ShowLast(*machine);
  // The page shows the last text screen and the failure beside the screen.
  zuv_page_ended(ending.status, ending.message.c_str(), session->ScreenText().c_str());
  return ending.status;
}
