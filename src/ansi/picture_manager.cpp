#include "ansi/picture_manager.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ansi/ansi_writer.h"
#include "ansi/band_dialog.h"
#include "core/error_handler.h"
#include "core/layout.h"
#include "formats/zuv.h"
#include "ui/file_name_prompt.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace ansi {

using platform::Machine;
using platform::PutMode;

namespace {

enum Item { kSave = 1, kLoad = 2, kListing = 3, kConvert = 4 };

// The strip right of the Canvas (the gap and the frame's right edge, and the start
// of the figure's area): a picture wider than the Canvas, such as a backup, may
// paint over it, so it is put back after every load.
constexpr float kStripLeft = 199;
constexpr float kStripRight = 220;

// After a cancelled file name the screen is page 0 again with the help row, the
// title and the Canvas as it was when P was pressed.
void CancelPath(Machine& m, core::State& s) {
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  m.SetTextColor(12);
  m.PrintAt(core::kClockRow, 1, core::kHelpShort + m.TimeOfDay(), false);
  m.SetTextColor(15);
  m.PrintAt(core::kTitleRow, 1, core::kTitle, false);
  m.PutBlock(core::kCanvasLeft, core::kCanvasTop, s.session.UndoImage, 0, PutMode::Replace);
}

// The file name for save, load or convert; on a cancel the working screen is put
// back. Either way page 0 is drawn and shown again.
std::optional<std::string> AskName(Machine& m, core::State& s, const std::string& extension) {
  std::optional<std::string> name = ui::FileNamePrompt(m, s, extension);
  if (!name) {
    CancelPath(m, s);
    return std::nullopt;
  }
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  return name;
}

void TakeCanvas(Machine& m, core::State& s) {
  m.GetBlock(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom,
             s.session.PictureBuffer);
}

void Save(Machine& m, core::State& s) {
  std::optional<std::string> name = AskName(m, s, ".ZUV");
  if (!name) return;
  m.PrintAt(core::kPromptTopRow, 1, "Saving " + *name, true);
  TakeCanvas(m, s);
  m.SaveMemoryImage(*name, s.session.PictureBuffer, 0, kZuvPayloadBytes);
  m.WaitSecondsOrKey(1);
  m.PrintAt(core::kPromptTopRow, 1, core::kBlank39, true);
}

void Load(Machine& m, core::State& s) {
  std::optional<std::string> name = AskName(m, s, ".ZUV");
  if (!name) return;
  LoadPicture(m, s, *name);
}

void Listing(Machine& m, core::State& s) {
  const int choice =
      ui::ChooseFrom(m, s, "List Fiylz Menu", 22,
                     {"List all .ZUV fiylz", "List all .ANS fiylz", "List all fiylz"});
  if (choice == 0) {
    m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
    return;
  }
  // No matching file is no reason to stop: the user sees an empty list.
  {
    core::ContextGuard guard(s, core::context::kIgnore);
    m.SetScreenPages(core::kFilePage, core::kFilePage);
    m.ClearScreen();
    const char* pattern = choice == 1 ? "*.ZUV" : choice == 2 ? "*.ANS" : "";
    m.ListFiles(pattern);
    if (m.TextCursorPos().second != 1) m.Print("", true);
    m.Print("Press a key to continue", true);
    while (m.PollKey().empty()) {
    }
  }
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
}

void Convert(Machine& m, core::State& s) {
  std::optional<std::string> name = AskName(m, s, ".ANS");
  if (!name) return;
  core::Band band;
  if (!BandDialog(m, s, band)) return;
  AnsiWriter(m, s, *name, band.top, band.height);
}

}  // namespace

void LoadPicture(Machine& m, core::State& s, const std::string& name) {
  // A missing file shows its notice and leaves the current picture in
  // PictureBuffer, so the drawing below puts back what was there.
  s.session.fileName = name;
  {
    core::ContextGuard guard(s, core::context::kOptionalFile);
    // A payload shorter than the image it declares would be drawn from whatever
    // the buffer held last: refused like a truncated file.
    m.LoadMemoryImage(name, s.session.PictureBuffer, 0, formats::zuv::HoldsWholeImage);
  }

  std::vector<uint8_t> strip(core::kBlockScratchBytes);
  m.GetBlock(kStripLeft, core::kCanvasTop, kStripRight, core::kCanvasBottom, strip);
  m.PutBlock(core::kCanvasLeft, core::kCanvasTop, s.session.PictureBuffer, 0, PutMode::Replace);
  m.PutBlock(kStripLeft, core::kCanvasTop, strip, 0, PutMode::Replace);

  s.settings.cursorColor = static_cast<float>(
      m.GetPixel(s.settings.cursorX + core::kCanvasLeft, s.settings.cursorY + core::kCanvasTop));
  m.SetTextColor(s.settings.cursorColor);
  m.PrintAt(core::kCursorColourRow, core::kStatusColumn, "Curser Color", true);
}

void PictureManager(Machine& m, core::State& s) {
  core::ArmErrorHandler(m, s, core::HandlerVariant::Picture);
  const int choice = ui::ChooseFrom(
      m, s, "Pikcher", 25,
      {"Save az an .ZUV File", "Load .ZUV File", "Directory Listing", "ZUVENate yer pikcher"});
  switch (static_cast<int>(choice)) {
    case kSave:
      Save(m, s);
      break;
    case kLoad:
      Load(m, s);
      break;
    case kListing:
      Listing(m, s);
      break;
    case kConvert:
      Convert(m, s);
      break;
    default:
      break;
  }
}

}  // namespace ansi
