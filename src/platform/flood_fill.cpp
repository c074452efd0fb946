// Region fill, line by line. A run is the stretch of a row through a seed pixel up to
// the nearest border pixels or the edge of the drawable area. A run is painted, and
// only when that changed some pixel are the rows above and below searched over its
// extent for further runs; searching the row it came from again finds the overhang
// and, over its parent, only a run that no longer changes. Every pixel therefore
// changes at most once, which bounds the work even when the tile holds the colour
// already under it or the border colour itself. Seeds wait on an explicit stack.
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/number_text.h"

namespace platform {

namespace {

constexpr size_t kMaxTileRows = 64;

struct Area {
  int x1, y1, x2, y2;
};

// ColourAt(x, y) is the colour the fill gives screen pixel (x, y). Returns the number
// of pixels changed.
template <class ColourAt>
int64_t FillRegion(GraphicsPage& page, Area area, int x, int y, uint8_t border, ColourAt colourAt) {
  if (page[y * kWidth + x] == border) return 0;
  int64_t changed = 0;
  struct Seed {
    int x, y;
  };
  std::vector<Seed> seeds{{x, y}};
  while (!seeds.empty()) {
    Seed s = seeds.back();
    seeds.pop_back();
    uint8_t* row = &page[s.y * kWidth];
    if (row[s.x] == border) continue;
    int l = s.x, r = s.x;
    while (l > area.x1 && row[l - 1] != border) --l;
    while (r < area.x2 && row[r + 1] != border) ++r;
    int64_t before = changed;
    for (int i = l; i <= r; ++i) {
      uint8_t c = colourAt(i, s.y);
      if (row[i] != c) {
        row[i] = c;
        ++changed;
      }
    }
    if (changed == before) continue;
    for (int ny : {s.y + 1, s.y - 1}) {
      if (ny < area.y1 || ny > area.y2) continue;
      const uint8_t* next = &page[ny * kWidth];
      for (int i = l; i <= r; ++i) {
        if (next[i] == border) continue;
        seeds.push_back({i, ny});
        while (i <= r && next[i] != border) ++i;
      }
    }
  }
  return changed;
}

}  // namespace

void Machine::FloodFill(double x, double y, double colour, double border) {
  int sx = ScreenX(x), sy = ScreenY(y);
  int64_t changed = 0;
  if (InView(sx, sy)) {
    auto c = static_cast<uint8_t>(ColourOf(colour));
    changed = FillRegion(pages_[drawn_], {vx1_, vy1_, vx2_, vy2_}, sx, sy,
                         static_cast<uint8_t>(ColourOf(border)), [c](int, int) { return c; });
  }
  Spend(cost::kFill + changed / 64);
}

void Machine::FloodFill(double x, double y, std::string_view tile, double border) {
  if (tile.empty() || tile.size() % 4 != 0 || tile.size() > 4 * kMaxTileRows) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  int sx = ScreenX(x), sy = ScreenY(y);
  int64_t changed = 0;
  if (InView(sx, sy)) {
    // The colour of every tile cell, looked up once: rows * 8 entries.
    int rows = static_cast<int>(tile.size() / 4);
    std::vector<uint8_t> cells(static_cast<size_t>(rows) * 8);
    for (int r = 0; r < rows; ++r) {
      for (int col = 0; col < 8; ++col) {
        int c = 0;
        for (int p = 0; p < 4; ++p) {
          if ((static_cast<uint8_t>(tile[4 * r + p]) >> (7 - col)) & 1) c |= 1 << p;
        }
        cells[r * 8 + col] = static_cast<uint8_t>(c);
      }
    }
    changed = FillRegion(pages_[drawn_], {vx1_, vy1_, vx2_, vy2_}, sx, sy,
                         static_cast<uint8_t>(ColourOf(border)),
                         [&](int px, int py) { return cells[(py % rows) * 8 + px % 8]; });
  }
  Spend(cost::kFill + changed / 64);
}

}  // namespace platform
