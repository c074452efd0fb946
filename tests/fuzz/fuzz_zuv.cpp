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
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>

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
  std::fprintf(stderr, "fuzz_zuv: %s (x %d, y %d)\n", what, x, y);
  std::abort();
}

// The working screen around the Canvas, with something in every part the load
// could wrongly touch: a pattern in the Canvas, the frame, a figure-like block
// right of it and text-row colours below.
void DrawWorkingScreen(platform::Machine& m) {
  m.SetGraphicsMode(platform::ScreenMode::Graphics);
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
  const fs::path file = Folder() / "FUZZ.ZUV";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  AnsweringHost host;
  auto m = std::make_unique<platform::Machine>(host);
  m->SetDirectory(Folder());
  auto s = std::make_unique<core::State>();
  auto fresh = std::make_unique<core::State>();
  DrawWorkingScreen(*m);
  m->GetBlock(120, 10, 198, 160, s->UndoImage);
  fresh->UndoImage = s->UndoImage;
  core::ArmErrorHandler(*m, *s, core::HandlerVariant::Picture);
  const platform::GraphicsPage before = m->graphicsPage(0);

  try {
    ansi::LoadPicture(*m, *s, "fuzz.zuv");
  } catch (const platform::ProgramEnd& end) {
    std::fprintf(stderr, "%s\n", end.message.c_str());
    Fault("a picture file ended the program");
  }

  // What the file should have done: drawn its image when the loader takes it and
  // the image fits at (120, 10); otherwise nothing.
  std::span<const uint8_t> bytes(data, size);
  mif::Parsed parsed = mif::Check(bytes, s->PictureBuffer.size());
  bool taken = parsed.error == mif::ParseError::None;
  std::span<const uint8_t> payload =
      taken ? bytes.subspan(mif::kHeaderBytes, parsed.length) : std::span<const uint8_t>();
  // A short payload leaves the rest of the header as the buffer held it (zeros).
  std::array<uint8_t, 40004> buffer{};
  std::copy(payload.begin(), payload.end(), buffer.begin());
  bi::Size image = *bi::ReadSize(buffer, 0);
  bool drawn = taken && image.width > 0 && image.height > 0 &&
               bi::ByteSize(image.width, image.height) <= buffer.size() &&
               120 + image.width <= platform::kWidth && 10 + image.height <= platform::kHeight;

  const platform::GraphicsPage& after = m->graphicsPage(0);
  if (m->shownPage() != 0 || m->drawnPage() != 0) Fault("the load did not end on page 0");
  for (int y = 0; y < platform::kHeight; ++y) {
    for (int x = 0; x < platform::kWidth; ++x) {
      if (Excluded(x, y)) continue;
      int want = before[y * platform::kWidth + x];
      bool inImage = drawn && x >= 120 && x < 120 + image.width && y >= 10 && y < 10 + image.height;
      bool inStrip = x >= 199 && x <= 220 && y >= 10 && y <= 160;
      if (inImage && !inStrip) want = bi::PixelAt(buffer, 0, image, x - 120, y - 10);
      if (after[y * platform::kWidth + x] != want) Fault("wrong pixel after the load", x, y);
    }
  }
  if (s->cursorColor != after[85 * platform::kWidth + 160])
    Fault("cursor colour not the shown one");
  if (s->errorContext != 0) Fault("errorContext left set");

  // Only PictureBuffer and PopupImage are the load's to change.
  if (s->UndoImage != fresh->UndoImage) Fault("UndoImage changed");
  if (s->FoolFrames != fresh->FoolFrames) Fault("FoolFrames changed");
  if (s->PatternPageImage != fresh->PatternPageImage) Fault("PatternPageImage changed");
  if (s->ConversionGrid != fresh->ConversionGrid) Fault("ConversionGrid changed");
  if (s->TextLayer.cells != fresh->TextLayer.cells) Fault("TextLayer changed");
  if (s->StippleFlags != fresh->StippleFlags || s->ColorSymbolMap != fresh->ColorSymbolMap ||
      s->RandColorOff != fresh->RandColorOff) {
    Fault("colour tables changed");
  }
  if (taken && !std::equal(s->PictureBuffer.begin() + static_cast<std::ptrdiff_t>(parsed.length),
                           s->PictureBuffer.end(),
                           buffer.begin() + static_cast<std::ptrdiff_t>(parsed.length))) {
    Fault("PictureBuffer changed beyond the payload");
  }
  return 0;
}
