#include "core/error_handler.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/layout.h"
#include "core/working_screen.h"
#include "platform/block_image.h"

namespace core {

namespace {
constexpr size_t kBackupPictureBytes = 8035;
}  // namespace

using platform::ProgramEnd;
using platform::PutMode;
using platform::ScreenMode;

namespace {

void EndWithText(Machine& m, std::initializer_list<const char*> lines) {
  m.SetGraphicsMode(ScreenMode::Text);
  for (const char* line : lines) m.Print(line, true);
  throw ProgramEnd{1, {}};
}

void FileNotFound(Machine& m, State& s) {
  // The picture variant shows the notice on rows 22-23 in white; the text-layer
  // variant keeps row 22 free for the text manager's own prompts.
  bool picture = s.handlerVariant == HandlerVariant::Picture;
  int nameRow = picture ? 22 : 24;
  if (picture) m.SetTextColor(15);
  m.PrintAt(nameRow, 1, "File Not Found:" + s.fileName, false);
  m.PrintAt(23, 1, "Press A key to continue", false);
  while (m.PollKey().empty()) {
  }
  m.PrintAt(nameRow, 1, kBlank39, false);
  m.PrintAt(23, 1, kBlank39, false);
  // A caller that draws PictureBuffer after a failed load then redraws the
  // current picture.
  m.GetBlock(120, 10, 200, 160, s.PictureBuffer);
}

void ChoiceScreen(Machine& m, State& s) {
  m.SetScreenPages(3, 3);
  m.ClearScreen();
  for (const char* line :
       {"An undetectable Error haz occurd.", "What course uv acshun shud I take.",
        "  a) Exit tha program.", "  b) Attempt to ignore this error.",
        "  c) Attemp to save fiylz and exit tha program.", " Press a, b, or c"}) {
    m.Print(line, true);
  }
  char choice = 0;
  while (choice == 0) {
    std::string key = m.PollKey();
    if (key.size() != 1) continue;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (c == 'A' || c == 'B' || c == 'C') choice = c;
  }
  if (choice == 'A') {
    m.SetGraphicsMode(ScreenMode::Text);
    throw ProgramEnd{1, {}};
  }
  if (choice == 'B') {
    if (m.mode() != ScreenMode::Graphics) m.SetGraphicsMode(ScreenMode::Graphics);
    m.SetScreenPages(0, 0);
    TitleAndClockRedraw(m, 12);
    m.PutBlock(kCanvasLeft, kCanvasTop, s.UndoImage, 0, PutMode::Replace);
    return;
  }
  m.SetScreenPages(0, 0);
  WriteBackups(m, s);
  throw ProgramEnd{1, {}};
}

}  // namespace

void ArmErrorHandler(Machine& m, State& s, HandlerVariant variant) {
  s.handlerVariant = variant;
  m.SetFailureHandler([&m, &s](platform::Failure failure) { ErrorHandler(m, s, failure); });
}

void ErrorHandler(Machine& m, State& s, platform::Failure) {
  const float ctx = s.errorContext;
  if (ctx == context::kOrdinary) {
    ChoiceScreen(m, s);
  } else if (ctx == context::kGraphics) {
    EndWithText(m, {"Error: This program rekwierz an EGA Monitor or better to run.",
                    "I hope you did not spend a long time downloading it only to find",
                    "that you don't hav tha rite hardware.  If that iz tha case however,",
                    "Pleze tell tha person in charge uv tha place you downloaded it",
                    "to display tha proper system specificayshunz on it so that other",
                    "people don't encounter the same problem."});
  } else if (ctx == context::kRequiredPicture) {
    std::string line = "Error: Unable to locate tha file " + s.fileName;
    EndWithText(m, {line.c_str(), "Tha Kolix ZUVENator iz unable to run without that file"});
  } else if (ctx == context::kOptionalFile) {
    FileNotFound(m, s);
  } else if (ctx == context::kAutoTag) {
    s.autoTagState = 0;
  }
  // Ignore, or a value no context has: the operation simply had no effect.
}

void WriteBackups(Machine& m, State& s) {
  m.PrintAt(22, 1, "Saving BAKUP.ZUV", true);
  m.GetBlock(120, 10, 200, 160, s.PictureBuffer);
  m.SaveMemoryImage("BAKUP.ZUV", s.PictureBuffer, 0, kBackupPictureBytes);
  m.PrintAt(22, 1, "Saving BAKUP.ZTX", true);
  m.SaveMemoryImage("BAKUP.ZTX", s.TextLayer.ZtxBytes(), 0, core::kZtxBytes);
}

}  // namespace core

namespace core {

void BackupOnClose(Machine& m, State& s) {
  s.errorContext = context::kIgnore;
  if (m.mode() == ScreenMode::Graphics) {
    m.ResetViewport();
    m.SetScreenPages(0, 0);
    WriteBackups(m, s);
    return;
  }
  // On the text screen the working screen is kept in PictureBuffer as a
  // whole-screen image: cut the backup rectangle out of it.
  namespace bi = platform::block_image;
  auto size = bi::ReadSize(s.PictureBuffer, 0);
  if (size && size->width == platform::kWidth && size->height == platform::kHeight) {
    std::vector<uint8_t> cut(bi::ByteSize(81, 151));
    bi::Size cutSize{81, 151};
    bi::Begin(cut, 0, cutSize);
    for (int y = 0; y < 151; ++y) {
      for (int x = 0; x < 81; ++x) {
        bi::SetPixelAt(cut, 0, cutSize, x, y,
                       bi::PixelAt(s.PictureBuffer, 0, *size, 120 + x, 10 + y));
      }
    }
    std::copy(cut.begin(), cut.end(), s.PictureBuffer.begin());
    m.SaveMemoryImage("BAKUP.ZUV", s.PictureBuffer, 0, kBackupPictureBytes);
  }
  m.SaveMemoryImage("BAKUP.ZTX", s.TextLayer.ZtxBytes(), 0, core::kZtxBytes);
}

}  // namespace core
