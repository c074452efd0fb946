#include "core/error_handler.h"

#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <string>

#include "core/layout.h"
#include "core/working_screen.h"
#include "formats/block_image.h"
#include "formats/zuv.h"

namespace core {

namespace {
// BAKUP.ZUV holds the Canvas with the gap and the frame column right of it, and
// the buffer's bytes after that image up to 8,035.
constexpr size_t kBackupPictureBytes = formats::zuv::kBackupPayloadBytes;
constexpr int kBackupWidth = formats::zuv::kBackupWidth;
constexpr const char* kBackupPictureName = "BAKUP.ZUV";
constexpr const char* kBackupTextName = "BAKUP.ZTX";

using platform::ProgramEnd;
using platform::PutMode;
using platform::ScreenMode;

void EndWithText(Machine& m, std::initializer_list<const char*> lines) {
  m.SetScreenMode(ScreenMode::Text);
  for (const char* line : lines) m.Print(line, true);
  throw ProgramEnd::Failed();
}

void FileNotFound(Machine& m, State& s) {
  // The picture variant shows the notice on rows 22-23 in white; the text-layer
  // variant keeps row 22 free for the text manager's own prompts.
  bool picture = s.session.handlerVariant == HandlerVariant::Picture;
  int nameRow = picture ? kPromptTopRow : kPromptRow;
  if (picture) m.SetTextColor(15);
  // A long path would wrap onto the clock row and scroll the whole screen, the
  // Canvas with it: only what the row holds is shown.
  m.PrintAt(nameRow, 1, ("File Not Found:" + s.session.fileName).substr(0, 39), false);
  m.PrintAt(kPromptMiddleRow, 1, "Press A key to continue", false);
  while (m.PollKey().empty()) {
  }
  m.PrintAt(nameRow, 1, kBlank39, false);
  m.PrintAt(kPromptMiddleRow, 1, kBlank39, false);
  // A caller that draws PictureBuffer after a failed load then redraws the
  // current picture.
  m.GetBlock(120, 10, 200, 160, s.session.PictureBuffer);
}

void ChoiceScreen(Machine& m, State& s) {
  m.SetScreenPages(kErrorPage, kErrorPage);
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
    m.SetScreenMode(ScreenMode::Text);
    throw ProgramEnd::Failed();
  }
  if (choice == 'B') {
    if (m.mode() != ScreenMode::Graphics) m.SetScreenMode(ScreenMode::Graphics);
    m.SetScreenPages(kWorkingPage, kWorkingPage);
    TitleAndClockRedraw(m, 12);
    m.PutBlock(kCanvasLeft, kCanvasTop, s.session.UndoImage, 0, PutMode::Replace);
    return;
  }
  if (m.mode() != ScreenMode::Graphics) {
    // On the text screen (the AutoTag editor) there is no graphics row to say
    // "Saving" on: the backups are written as on a close.
    BackupOnClose(m, s);
    throw ProgramEnd::Failed();
  }
  m.SetScreenPages(kWorkingPage, kWorkingPage);
  WriteBackups(m, s);
  throw ProgramEnd::Failed();
}

namespace bi = formats::block_image;

// The picture as the user last saw it between commands: inside a command the
// one the main loop kept in UndoImage before it; in the main loop the Canvas of
// page 0 with the brush in its own colour, whatever phase of its blink (or of the
// screen saver) the screen is in. Beside it the gap and the frame, as BAKUP.ZUV
// has always held them; the rest of PictureBuffer stays as it was.
void ComposeBackupPicture(Machine& m, State& s) {
  const bi::Size canvas{kCanvasWidth, kCanvasHeight};
  const std::optional<bi::Size> undo = bi::ReadSize(s.session.UndoImage, 0);
  const bool fromUndo = s.session.commandRunning && undo && undo->width == canvas.width &&
                        undo->height == canvas.height;
  const platform::GraphicsPage& page = m.graphicsPage(0);
  const int brushColour = platform::RoundToInt(s.settings.cursorColor) & 15;
  auto inBrush = [&](int x, int y) {
    return x >= s.settings.cursorX && x < s.settings.cursorX + s.settings.cursorWidth &&
           y >= s.settings.cursorY && y < s.settings.cursorY + s.settings.cursorHeight;
  };
  const bi::Size size{kBackupWidth, kCanvasHeight};
  bi::Begin(s.session.PictureBuffer, 0, size);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      int colour = 0;
      if (x == kBackupWidth - 1) {
        colour = kFrameColour;
      } else if (x >= canvas.width) {
        colour = 0;  // the gap
      } else if (fromUndo) {
        colour = bi::PixelAt(s.session.UndoImage, 0, canvas, x, y);
      } else if (inBrush(x, y)) {
        colour = brushColour;
      } else {
        colour = page[(kCanvasTop + y) * platform::kWidth + kCanvasLeft + x];
      }
      bi::SetPixelAt(s.session.PictureBuffer, 0, size, x, y, colour);
    }
  }
}

// Both files, or neither: a failure is said on the text screen and in the exit
// status, so nobody believes the picture is safe when it is not.
void SaveBackupPair(Machine& m, State& s) {
  if (!s.session.workingScreenReached) return;  // no picture yet to lose
  const std::array<Machine::MemoryImageToSave, 2> files = {{
      {kBackupPictureName,
       std::span<const uint8_t>(s.session.PictureBuffer).first(kBackupPictureBytes)},
      {kBackupTextName, s.document.TextLayer.ZtxBytes()},
  }};
  const int failed = [&] {
    ContextGuard guard(s, context::kIgnore);
    return m.SaveMemoryImages(files);
  }();
  if (failed < 0) return;
  const std::string why(platform::FailureText(s.session.lastFailure));
  const std::string name(files[static_cast<size_t>(failed)].name);
  m.SetScreenMode(ScreenMode::Text);
  m.SetTextColor(15, 0);
  m.Print("Yikes!  Tha ZUVENator could not save yer backup fiylz.", true);
  m.Print("", true);
  m.Print("    " + name + ": " + why, true);
  m.Print("", true);
  m.Print("Yer pikcher and text are NOT saved in BAKUP.ZUV and BAKUP.ZTX,", true);
  m.Print("and any old BAKUP fiylz are az they were.", true);
  throw ProgramEnd::Failed("could not save " + name + ": " + why, kBackupFailedStatus);
}

}  // namespace

void ArmErrorHandler(Machine& m, State& s, HandlerVariant variant) {
  s.session.handlerVariant = variant;
  m.SetFailureHandler([&m, &s](platform::Failure failure) { ErrorHandler(m, s, failure); });
}

void ErrorHandler(Machine& m, State& s, platform::Failure failure) {
  s.session.lastFailure = failure;
  const ErrorContext ctx = s.session.errorContext;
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
    std::string line = "Error: Unable to locate tha file " + s.session.fileName;
    EndWithText(m, {line.c_str(), "Tha Kolix ZUVENator iz unable to run without that file"});
  } else if (ctx == context::kOptionalFile) {
    FileNotFound(m, s);
  } else if (ctx == context::kAutoTag) {
    s.document.autoTagState = AutoTagState::Unreadable;
  }
  // Ignore, or a value no context has: the operation simply had no effect.
}

void WriteBackups(Machine& m, State& s) {
  m.PrintAt(kPromptTopRow, 1, "Saving BAKUP.ZUV", true);
  ComposeBackupPicture(m, s);
  m.PrintAt(kPromptTopRow, 1, "Saving BAKUP.ZTX", true);
  SaveBackupPair(m, s);
}

}  // namespace core

namespace core {

void BackupOnClose(Machine& m, State& s) {
  ComposeBackupPicture(m, s);
  SaveBackupPair(m, s);
}

}  // namespace core
