#include "tools/arc_tool.h"

#include <array>
#include <cmath>
#include <string>

#include "core/layout.h"
#include "core/ticker.h"
#include "platform/keys.h"
#include "tools/readout_row.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace tools {

namespace {

// Degrees to radians the way the tool has always done it: a little short of pi/180,
// so 359 degrees stays below a full turn.
constexpr float kRadiansPerDegree = 0.0175f;

constexpr std::array<Readout, 7> kReadouts = {{
    {"X=", 1, 0, 78},
    {"Y=", 7, 0, 150},
    {"C=", 13, 0, 15},
    {"R=", 17, 1, 149},
    {"S=", 23, 0, 359},
    {"E=", 29, 0, 359},
    {"A=", 34, 0, 9, 0, EccentricityStep},
}};
enum Value { kX, kY, kColour, kRadius, kStart, kEnd, kAspect };

void SetCanvasView(platform::Machine& m) {
  m.SetViewport(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom);
}

// The dancing figure and the screen saver draw on the whole screen in screen
// coordinates; the Canvas view is lifted for them and set again afterwards.
class WholeScreen {
 public:
  explicit WholeScreen(platform::Machine& m) : m_(m) { m_.ResetViewport(); }
  ~WholeScreen() { SetCanvasView(m_); }
  WholeScreen(const WholeScreen&) = delete;
  WholeScreen& operator=(const WholeScreen&) = delete;

 private:
  platform::Machine& m_;
};

void DrawShape(platform::Machine& m, const std::array<float, 7>& v) {
  const float start = v[kStart] * kRadiansPerDegree;
  const float end = v[kEnd] * kRadiansPerDegree;
  m.DrawEllipse(v[kX], v[kY], v[kRadius], v[kColour], start, end, v[kAspect]);
}

}  // namespace

float EccentricityStep(float value, int direction) {
  float a = value;
  if (direction > 0) {
    a = a > 8.99f ? 0.0f : a + 0.015f;
  } else {
    a = a < 0.01f ? 9.0f : a - 0.01f;
  }
  // The sum is kept in single precision, but the product is floored at double
  // width: .77 (a little under it in single precision) times 100 floors to 76, so
  // Down from .78 gives .76, .75 ... .71, .69, while Up steps by exactly .01.
  return static_cast<float>(std::floor(static_cast<double>(a) * 100.0) / 100.0);
}

void ArcTool(platform::Machine& m, core::State& s) {
  std::array<float, 7> v{};
  v[kX] = ui::NumberField(
      m, s, {.prompt = "X Coordinate", .high = 78, .deflt = s.settings.cursorX, .digits = 3});
  v[kY] = ui::NumberField(
      m, s, {.prompt = "Y Coordinate", .high = 150, .deflt = s.settings.cursorY, .digits = 3});
  v[kColour] = ui::NumberField(m, s,
                               {.prompt = "Color",
                                .high = 15,
                                .deflt = s.settings.cursorColor,
                                .digits = 3,
                                .chart = ui::ColourChart::Cleared});
  v[kRadius] =
      ui::NumberField(m, s, {.prompt = "Radius", .low = 1, .high = 149, .deflt = 15, .digits = 3});
  v[kStart] =
      ui::NumberField(m, s, {.prompt = "Start Point", .high = 359, .deflt = 0, .digits = 3});
  // 360 is offered and clamped to 359, so Enter draws (almost) the whole ellipse.
  v[kEnd] = ui::NumberField(m, s, {.prompt = "End Point", .high = 359, .deflt = 360, .digits = 3});
  v[kAspect] = ui::NumberField(m, s,
                               {.prompt = "Ecentricity",
                                .low = 0.1f,
                                .high = 9,
                                .deflt = 0.78f,
                                .digits = 4,
                                .decimals = 1});

  // In the Canvas view everything is in Canvas coordinates and clipped to it.
  SetCanvasView(m);
  DrawShape(m, v);
  ReadoutRow row(kReadouts, v);
  row.PrintAll(m);

  core::IdleTicker ticker(5, core::ClockKind::Counting);
  // The dancing figure and the screen saver draw on the whole screen.
  auto onWholeScreen = [&](auto&& draw) {
    WholeScreen whole(m);
    draw();
  };
  while (true) {
    const std::string key = ticker.WaitForKey(m, s, core::kNoCursor, onWholeScreen);
    m.PutBlock(0, 0, s.session.UndoImage, 0, platform::PutMode::Replace);
    row.HandleKey(m, key);
    row.Refresh(m);
    DrawShape(m, v);
    if (key == platform::keys::kEnter) break;
  }
  m.ResetViewport();
  ReadoutRow::Erase(m);
}

}  // namespace tools
