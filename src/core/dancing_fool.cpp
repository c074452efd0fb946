#include "core/dancing_fool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/error_handler.h"
#include "core/layout.h"
#include "core/pictures.h"
#include "formats/pic.h"
#include "platform/block_image.h"
#include "platform/clock.h"

namespace core {

using platform::PutMode;

namespace {

int FrameOf(float fraction) {
  return static_cast<int>(std::floor(fraction * 6)) + 1;
}

int RandomFrame(Machine& m) {
  return FrameOf(m.RandomFraction());
}

// Where the screen saver puts a frame, from its three random numbers.
struct SaverSpot {
  int frame;
  float x, y;
};

SaverSpot SpotOf(float frame, float x, float y) {
  return {FrameOf(frame), std::floor(x * 250), std::floor(y * 100)};
}

// Page rows as bits, for the frames a skipped stretch of the screen saver drew.
class Coverage {
 public:
  static constexpr int kWords = (platform::kWidth + 63) / 64;
  // Marks the rectangle; true when it covered a pixel not covered before.
  bool Cover(int x, int y, int w, int h) {
    bool fresh = false;
    for (int row = y; row < y + h; ++row) {
      uint64_t* bits = &rows_[static_cast<size_t>(row) * kWords];
      for (int word = x / 64; word <= (x + w - 1) / 64; ++word) {
        const int from = std::max(x, word * 64) - word * 64;
        const int to = std::min(x + w, word * 64 + 64) - word * 64;
        const uint64_t mask = (to - from == 64 ? ~uint64_t{0} : ((uint64_t{1} << (to - from)) - 1))
                              << from;
        const uint64_t added = mask & ~bits[word];
        if (added) {
          fresh = true;
          bits[word] |= added;
          covered_ += std::popcount(added);
        }
      }
    }
    return fresh;
  }
  int64_t covered() const { return covered_; }

 private:
  std::vector<uint64_t> rows_ =
      std::vector<uint64_t>(static_cast<size_t>(platform::kHeight) * kWords);
  int64_t covered_ = 0;
};

// How often each frame is drawn over one period of the generator.
const std::array<int64_t, 7>& FramesOverAPeriod() {
  static const std::array<int64_t, 7> counts = [] {
    std::array<int64_t, 7> c{};
    for (uint32_t v = 0; v < (uint32_t{1} << 24); ++v) {
      ++c[FrameOf(static_cast<float>(v) / 16777216.0f)];
    }
    return c;
  }();
  return counts;
}

// A long headless wait in the screen saver: the frames up to the end of the quiet
// stretch are worked out without drawing them one by one. The random numbers, the
// clock and the page end as the loop would have left them, drawing only the frames
// that later ones do not cover; a stretch too short to matter is left to the loop.
// Called after a poll that gave no key, before the next frame's numbers are drawn.
void SkipQuietFrames(Machine& m, State& s) {
  const std::optional<int64_t> until = m.QuietUntil();
  if (!until || m.viewportActive()) return;
  std::array<platform::block_image::Size, 7> sizes{};
  std::array<int64_t, 7> costs{};
  for (int k = 1; k <= 6; ++k) {
    auto size = platform::block_image::ReadSize(s.session.FoolFrames, FoolFrameOffset(k));
    // A frame that would not draw (no whole image, or beyond the page) fails in
    // the loop itself, as it should.
    if (!size ||
        !platform::block_image::HoldsWholeImage(s.session.FoolFrames, FoolFrameOffset(k)) ||
        size->width <= 0 || size->height <= 0 || 249 + size->width > platform::kWidth ||
        99 + size->height > platform::kHeight) {
      return;
    }
    sizes[k] = *size;
    costs[k] = platform::cost::kBlock + static_cast<int64_t>(size->width) * size->height / 64;
  }
  // Forward: how many whole passes (a frame, then a poll that gives nothing) end
  // before the quiet stretch does; only the frame number sets a pass's cost.
  platform::Random random = m.random();
  int64_t clock = m.clock().micros();
  int64_t passes = 0;
  // The generator's three numbers a pass repeat after 2^24 passes, in which every
  // number comes first in a pass once: whole periods cost the same and leave the
  // generator as it was, so all but the last are skipped in one step.
  constexpr int64_t kPeriod = int64_t{1} << 24;
  int64_t periodCost = kPeriod * platform::cost::kPoll;
  const std::array<int64_t, 7>& firsts = FramesOverAPeriod();
  for (int k = 1; k <= 6; ++k) periodCost += firsts[k] * costs[k];
  const int64_t periods = (*until - clock) / periodCost;
  if (periods >= 2) {
    clock += (periods - 1) * periodCost;
    passes += (periods - 1) * kPeriod;
  }
  while (true) {
    platform::Random next = random;
    const int64_t cost = costs[FrameOf(next.Next())];
    if (clock + cost >= *until) break;
    next.Next();
    next.Next();
    random = next;
    clock += cost + platform::cost::kPoll;
    ++passes;
  }
  constexpr int64_t kWorthSkipping = 1000;
  if (passes < kWorthSkipping) return;

  // Backward from the last pass: the frames that show some pixel no later frame
  // covers. Every pixel a frame can reach is covered within one period of the
  // generator (after which the frames repeat), and usually far sooner.
  Coverage reach, shown;
  for (int k = 1; k <= 6; ++k) reach.Cover(0, 0, 249 + sizes[k].width, 99 + sizes[k].height);
  std::vector<SaverSpot> needed;
  platform::Random back = random;
  for (int64_t i = 0; i < std::min(passes, kPeriod) && shown.covered() < reach.covered(); ++i) {
    const float y = back.Current();
    back.Back();
    const float x = back.Current();
    back.Back();
    const float frame = back.Current();
    back.Back();
    const SaverSpot spot = SpotOf(frame, x, y);
    const auto& size = sizes[spot.frame];
    if (shown.Cover(static_cast<int>(spot.x), static_cast<int>(spot.y), size.width, size.height)) {
      needed.push_back(spot);
    }
  }
  for (auto it = needed.rbegin(); it != needed.rend(); ++it) {
    m.PutBlock(it->x, it->y, s.session.FoolFrames, FoolFrameOffset(it->frame), PutMode::Replace);
  }
  m.random() = random;
  m.SkipQuietTime(clock - m.clock().micros());
}

}  // namespace

void FoolToggle(Machine& m, State& s) {
  ArmErrorHandler(m, s, HandlerVariant::Picture);
  if (s.settings.foolOn) {
    m.FillBox(220, 10, 319, 160, 0);
  } else {
    m.SetScreenPages(kScratchPage, kWorkingPage);
    {
      ContextGuard guard(s, context::kRequiredPicture);
      LoadPicFile(m, s, formats::pic::kFigurePicture);
    }
    ShowPicFile(m, s);
    for (int k = 1; k <= 6; ++k) {
      const FoolFrameRect& r = kFoolFrameRects[k - 1];
      m.GetBlock(r.x1, r.y1, r.x2, r.y2, s.session.FoolFrames, FoolFrameOffset(k));
    }
    m.ClearScreen();
    m.SetScreenPages(kWorkingPage, kWorkingPage);
  }
  s.settings.foolOn = !s.settings.foolOn;
}

void FoolStep(Machine& m, State& s) {
  m.FillBox(225, 15, 231, 120, 0);
  int k = RandomFrame(m);
  float x = std::floor(m.RandomFraction() * 5) + 228;
  float y = std::floor(m.RandomFraction() * 3) + 19;
  m.PutBlock(x, y, s.session.FoolFrames, FoolFrameOffset(k), PutMode::Replace);
}

void ScreenSaver(Machine& m, State& s) {
  FoolToggle(m, s);
  m.SetScreenPages(kScreenSaverPage, kScreenSaverPage);
  std::string key;
  do {
    key = m.PollKey();
    if (key.empty()) SkipQuietFrames(m, s);
    const float frame = m.RandomFraction();
    const float x = m.RandomFraction();
    const float y = m.RandomFraction();
    const SaverSpot spot = SpotOf(frame, x, y);
    m.PutBlock(spot.x, spot.y, s.session.FoolFrames, FoolFrameOffset(spot.frame), PutMode::Replace);
  } while (key.empty());
  m.ClearScreen();
  s.settings.foolOn = false;
  m.SetScreenPages(kWorkingPage, kWorkingPage);
}

}  // namespace core
