/*
 * Lets the user set the drawing cursor's look, jump factors and position from three menus.
 * ChooseFrom gives the item's number, counted from 1 in list order, and the matching branch stores
 * what NumberField returns in s.settings. Esc gives 0, which matches no branch, so the settings
 * stay as they were. Locate can also just point at a place through CrossHair.
 */
#include "tools/cursor_settings.h"

#include <cmath>

#include "core/layout.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace tools {

namespace {

using platform::PutMode;

// In text columns: MenuBox multiplies it by 8, so the box reaches to pixel 176.
constexpr float kMenuWidth = 22;

// Flashes a cross-hair with two circles at Canvas (x, y) until a key comes; the key
// only ends the display. Drawing is held inside the Canvas, and the Canvas is put back
// from UndoImage, which holds it as it was when the command key came.
void CrossHair(platform::Machine& m, core::State& s, float x, float y) {
  // While this view is set, (0, 0) is the Canvas's corner, so x and y need no offset, and at x 0
  // the circle of radius 10 is cut off at the Canvas's edge.
  m.SetViewport(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom);
  do {
    // A fraction below 1 gives 1 to 15, never colour 0: 0.5 makes 7.5, cut to 7, plus 1 is 8.
    const float c = std::floor(15 * m.RandomFraction()) + 1;
    m.SetPixel(x, y, c);
    // Each n brings the pen back after an arm of 12 pixels, so all four arms start from the same
    // centre.
    m.DrawTurtle("nu12nd12nr12nl12");
    m.DrawEllipse(x, y, 9, c);
    m.DrawEllipse(x, y, 10, c);
  } while (m.PollKey().empty());
  // Must come before ResetViewport, as (0, 0) means the Canvas's corner only while the view is
  // set.
  m.PutBlock(0, 0, s.session.UndoImage, 0, PutMode::Replace);
  m.ResetViewport();
}

void AskNewX(platform::Machine& m, core::State& s) {
  s.settings.cursorX = ui::NumberField(
      m, s, {.prompt = "New X Coordinate", .high = 78, .deflt = s.settings.cursorX, .digits = 3});
}

void AskNewY(platform::Machine& m, core::State& s) {
  s.settings.cursorY = ui::NumberField(
      m, s, {.prompt = "New Y Coordinate", .high = 150, .deflt = s.settings.cursorY, .digits = 3});
}

}  // namespace

void CursorSettings(platform::Machine& m, core::State& s) {
  const int choice = ui::ChooseFrom(m, s, "Cursor Menu", kMenuWidth,
                                    {"Cursor Color", "Cursor Hite", "Cursor Width"});
  if (choice == 1) {
    s.settings.cursorColor = ui::NumberField(m, s,
                                             {.prompt = "New Cursor Color",
                                              .high = 15,
                                              .deflt = s.settings.cursorColor,
                                              .chart = ui::ColourChart::Cleared});
  } else if (choice == 2) {
    s.settings.cursorHeight = ui::NumberField(
        m, s,
        {.prompt = "New Cursor Hite", .low = 1, .high = 50, .deflt = s.settings.cursorHeight});
  } else if (choice == 3) {
    s.settings.cursorWidth = ui::NumberField(
        m, s,
        {.prompt = "New Cursor Width", .low = 1, .high = 50, .deflt = s.settings.cursorWidth});
  }
}

void JumpFactor(platform::Machine& m, core::State& s) {
  const int choice = ui::ChooseFrom(m, s, "Set Jump Facter", kMenuWidth,
                                    {"Set X Jump Facter", "Set Y Jump Facter", "Set Both"});
  if (choice == 1) {
    s.settings.jumpX = ui::NumberField(
        m, s, {.prompt = "New X Jump Facter:", .low = 1, .high = 50, .deflt = s.settings.jumpX});
  } else if (choice == 2) {
    s.settings.jumpY = ui::NumberField(
        m, s, {.prompt = "New Y Jump Facter:", .low = 1, .high = 50, .deflt = s.settings.jumpY});
  } else if (choice == 3) {
    // The X and Y factors may differ, so neither is offered as the default; a typed 5 sets both.
    const float both =
        ui::NumberField(m, s, {.prompt = "New Jump Facter:", .low = 1, .high = 50, .deflt = 1});
    s.settings.jumpX = both;
    s.settings.jumpY = both;
  }
  // Reached on every path, after Esc too.
  m.PrintAt(core::kPromptTopRow, 1, core::kBlank39, false);
}

void Locate(platform::Machine& m, core::State& s) {
  const int choice = ui::ChooseFrom(m, s, "Locate/Move Menu", kMenuWidth,
                                    {"Locate yer Cursor", "Locate a point", "Change X Coordinate",
                                     "Change Y Corrdinate", "Change Both Coodz"});
  if (choice == 1) {
    CrossHair(m, s, s.settings.cursorX, s.settings.cursorY);
  } else if (choice == 2) {
    const float x = ui::NumberField(
        m, s,
        {.prompt = "X Coordinate ta find", .high = 78, .deflt = s.settings.cursorX, .digits = 3});
    const float y = ui::NumberField(
        m, s,
        {.prompt = "Y Coordinate ta find", .high = 150, .deflt = s.settings.cursorY, .digits = 3});
    // The typed point stays in locals, so the cursor itself does not move.
    CrossHair(m, s, x, y);
  } else if (choice == 3) {
    AskNewX(m, s);
  } else if (choice == 4) {
    AskNewY(m, s);
  } else if (choice == 5) {
    AskNewX(m, s);
    AskNewY(m, s);
  }
}

}  // namespace tools
