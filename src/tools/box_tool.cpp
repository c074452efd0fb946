#include "tools/box_tool.h"

#include <array>
#include <string>

#include "core/layout.h"
#include "core/ticker.h"
#include "platform/keys.h"
#include "tools/readout_row.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace tools {

namespace {

using core::kCanvasBottom;
using core::kCanvasLeft;
using core::kCanvasRight;
using core::kCanvasTop;

// The menu's answer.
constexpr float kLine = 1, kBox = 2, kBlock = 3;

// The corners are held in screen coordinates and shown in Canvas coordinates.
constexpr std::array<Readout, 5> kReadouts = {{
    {"X1=", 1, kCanvasLeft, kCanvasRight, kCanvasLeft},
    {"Y1=", 8, kCanvasTop, kCanvasBottom, kCanvasTop},
    {"X2=", 15, kCanvasLeft, kCanvasRight, kCanvasLeft},
    {"Y2=", 22, kCanvasTop, kCanvasBottom, kCanvasTop},
    {"C=", 29, 0, 15},
}};
enum Value { kX1, kY1, kX2, kY2, kColour };

void DrawShape(platform::Machine& m, float kind, const std::array<float, 5>& v) {
  if (kind == kLine) {
    m.DrawLine(v[kX1], v[kY1], v[kX2], v[kY2], v[kColour]);
  } else if (kind == kBox) {
    m.DrawBox(v[kX1], v[kY1], v[kX2], v[kY2], v[kColour]);
  } else if (kind == kBlock) {
    m.FillBox(v[kX1], v[kY1], v[kX2], v[kY2], v[kColour]);
  }
}

void FillCursor(platform::Machine& m, const core::State& s, float colour) {
  m.FillBox(s.settings.cursorX + kCanvasLeft, s.settings.cursorY + kCanvasTop,
            s.settings.cursorX + s.settings.cursorWidth - 1 + kCanvasLeft,
            s.settings.cursorY + s.settings.cursorHeight - 1 + kCanvasTop, colour);
}

}  // namespace

void BoxTool(platform::Machine& m, core::State& s) {
  const int kind = ui::ChooseFrom(m, s, "Box/Line Menu", 22, {"Line", "Box", "Block"});
  // Without a kind there is nothing to draw or adjust.
  if (kind == 0) return;

  std::array<float, 5> v{};
  const float left = ui::NumberField(
      m, s, {.prompt = "Left Side", .high = 78, .deflt = s.settings.cursorX, .digits = 3});
  const float upper = ui::NumberField(
      m, s, {.prompt = "Upper Side", .high = 150, .deflt = s.settings.cursorY, .digits = 3});
  const float rite = ui::NumberField(
      m, s, {.prompt = "Rite Side", .high = 78, .deflt = s.settings.cursorX, .digits = 3});
  const float lower = ui::NumberField(
      m, s, {.prompt = "Lower Side", .high = 150, .deflt = s.settings.cursorY, .digits = 3});
  v[kX1] = left + kCanvasLeft;
  v[kY1] = upper + kCanvasTop;
  v[kX2] = rite + kCanvasLeft;
  v[kY2] = lower + kCanvasTop;
  v[kColour] = ui::NumberField(m, s,
                               {.prompt = "Color",
                                .high = 15,
                                .deflt = s.settings.cursorColor,
                                .chart = ui::ColourChart::Cleared});

  DrawShape(m, kind, v);
  ReadoutRow row(kReadouts, v);
  row.PrintAll(m);

  core::IdleTicker ticker(5, core::ClockKind::Counting);
  // The brush blinks white and its own colour over the preview.
  auto blink = [&](core::WaitStep step) {
    if (step == core::WaitStep::ClockRead) FillCursor(m, s, 15);
    if (step == core::WaitStep::KeyPolled) FillCursor(m, s, s.settings.cursorColor);
  };
  while (true) {
    const std::string key = ticker.WaitForKey(m, s, blink);
    // Back to the picture as it was when B was pressed: the previous preview and
    // the brush go, and only the newest shape is drawn.
    m.PutBlock(kCanvasLeft, kCanvasTop, s.session.UndoImage, 0, platform::PutMode::Replace);
    row.HandleKey(m, key);
    row.Refresh(m);
    DrawShape(m, kind, v);
    if (key == platform::keys::kEnter) break;
  }
  ReadoutRow::Erase(m);
}

}  // namespace tools
