#include "tools/random_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/layout.h"
#include "platform/block_image.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace tools {

namespace {

using core::kCanvasLeft;
using core::kCanvasTop;
using platform::RoundToInt;

// The menu's items in order; the sixth, "Set Colorz", draws nothing.
constexpr int kDots = 1, kCircles = 2, kSquares = 3, kRectangles = 4, kTriangles = 5;

// A colour is tried this many times; the last one is used even when it is off.
constexpr int kColourAttempts = 1000;

// Positions are spread over the Canvas's size from the box's corner, whatever the
// box's size: a small box shows only the few shapes that land inside it.
constexpr float kSpreadX = 78;
constexpr float kSpreadY = 150;

// The border box as the view the batch is drawn in. A view needs two different
// edges each way, so a box one pixel wide or high is drawn in a view one pixel
// larger to the right or below, and the pixels of that extra column or row are
// put back afterwards: the batch shows only in the box itself.
class BorderView {
 public:
  BorderView(platform::Machine& m, float left, float upper, float right, float lower) : m_(m) {
    l_ = RoundToInt(left) + kCanvasLeft;
    t_ = RoundToInt(upper) + kCanvasTop;
    r_ = RoundToInt(right) + kCanvasLeft;
    b_ = RoundToInt(lower) + kCanvasTop;
    if (r_ < l_) std::swap(l_, r_);
    if (b_ < t_) std::swap(t_, b_);
    extraColumn_ = l_ == r_;
    extraRow_ = t_ == b_;
    const int viewRight = r_ + (extraColumn_ ? 1 : 0);
    const int viewLower = b_ + (extraRow_ ? 1 : 0);
    if (extraColumn_) m_.GetBlock(viewRight, t_, viewRight, viewLower, column_);
    if (extraRow_) m_.GetBlock(l_, viewLower, viewRight, viewLower, row_);
    m_.SetViewport(l_, t_, viewRight, viewLower);
  }
  ~BorderView() {
    m_.ResetViewport();
    if (extraColumn_) m_.PutBlock(r_ + 1, t_, column_, 0, platform::PutMode::Replace);
    if (extraRow_) m_.PutBlock(l_, b_ + 1, row_, 0, platform::PutMode::Replace);
  }
  BorderView(const BorderView&) = delete;
  BorderView& operator=(const BorderView&) = delete;

 private:
  platform::Machine& m_;
  int l_ = 0, t_ = 0, r_ = 0, b_ = 0;
  bool extraColumn_ = false, extraRow_ = false;
  // One column of the Canvas's height, one row of its width, each one pixel more.
  std::array<uint8_t, platform::block_image::ByteSize(1, core::kCanvasHeight + 1)> column_{};
  std::array<uint8_t, platform::block_image::ByteSize(core::kCanvasWidth + 1, 1)> row_{};
};

float ChooseColour(platform::Machine& m, const core::State& s) {
  float c = 1;
  for (int attempt = 1; attempt <= kColourAttempts; ++attempt) {
    c = std::min(std::floor(15 * m.RandomFraction()) + 1, 15.0f);
    if (s.document.RandColorOff[static_cast<size_t>(c)] == 0) break;
  }
  return c;
}

struct Point {
  float x, y;
};

Point RandomPoint(platform::Machine& m) {
  const float x = std::floor(kSpreadX * m.RandomFraction());
  const float y = std::floor(kSpreadY * m.RandomFraction());
  return {x, y};
}

void DrawOne(platform::Machine& m, int kind, float c) {
  const Point p = RandomPoint(m);
  switch (kind) {
    case kDots:
      m.SetPixel(p.x, p.y, c);
      break;
    case kCircles:
      m.DrawEllipse(p.x, p.y, kSpreadX * m.RandomFraction(), c);
      break;
    case kSquares: {
      const float side = std::floor(kSpreadX * m.RandomFraction());
      m.DrawBox(p.x, p.y, p.x + side, p.y + side, c);
      break;
    }
    case kRectangles: {
      const float w = std::floor(kSpreadX * m.RandomFraction());
      const float h = std::floor(kSpreadY * m.RandomFraction());
      m.DrawBox(p.x, p.y, p.x + w, p.y + h, c);
      break;
    }
    case kTriangles: {
      const Point q = RandomPoint(m);
      const Point r = RandomPoint(m);
      m.DrawLine(p.x, p.y, q.x, q.y, c);
      m.DrawLine(q.x, q.y, r.x, r.y, c);
      m.DrawLine(r.x, r.y, p.x, p.y, c);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void RandomGenerator(platform::Machine& m, core::State& s) {
  // "Set Colorz" only closes the menu: the colours are switched in the E menu.
  const int kind =
      ui::ChooseFrom(m, s, "Random Menu", 16,
                     {"Dots", "Circles", "Squares", "Rectangles", "Triangles", "Set Colorz"});
  if (kind < kDots || kind > kTriangles) return;
  const float count =
      ui::NumberField(m, s, {.prompt = "How Many", .high = 9999, .deflt = 100, .digits = 4});
  const float left = ui::NumberField(
      m, s, {.prompt = "Left Boarder", .high = 78, .deflt = s.settings.cursorX, .digits = 3});
  const float upper = ui::NumberField(
      m, s, {.prompt = "Upper Boarder", .high = 150, .deflt = s.settings.cursorY, .digits = 3});
  const float right =
      ui::NumberField(m, s, {.prompt = "Right Boarder", .high = 78, .deflt = 78, .digits = 3});
  const float lower =
      ui::NumberField(m, s, {.prompt = "Lower Boarder", .high = 150, .deflt = 150, .digits = 3});
  BorderView view(m, left, upper, right, lower);
  // The batch does not look at the keyboard: it cannot be interrupted.
  for (float i = 0; i < count; ++i) DrawOne(m, kind, ChooseColour(m, s));
}

}  // namespace tools
