// Pixels, lines, boxes, the viewport and block images on the drawn graphics page.
// Ellipses, region fill and turtle strings have their own files.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/block_image.h"
#include "platform/block_pack.h"
#include "platform/machine.h"
#include "platform/number_text.h"

namespace platform {

// ---- private helpers -------------------------------------------------------------

bool Machine::InView(int x, int y) const {
  // Both edges of the viewport belong to it, so a view from 0 to 9 is ten pixels wide. Plot,
  // GetPixel and the block methods rely on this test before they index the page.
  return x >= vx1_ && x <= vx2_ && y >= vy1_ && y <= vy2_;
}

void Machine::Plot(int x, int y, int colour) {
  if (InView(x, y)) pages_[drawn_][y * kWidth + x] = static_cast<uint8_t>(colour);
}

// Rounds first, then pulls the result into 0..15: 20 becomes 15 and -3 becomes 0. An out-of-range
// colour is therefore not a failure.
int Machine::ColourOf(double colour) const {
  return std::clamp(RoundToInt(colour), 0, 15);
}

// Screen coordinates, clipped to the viewport. The end points are put in one order
// first, so a line drawn from A to B covers exactly the pixels of one from B to A and
// a preview can be erased by drawing it again.
void Machine::RawLine(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2 || (x1 == x2 && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  GraphicsPage& page = pages_[drawn_];
  auto c = static_cast<uint8_t>(colour);
  // Horizontal and vertical lines are cut to the viewport once and written straight to the page.
  // The fixed coordinate has to be tested first, because the cut limits only the running one.
  if (y1 == y2) {
    if (y1 < vy1_ || y1 > vy2_) return;
    int l = std::max(x1, vx1_), r = std::min(x2, vx2_);
    // A line wholly left or right of the view leaves l > r and must not reach the fill. The + 1 is
    // there because std::fill stops before its end pointer.
    if (l <= r) std::fill(&page[y1 * kWidth + l], &page[y1 * kWidth + r] + 1, c);
    return;
  }
  if (x1 == x2) {
    if (x1 < vx1_ || x1 > vx2_) return;
    int t = std::max(y1, vy1_), b = std::min(y2, vy2_);
    for (int y = t; y <= b; ++y) page[y * kWidth + x1] = c;
    return;
  }
  // Bresenham's method with dy kept negative, so err weighs both axes. From (0,0) to (4,2), dx =
  // 4, dy = -2 and err starts at 2; the pixels are (0,0), (1,1), (2,1), (3,2), (4,2). After the
  // swap x can only grow, so just y needs a step sign.
  int dx = x2 - x1, dy = -std::abs(y2 - y1);
  int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    // Clipping is per pixel here: the walk continues outside the view, so the part inside keeps
    // the slope of the whole line.
    Plot(x, y, colour);
    if (x == x2 && y == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ++x;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// ---- pixels, lines and boxes ---------------------------------------------------

void Machine::SetPixel(double x, double y, double colour) {
  int c = ColourOf(colour);
  Plot(ScreenX(x), ScreenY(y), c);
  // The next turtle string starts here, in the coordinates of the current view.
  penX_ = ClampedCoord(x);
  penY_ = ClampedCoord(y);
  // The pen moves and takes the colour even when the pixel lies outside the view and Plot drew
  // nothing.
  penColour_ = c;
  Spend(cost::kPixel);
}

int Machine::GetPixel(double x, double y) {
  int px = ScreenX(x), py = ScreenY(y);
  // -1 cannot be mistaken for a colour, since page bytes are unsigned.
  int value = InView(px, py) ? pages_[drawn_][py * kWidth + px] : -1;
  Spend(cost::kPixel);
  return value;
}

void Machine::DrawLine(double x1, double y1, double x2, double y2, double colour) {
  RawLine(ScreenX(x1), ScreenY(y1), ScreenX(x2), ScreenY(y2), ColourOf(colour));
  Spend(cost::kLine);
}

void Machine::DrawBox(double x1, double y1, double x2, double y2, double colour) {
  int l = ScreenX(x1), t = ScreenY(y1), r = ScreenX(x2), b = ScreenY(y2);
  int c = ColourOf(colour);
  // The corners need no sorting because RawLine orders its own end points. Each edge is clipped
  // separately, so a box partly outside the view shows only the edge pixels that fall inside.
  RawLine(l, t, r, t, c);
  RawLine(l, b, r, b, c);
  RawLine(l, t, l, b, c);
  RawLine(r, t, r, b, c);
  Spend(cost::kLine);
}

void Machine::FillBox(double x1, double y1, double x2, double y2, double colour) {
  int l = ScreenX(x1), t = ScreenY(y1), r = ScreenX(x2), b = ScreenY(y2);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  l = std::max(l, vx1_);
  r = std::min(r, vx2_);
  t = std::max(t, vy1_);
  b = std::min(b, vy2_);
  // A box beside the view ends up with l > r, which would give std::fill a reversed range. A box
  // above or below it gives t > b, and the row loop simply does not run.
  if (l <= r) {
    auto c = static_cast<uint8_t>(ColourOf(colour));
    GraphicsPage& page = pages_[drawn_];
    for (int y = t; y <= b; ++y) std::fill(&page[y * kWidth + l], &page[y * kWidth + r] + 1, c);
  }
  // The cursor's blink is timed by this cost: keep it exactly one fill.
  Spend(cost::kFill);
}

// ---- viewport ----------------------------------------------------------------------

void Machine::SetViewport(double x1, double y1, double x2, double y2) {
  int l = ClampedCoord(x1), t = ClampedCoord(y1), r = ClampedCoord(x2), b = ClampedCoord(y2);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // The corners are checked against the whole page, not the present view, so a small view can be
  // widened again. A view needs at least two pixels each way. On failure the old view stays.
  if (l == r || t == b || l < 0 || t < 0 || r >= kWidth || b >= kHeight) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  viewActive_ = true;
  vx1_ = l;
  vy1_ = t;
  vx2_ = r;
  vy2_ = b;
  Spend(cost::kSetting);
}

void Machine::ResetViewport() {
  viewActive_ = false;
  vx1_ = 0;
  vy1_ = 0;
  vx2_ = kWidth - 1;
  vy2_ = kHeight - 1;
  Spend(cost::kSetting);
}

// ---- block images --------------------------------------------------------------------

void Machine::GetBlock(double x1, double y1, double x2, double y2, std::span<uint8_t> table,
                       size_t offset) {
  int l = ScreenX(x1), t = ScreenY(y1), r = ScreenX(x2), b = ScreenY(y2);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // With the corners sorted, two opposite ones inside the view prove the whole rectangle is
  // inside.
  if (!InView(l, t) || !InView(r, b)) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  // Both corners are included: x from 10 to 17 gives a width of 8.
  block_image::Size size{r - l + 1, b - t + 1};
  size_t need = block_image::ByteSize(size.width, size.height);
  // The offset is tested first because the subtraction is unsigned and would wrap to a huge size
  // if offset lay past the end.
  if (offset > table.size() || table.size() - offset < need) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  block_image::WriteHeader(table, offset, size);
  GraphicsPage& page = pages_[drawn_];
  const block_pack::PageRows rows{&page[t * kWidth + l], kWidth, page.data() + page.size()};
  block_pack::Pack(block_pack::Widest(), rows, size.width, size.height,
                   table.data() + offset + block_image::kHeaderBytes);
  Spend(cost::kBlock + static_cast<int64_t>(size.width) * size.height / 64);
}

void Machine::PutBlock(double x, double y, std::span<const uint8_t> table, size_t offset,
                       PutMode mode) {
  auto size = block_image::ReadSize(table, offset);
  if (!size) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  int w = size->width, h = size->height;
  size_t need = block_image::ByteSize(w, h);
  if (table.size() - offset < need) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  int l = ScreenX(x), t = ScreenY(y);
  // A block is not clipped: if any part would leave the view, the call fails before a pixel
  // changes. Empty blocks skip this test, as l + w - 1 would lie left of l.
  if (w > 0 && h > 0 && (!InView(l, t) || !InView(l + w - 1, t + h - 1))) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  if (w == 0 || h == 0) return;  // a block without pixels draws nothing
  GraphicsPage& page = pages_[drawn_];
  const block_pack::PageRows rows{&page[t * kWidth + l], kWidth, page.data() + page.size()};
  const block_pack::Planes planes{table.data() + offset + block_image::kHeaderBytes,
                                  table.data() + table.size()};
  block_pack::Unpack(block_pack::Widest(), mode, planes, rows, w, h);
  Spend(cost::kBlock + static_cast<int64_t>(w) * h / 64);
}

}  // namespace platform
