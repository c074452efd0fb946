// Any bytes as a .ZUV file, loaded through the picture manager's load path with
// the program's own error handler armed. Whatever the file holds, the load must
// either draw the image it carries or leave the picture as it was, keep the strip
// right of the Canvas, take the cursor colour from what is shown, touch no other
// table, and never end the program. The handler's questions are answered "b"
// (ignore), so a refused file and an undrawable image both let the load go on.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ansi/picture_manager.h"
#include "core/error_handler.h"
#include "core/state.h"
#include "platform/block_image.h"
#include "platform/machine.h"
#include "platform/memory_image_file.h"

namespace {

namespace fs = std::filesystem;
namespace bi = platform::block_image;
namespace mif = platform::memory_image_file;

// Answers every wait for a key with "b": the notice's "Press A key" and the
// choice screen's "ignore".
class AnsweringHost : public platform::Host {
 public:
  void OnPoll(platform::Machine& m) override {
    if (m.PendingKeys() == 0) m.PushKey("b");
  }
  void Present(const platform::Machine&) override {}
};

const fs::path& Folder() {
  static const fs::path dir = [] {
    fs::path p = fs::temp_directory_path() / ("zuv-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return dir;
}

[[noreturn]] void Fault(const char* what, int x = -1, int y = -1) {
  std::fprintf(stderr, "fuzz_picture_load: %s (x %d, y %d)\n", what, x, y);
  std::abort();
}

// The working screen around the Canvas, with something in every part the load
// could wrongly touch: a pattern in the Canvas, the frame, a figure-like block
// right of it and text-row colours below.
void DrawWorkingScreen(platform::Machine& m) {
  m.SetScreenMode(platform::ScreenMode::Graphics);
  m.FillBox(120, 10, 198, 160, 15);
  for (int i = 0; i < 151; ++i) m.SetPixel(120 + (i * 7) % 79, 10 + i, i % 16);
  m.DrawBox(118, 8, 200, 162, 12);
  m.FillBox(201, 20, 240, 140, 5);
  m.FillBox(0, 100, 100, 120, 3);
}

bool Excluded(int x, int y) {
  // Rows the handler writes on its way ("b" rewrites rows 1 and 25, the notice
  // blanks rows 22 and 23), and the "Curser Color" label of row 17.
  if (y < 8 || y >= 168) return true;
  return y >= 128 && y < 136 && x >= 216 && x < 312;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Named exactly as the loader asks for it: found without a search.
  const fs::path file = Folder() / "fuzz.zuv";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  // One machine for the whole run, put back to the same working screen and the
  // same program state before every input.
  static AnsweringHost host;
  static const auto m = [] {
    auto machine = std::make_unique<platform::Machine>(host);
    machine->SetDirectory(Folder());
    DrawWorkingScreen(*machine);
    return machine;
  }();
  static const auto before = std::make_unique<platform::GraphicsPage>(m->graphicsPage(0));
  static const auto fresh = [] {
    auto state = std::make_unique<core::State>();
    m->GetBlock(120, 10, 198, 160, state->session.UndoImage);
    return state;
  }();
  static const auto s = std::make_unique<core::State>();
  *s = *fresh;
  m->graphicsPage(0) = *before;
  m->SetScreenPages(0, 0);
  m->FlushKeys();
  core::ArmErrorHandler(*m, *s, core::HandlerVariant::Picture);

  try {
    ansi::LoadPicture(*m, *s, "fuzz.zuv");
  } catch (const platform::ProgramEnd& end) {
    std::fprintf(stderr, "%s\n", end.message.c_str());
    Fault("a picture file ended the program");
  }

  // What the file should have done: drawn its image when the loader takes it (a
  // memory image whose payload holds the whole image it declares) and the image
  // fits at (120, 10); otherwise nothing.
  std::span<const uint8_t> bytes(data, size);
  mif::Parsed parsed = mif::Check(bytes, s->session.PictureBuffer.size());
  std::span<const uint8_t> payload = parsed.error == mif::ParseError::None
                                         ? bytes.subspan(mif::kHeaderBytes, parsed.length)
                                         : std::span<const uint8_t>();
  const bool taken = parsed.error == mif::ParseError::None && bi::HoldsWholeImage(payload, 0);
  static std::array<uint8_t, 40004> buffer;
  buffer.fill(0);
  std::copy(payload.begin(), payload.end(), buffer.begin());
  bi::Size image = *bi::ReadSize(buffer, 0);
  bool drawn = taken && image.width > 0 && image.height > 0 &&
               bi::ByteSize(image.width, image.height) <= buffer.size() &&
               120 + image.width <= platform::kWidth && 10 + image.height <= platform::kHeight;

  const platform::GraphicsPage& after = m->graphicsPage(0);
  if (m->shownPage() != 0 || m->drawnPage() != 0) Fault("the load did not end on page 0");
  // The page it should show: as before, with the image over it but for the strip.
  static platform::GraphicsPage want;
  want = *before;
  if (drawn) {
    for (int y = 10; y < 10 + image.height; ++y) {
      for (int x = 120; x < 120 + image.width; ++x) {
        const bool inStrip = x >= 199 && x <= 220 && y <= 160;
        if (!inStrip)
          want[y * platform::kWidth + x] = bi::PixelAt(buffer, 0, image, x - 120, y - 10);
      }
    }
  }
  // Compared a run of pixels at a time, the handler's own rows and label left out.
  static const std::vector<std::pair<size_t, size_t>> runs = [] {
    std::vector<std::pair<size_t, size_t>> r;
    for (int y = 0; y < platform::kHeight; ++y) {
      for (int x = 0; x < platform::kWidth; ++x) {
        if (Excluded(x, y)) continue;
        const size_t at = static_cast<size_t>(y) * platform::kWidth + x;
        if (!r.empty() && r.back().second == at) {
          ++r.back().second;
        } else {
          r.emplace_back(at, at + 1);
        }
      }
    }
    return r;
  }();
  for (auto [from, to] : runs) {
    if (std::memcmp(&after[from], &want[from], to - from) == 0) continue;
    for (size_t k = from; k < to; ++k) {
      if (after[k] != want[k]) {
        Fault("wrong pixel after the load", static_cast<int>(k % platform::kWidth),
              static_cast<int>(k / platform::kWidth));
      }
    }
  }
  if (s->settings.cursorColor != after[85 * platform::kWidth + 160])
    Fault("cursor colour not the shown one");
  if (s->session.errorContext != core::context::kOrdinary) Fault("errorContext left set");

  // Only PictureBuffer is the load's to change.
  if (s->session.UndoImage != fresh->session.UndoImage) Fault("UndoImage changed");
  if (s->session.FoolFrames != fresh->session.FoolFrames) Fault("FoolFrames changed");
  if (s->session.PatternPageImage != fresh->session.PatternPageImage)
    Fault("PatternPageImage changed");
  if (s->document.TextLayer.cells != fresh->document.TextLayer.cells) Fault("TextLayer changed");
  if (s->document.StippleFlags != fresh->document.StippleFlags ||
      s->document.ColorSymbolMap != fresh->document.ColorSymbolMap ||
      s->document.RandColorOff != fresh->document.RandColorOff) {
    Fault("colour tables changed");
  }
  if (taken &&
      !std::equal(s->session.PictureBuffer.begin() + static_cast<std::ptrdiff_t>(parsed.length),
                  s->session.PictureBuffer.end(),
                  buffer.begin() + static_cast<std::ptrdiff_t>(parsed.length))) {
    Fault("PictureBuffer changed beyond the payload");
  }
  return 0;
}
