#include "tools/cursor_settings.h"

#include <cmath>

#include "core/layout.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace tools {

namespace {

using platform::PutMode;

constexpr float kMenuWidth = 22;

// Flashes a cross-hair with two circles at Canvas (x, y) until a key comes; the key
// only ends the display. Drawing is held inside the Canvas, and the Canvas is put back
// from UndoImage, which holds it as it was when the command key came.
void CrossHair(platform::Machine& m, core::State& s, float x, float y) {
  m.SetViewport(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom);
  do {
    const float c = std::floor(15 * m.RandomFraction()) + 1;
    m.SetPixel(x, y, c);
    m.DrawTurtle("nu12nd12nr12nl12");
    m.DrawEllipse(x, y, 9, c);
    m.DrawEllipse(x, y, 10, c);
  } while (m.PollKey().empty());
  m.PutBlock(0, 0, s.session.UndoImage, 0, PutMode::Replace);
  m.ResetViewport();
}

void AskNewX(platform::Machine& m, core::State& s) {
  ui::AskWhole(m, s, 0, 78, s.settings.cursorX, 3, "New X Coordinate", s.settings.cursorX);
}

void AskNewY(platform::Machine& m, core::State& s) {
  ui::AskWhole(m, s, 0, 150, s.settings.cursorY, 3, "New Y Coordinate", s.settings.cursorY);
}

}  // namespace

void CursorSettings(platform::Machine& m, core::State& s) {
  const float choice = ui::ChooseFrom(m, s, "Cursor Menu", kMenuWidth,
                                      {"Cursor Color", "Cursor Hite", "Cursor Width"});
  if (choice == 1) {
    ui::ColorChart(m, s, 1);
    ui::AskWhole(m, s, 0, 15, s.settings.cursorColor, 2, "New Cursor Color",
                 s.settings.cursorColor);
    ui::ColorChart(m, s, 0);
  } else if (choice == 2) {
    ui::AskWhole(m, s, 1, 50, s.settings.cursorHeight, 2, "New Cursor Hite",
                 s.settings.cursorHeight);
  } else if (choice == 3) {
    ui::AskWhole(m, s, 1, 50, s.settings.cursorWidth, 2, "New Cursor Width",
                 s.settings.cursorWidth);
  }
}

void JumpFactor(platform::Machine& m, core::State& s) {
  const float choice = ui::ChooseFrom(m, s, "Set Jump Facter", kMenuWidth,
                                      {"Set X Jump Facter", "Set Y Jump Facter", "Set Both"});
  if (choice == 1) {
    ui::AskWhole(m, s, 1, 50, s.settings.jumpX, 2, "New X Jump Facter:", s.settings.jumpX);
  } else if (choice == 2) {
    ui::AskWhole(m, s, 1, 50, s.settings.jumpY, 2, "New Y Jump Facter:", s.settings.jumpY);
  } else if (choice == 3) {
    float both = 1;
    ui::AskWhole(m, s, 1, 50, 1, 2, "New Jump Facter:", both);
    s.settings.jumpX = both;
    s.settings.jumpY = both;
  }
  m.PrintAt(core::kPromptTopRow, 1, core::kBlank39, false);
}

void Locate(platform::Machine& m, core::State& s) {
  const float choice = ui::ChooseFrom(m, s, "Locate/Move Menu", kMenuWidth,
                                      {"Locate yer Cursor", "Locate a point", "Change X Coordinate",
                                       "Change Y Corrdinate", "Change Both Coodz"});
  if (choice == 1) {
    CrossHair(m, s, s.settings.cursorX, s.settings.cursorY);
  } else if (choice == 2) {
    float x = 0, y = 0;
    ui::AskWhole(m, s, 0, 78, s.settings.cursorX, 3, "X Coordinate ta find", x);
    ui::AskWhole(m, s, 0, 150, s.settings.cursorY, 3, "Y Coordinate ta find", y);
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
