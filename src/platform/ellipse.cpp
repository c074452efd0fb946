// Ellipses and their arcs. One quadrant of the outline is walked as an 8-connected
// chain of pixels and mirrored into the other three, so a whole ellipse is symmetric
// about both axes and closed. Every pixel of the chain carries the parametric angle
// of the point it stands for; along the outline these angles only grow, so an arc
// (the pixels whose angle lies between start and end) is a gap-free piece of it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/machine.h"
#include "platform/number_text.h"

namespace platform {

namespace {

// Large enough to reach across the screen from any centre that can touch it, small
// enough that the chain stays short and its squares fit in 64 bits.
constexpr int kMaxRadius = 16383;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDefaultAspect = 213.0 / 256.0;

// Angle in [0, pi/2] of quadrant pixel (x, y) (y up) on the ellipse with radii a, b.
double QuadrantAngle(int x, int y, int a, int b) {
  if (b == 0) return std::acos(std::clamp(static_cast<double>(x) / a, 0.0, 1.0));
  if (a == 0) return std::asin(std::clamp(static_cast<double>(y) / b, 0.0, 1.0));
  return std::atan2(static_cast<double>(y) * a, static_cast<double>(x) * b);
}

// Calls visit(x, y) for the chain from (a, 0) to (0, b), y up. Each step goes to the
// neighbour nearer the ellipse: straight up or diagonally where the outline is steep,
// straight left or diagonally where it is flat.
template <class Visit>
void WalkQuadrant(int a, int b, Visit visit) {
  auto a2 = static_cast<int64_t>(a) * a, b2 = static_cast<int64_t>(b) * b;
  auto miss = [&](int64_t x, int64_t y) { return std::llabs(b2 * x * x + a2 * y * y - a2 * b2); };
  int x = a, y = 0;
  for (;;) {
    visit(x, y);
    if (x == 0 && y == b) return;
    if (x == 0) {
      ++y;
    } else if (y == b) {
      --x;
    } else if (b2 * x > a2 * y) {
      if (miss(x - 1, y + 1) <= miss(x, y + 1)) --x;
      ++y;
    } else {
      if (miss(x - 1, y + 1) <= miss(x - 1, y)) ++y;
      --x;
    }
  }
}

}  // namespace

void Machine::DrawEllipse(double cx, double cy, double radius, double colour,
                          std::optional<double> start, std::optional<double> end,
                          std::optional<double> aspect) {
  bool whole = !start && !end;
  double from = start.value_or(0.0), to = end.value_or(kTwoPi);
  if (!(from >= 0 && from <= kTwoPi) || !(to >= 0 && to <= kTwoPi)) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  double shape = aspect ? std::fabs(RoundToInt(*aspect * 256) / 256.0) : kDefaultAspect;
  double r = std::fabs(radius);
  double rx = shape <= 1 ? r : r / shape;
  double ry = shape <= 1 ? r * shape : r;
  int a = std::clamp(RoundToInt(rx), 0, kMaxRadius);
  int b = std::clamp(RoundToInt(ry), 0, kMaxRadius);
  int x0 = ScreenX(cx), y0 = ScreenY(cy);
  int c = ColourOf(colour);

  bool crossesZero = from > to;
  auto inArc = [&](double t) {
    if (whole) return true;
    return crossesZero ? (t >= from || t <= to) : (t >= from && t <= to);
  };
  bool touchesView = x0 + a >= vx1_ && x0 - a <= vx2_ && y0 + b >= vy1_ && y0 - b <= vy2_;
  if (touchesView) {
    if (a == 0 && b == 0) {
      Plot(x0, y0, c);
    } else {
      WalkQuadrant(a, b, [&](int x, int y) {
        double t = QuadrantAngle(x, y, a, b);
        if (inArc(t)) Plot(x0 + x, y0 - y, c);
        if (inArc(std::numbers::pi - t)) Plot(x0 - x, y0 - y, c);
        if (inArc(std::numbers::pi + t)) Plot(x0 - x, y0 + y, c);
        if (inArc(kTwoPi - t)) Plot(x0 + x, y0 + y, c);
      });
    }
  }
  Spend(cost::kLine * (1 + (static_cast<int64_t>(a) + b) / 16));
}

}  // namespace platform
