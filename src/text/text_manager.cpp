/*
 * Runs one text command per call: the menu's answer picks a handler, which asks for its values,
 * does its work and returns. Some handlers draw text as pixels on the Canvas, while others save,
 * load, show or rearrange the cells of the text layer. PictureBuffer is scratch space that
 * Sizeable and the text map each fill anew, so nothing in it carries over from one to the other.
 * The text map also reads UndoImage, which must already hold the Canvas picture when it starts.
 */
#include "text/text_manager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/dancing_fool.h"
#include "core/error_handler.h"
#include "core/layout.h"
#include "core/working_screen.h"
#include "platform/keys.h"
#include "platform/number_text.h"
#include "text/text_editor.h"
#include "text/text_files.h"
#include "text/zoom_into_text.h"
#include "ui/file_name_prompt.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace text {

using platform::Machine;
using platform::PutMode;
using platform::RoundToInt;

namespace {

namespace keys = platform::keys;

// The numbers follow the order of the labels in TextManager's menu, counted from 1; an entry moved
// there has to move here too.
enum Item {
  kBigText = 1,
  kSizeable,
  kTiny,
  kSaveText,
  kLoadText,
  kTextMapping,
  kTextMooving,
  kZoom,
};

// The highest block MoveTextBlock accepts. Buffer rows count from 1, so the last index used is 16.
constexpr int kBufferRows = 16;
// Image B of the text map stands this far into PictureBuffer, after image A.
constexpr size_t kImageBOffset = 20000;
// The text map's flicker: image A and image B each for a short pause, the Canvas
// itself five times as long.
constexpr double kShortPause = 1.0 / 30;
constexpr double kLongPause = 5 * kShortPause;

// Reads in screen coordinates, so it has to run while no viewport is set.
void TakeCanvas(Machine& m, core::State& s, size_t offset = 0) {
  m.GetBlock(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom,
             s.session.PictureBuffer, offset);
}

// The text-layer row under the cursor's top-left pixel.
float CursorRow(const core::State& s) {
  // Two pixel rows make one text row: cursorY 0 and 1 give row 1, 2 and 3 give row 2, and 150
  // gives row 76.
  return std::floor(s.settings.cursorY / 2) + 1;
}

// ---- Big Text -------------------------------------------------------------------

void BigText(Machine& m, core::State& s) {
  const float column =
      ui::NumberField(m, s, {.prompt = "Starting Column:", .low = 1, .high = 12, .deflt = 1});
  const float row =
      ui::NumberField(m, s, {.prompt = "Starting Row:", .low = 1, .high = 18, .deflt = 1});
  const float colour = ui::NumberField(
      m, s, {.prompt = "Color:", .high = 15, .deflt = 12, .chart = ui::ColourChart::Cleared});
  // Typing is confined to rows 22 and 23. The window is opened to all 25 rows again before the
  // text is printed higher up.
  m.SetTextWindow(22, 23);
  std::string text = m.ReadLine("Enter yer text:");
  m.SetTextWindow(1, 25);
  // Text column 16 is the Canvas's left edge and column 25 its last whole cell;
  // from column 12 on nothing fits.
  const int room = 11 - RoundToInt(column);
  // Column 1 leaves room for 10 characters and column 10 for one. At column 12 the room is -1,
  // which as a size_t would be huge and let the whole text through, hence the test first.
  text = room > 0 ? text.substr(0, static_cast<size_t>(room)) : std::string();
  core::ClearPromptArea(m, core::kTextEntryArea);
  m.SetTextColor(colour);
  // Starting row 1, column 1 is screen row 3, column 16; starting row 18 is screen row 20.
  m.PrintAt(row + 2, column + 15, text, true);
}

// ---- Sizeable -------------------------------------------------------------------

struct SizeableState {
  // The origin is relative to the Canvas viewport, not to the screen.
  float textOriginX = 0, textOriginY = 0;
  float textScale = 1;
  float textAngle = 0;
};

// Applies one key to the state, and a key it does not know changes nothing. The origin may go as
// far as 100, 160, past the Canvas's right and lower edges, where the viewport clips the text.
void SteerSizeable(SizeableState& t, const std::string& key) {
  if (keys::MovesUp(key)) {
    t.textOriginY = std::max(t.textOriginY - 1, 0.0f);
  } else if (keys::MovesDown(key)) {
    t.textOriginY = std::min(t.textOriginY + 1, 160.0f);
  }
  // Tested apart from the vertical keys, so a key that counts for both directions moves the text
  // diagonally.
  if (keys::MovesLeft(key)) {
    t.textOriginX = std::max(t.textOriginX - 1, 0.0f);
  } else if (keys::MovesRight(key)) {
    t.textOriginX = std::min(t.textOriginX + 1, 100.0f);
  }
  if (key == "+") {
    t.textScale = std::min(t.textScale + 1, 3.0f);
  } else if (key == "-") {
    t.textScale = std::max(t.textScale - 1, 1.0f);
  } else if (key == keys::kSpace) {
    // Eight directions in steps of 45 degrees; 315 wraps to 0. The values are whole numbers, so
    // the exact comparison holds.
    t.textAngle = t.textAngle == 315 ? 0 : t.textAngle + 45;
  }
}

// The pen starts on the pixel above the origin and its first move is one unit
// down under whatever scale and angle the last turtle string left, so the glyphs
// hang from the origin. That pixel gets its colour back afterwards.
void DrawSizeable(Machine& m, const core::State& s, const SizeableState& t, const std::string& text,
                  float colour) {
  const float x = t.textOriginX, y = t.textOriginY - 1;
  // Has to be read before the next line overwrites the pixel.
  const int remembered = m.GetPixel(x, y);
  m.SetPixel(x, y, colour);
  // The turtle's scale counts in quarters, so textScale 1, 2 and 3 become s4, s8 and s12: one, two
  // and three pixels a unit.
  m.DrawTurtle("bd s" + platform::NumberText(4 * t.textScale));
  m.DrawTurtle("ta" + platform::NumberText(t.textAngle));
  for (unsigned char ch : text) {
    // Codes outside 32 to 122 are skipped and take up no space. The unsigned type keeps bytes
    // above 127 from becoming negative indexes.
    if (ch >= 32 && ch <= 122) m.DrawTurtle(s.session.StrokeFont[ch]);
  }
  m.SetPixel(x, y, remembered);
}

void Sizeable(Machine& m, core::State& s) {
  // The text is typed on the scratch page, which can be cleared without touching the picture on
  // the working page.
  m.SetScreenPages(core::kScratchPage, core::kScratchPage);
  m.ClearScreen();
  m.Print("Enter yer text", true);
  const std::string text = m.ReadLine("? ");
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  const float colour = ui::NumberField(m, s,
                                       {.prompt = "Text Color",
                                        .high = 15,
                                        .deflt = s.settings.cursorColor,
                                        .chart = ui::ColourChart::Cleared});

  // Taken after the last prompt and before the first mark, so the copy is the clean background
  // each redraw starts from.
  TakeCanvas(m, s);
  m.SetViewport(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom);
  SizeableState t;
  t.textOriginX = s.settings.cursorX;
  t.textOriginY = s.settings.cursorY;
  // Only this dot shows where the text will start until the first key brings up the text itself.
  m.SetPixel(t.textOriginX, t.textOriginY, colour);
  while (true) {
    std::string key;
    while ((key = m.PollKey()).empty()) {
    }
    // Wipes the previous drawing, so only the newest position, size and angle are seen. With the
    // viewport set, (0, 0) is the Canvas's corner.
    m.PutBlock(0, 0, s.session.PictureBuffer, 0, PutMode::Replace);
    SteerSizeable(t, key);
    DrawSizeable(m, s, t, text, colour);
    // Tested after the redraw, so the text stays on the Canvas. Any other key, Esc included, goes
    // round again.
    if (key == keys::kEnter) break;
  }
  m.ResetViewport();
}

// ---- Save Text, Load Text -----------------------------------------------------

void SaveText(Machine& m, core::State& s) {
  const std::optional<std::string> name = ui::FileNamePrompt(m, s, ".ZTX");
  // Comes before the test for a name, so a prompt without an answer also ends on the working page.
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  if (!name) return;
  m.SetTextColor(15);
  // A long path would wrap onto the clock row and scroll the screen: only what
  // the row holds is shown.
  m.PrintAt(core::kPromptRow, 1, ("Saving " + *name).substr(0, 39), false);
  SaveTextLayer(m, s, *name);
  m.WaitSecondsOrKey(1);
  m.PrintAt(core::kPromptRow, 1, core::kBlank39, false);
}

void LoadText(Machine& m, core::State& s) {
  const std::optional<std::string> name = ui::FileNamePrompt(m, s, ".ZTX");
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  if (!name) return;
  LoadTextLayer(m, s, *name);
}

// ---- Text Mapping ---------------------------------------------------------------

// A filled cell marked on the work page at (x, y): a pixel and one unit down,
// under the scale and angle in force.
void CellMark(Machine& m, float x, float y, float colour) {
  m.SetPixel(x, y, colour);
  m.DrawTurtle("d");
}

void ShowFrame(Machine& m, core::State& s, std::span<const uint8_t> table, size_t offset,
               double pause) {
  if (s.settings.foolOn) core::FoolStep(m, s);
  m.PutBlock(core::kCanvasLeft, core::kCanvasTop, table, offset, PutMode::Replace);
  // A key during the pause stays pending for the poll that ends the map.
  m.WaitSecondsOrKey(pause);
}

// Builds two marked copies of the Canvas side by side on another page, one with white marks and
// one with black, then flickers between them and the plain picture. The filled cells thus stand
// out on light and dark ground alike.
void TextMap(Machine& m, core::State& s) {
  m.SetTextColor(15);
  m.PrintAt(core::kPromptRow, 1, "Be with ya in a minit...", false);
  TakeCanvas(m, s);
  m.SetScreenPages(core::kTextMapPage, core::kWorkingPage);
  m.ClearScreen();
  m.PutBlock(0, 0, s.session.PictureBuffer, 0, PutMode::Replace);
  m.PutBlock(100, 0, s.session.PictureBuffer, 0, PutMode::Replace);
  for (int c = 1; c <= core::kLayerCols; ++c) {
    for (int r = 1; r < core::kLayerRows; ++r) {
      if (s.document.TextLayer.IsEmpty(c, r)) continue;
      // Cell (5, 3) is marked at (4, 4) in the left copy and at (104, 4) in the right one.
      CellMark(m, c - 1, 2 * r - 2, 15);
      CellMark(m, c + 99, 2 * r - 2, 0);
    }
  }
  // The plain Canvas in PictureBuffer may be overwritten now, because both copies are already on
  // the page.
  m.GetBlock(0, 0, core::kCanvasWidth - 1, core::kCanvasHeight - 1, s.session.PictureBuffer);
  // Image A must not be longer than kImageBOffset, or this would overwrite its end.
  m.GetBlock(100, 0, 100 + core::kCanvasWidth - 1, core::kCanvasHeight - 1, s.session.PictureBuffer,
             kImageBOffset);
  m.ClearScreen();
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);

  m.PrintAt(core::kPromptMiddleRow, 1, "Here'z yer Text Map.", false);
  m.PrintAt(core::kPromptRow, 1, "Press a key to Continue.", false);
  do {
    ShowFrame(m, s, s.session.PictureBuffer, 0, kShortPause);
    ShowFrame(m, s, s.session.PictureBuffer, kImageBOffset, kShortPause);
    // The plain picture comes from UndoImage, since PictureBuffer holds the two maps by now.
    ShowFrame(m, s, s.session.UndoImage, 0, kLongPause);
  } while (m.PollKey().empty());
  m.PutBlock(core::kCanvasLeft, core::kCanvasTop, s.session.UndoImage, 0, PutMode::Replace);
  m.PrintAt(core::kPromptMiddleRow, 1, core::kBlank39, false);
  m.PrintAt(core::kPromptRow, 1, core::kBlank39, false);
}

// ---- Text Mooving ---------------------------------------------------------------

void TextMooving(Machine& m, core::State& s) {
  const int kind = ui::ChooseFrom(m, s, "Type of Move", 15, {"Copy Text", "Move Text"});
  if (kind != 1 && kind != 2) return;
  float left = ui::NumberField(
      m, s,
      {.prompt = "Left Text Source Block", .low = 1, .high = 78, .deflt = s.settings.cursorX});
  float top = ui::NumberField(
      m, s, {.prompt = "Upper Text Source Block", .low = 1, .high = 76, .deflt = CursorRow(s)});
  float right = ui::NumberField(
      m, s, {.prompt = "Rite Text Source Block", .low = 1, .high = 78, .deflt = 78});
  // The block is at most as high as the buffer; 0 lies outside these bounds, so
  // Enter alone takes the lowest.
  float bottom = ui::NumberField(m, s,
                                 {.prompt = "Lower Text Source Block",
                                  .low = std::max(top - 15, 1.0f),
                                  .high = std::min(top + 15, 76.0f),
                                  .deflt = 0});
  // The lower edge may be given above the upper one: with top 40 the bounds are 25 to 55, and an
  // answer of 30 becomes rows 30 to 40.
  if (bottom < top) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  // The upper bound keeps the right edge on the layer: columns 10 to 29 can start at 59 at most
  // and then end at 78.
  const float destLeft = ui::NumberField(m, s,
                                         {.prompt = "Left Text Dest. Block",
                                          .low = 1,
                                          .high = 78 - (right - left),
                                          .deflt = s.settings.cursorX});
  const float destTop = ui::NumberField(m, s,
                                        {.prompt = "Upper Text Dest. Block",
                                         .low = 1,
                                         .high = 76 - (bottom - top),
                                         .deflt = CursorRow(s)});
  const TextBlock block{RoundToInt(left), RoundToInt(top), RoundToInt(right), RoundToInt(bottom)};
  MoveTextBlock(s, block, RoundToInt(destLeft), RoundToInt(destTop), kind == 2);
}

}  // namespace

void MoveTextBlock(core::State& s, const TextBlock& source, int destLeft, int destTop, bool move) {
  const int width = source.right - source.left + 1;
  const int height = source.bottom - source.top + 1;
  // Everything is checked before the first cell is touched; a move refused halfway would already
  // have emptied source cells.
  const bool fits = source.left >= 1 && source.top >= 1 && width >= 1 && height >= 1 &&
                    source.right <= core::kLayerCols && source.bottom < core::kLayerRows &&
                    height <= kBufferRows && destLeft >= 1 && destTop >= 1 &&
                    destLeft + width - 1 <= core::kLayerCols &&
                    destTop + height - 1 < core::kLayerRows;
  if (!fits) return;
  for (int r = source.top; r <= source.bottom; ++r) {
    for (int c = source.left; c <= source.right; ++c) {
      s.session.TextBlockBuffer[c - source.left + 1][r - source.top + 1] =
          s.document.TextLayer.at(c, r);
      // Must follow the copy above, which is then the only place the cell survives.
      if (move) s.document.TextLayer.MakeEmpty(c, r);
    }
  }
  for (int r = destTop; r < destTop + height; ++r) {
    for (int c = destLeft; c < destLeft + width; ++c) {
      // Moving columns 1..3 to 2..4 leaves column 1 empty and gives 2..4 the old contents, because
      // the source was emptied before this pass.
      s.document.TextLayer.at(c, r) = s.session.TextBlockBuffer[c - destLeft + 1][r - destTop + 1];
    }
  }
}

void TextManager(Machine& m, core::State& s) {
  // Armed before the menu, so it is in place when a command reads or writes a file.
  core::ArmErrorHandler(m, s, core::HandlerVariant::TextLayer);
  const int choice = ui::ChooseFrom(m, s, "Text Manager", 18,
                                    {"Big Text", "Sizeable", "Tiny", "Save Text", "Load Text",
                                     "Text Mapping", "Text Mooving", "Zoom into text"});
  switch (static_cast<int>(choice)) {
    case kBigText:
      BigText(m, s);
      break;
    case kSizeable:
      Sizeable(m, s);
      break;
    case kTiny:
      TinyText(m, s);
      break;
    case kSaveText:
      SaveText(m, s);
      break;
    case kLoadText:
      LoadText(m, s);
      break;
    case kTextMapping:
      TextMap(m, s);
      break;
    case kTextMooving:
      TextMooving(m, s);
      break;
    case kZoom:
      ZoomIntoText(m, s);
      break;
    // An answer that matches no item runs no command.
    default:
      break;
  }
}

}  // namespace text
