#include "core/band_outline.h"

#include "core/layout.h"
#include "core/ticker.h"
#include "platform/keys.h"
#include "platform/number_text.h"

namespace core {

namespace {
constexpr float kLowestTop = 139;
}  // namespace

std::string OutlineAndPoll(platform::Machine& m, State& s, float y1, float y2,
                           std::string_view escText) {
  // 15 * r + 1 rounds to 16 for the largest fractions, which is drawn as 15.
  int colour = platform::RoundToInt(m.RandomFraction() * 15.0f + 1.0f);
  if (colour > 15) colour = 15;
  m.DrawBox(kCanvasLeft, y1, kCanvasRight, y2, colour);
  IdleTicker(3, ClockKind::Plain, escText).Pass(m, s);
  std::string key = m.PollKey();
  m.PutBlock(kCanvasLeft, kCanvasTop, s.session.PictureBuffer, 0, platform::PutMode::Replace);
  return key;
}

float StepBandTop(float top, const std::string& key) {
  namespace keys = platform::keys;
  if (key == keys::kUp || key == keys::kPgUp || key == keys::kHome) {
    top = top - 1 > 0 ? top - 2 : 0;
  } else if (key == keys::kDown || key == keys::kPgDn || key == keys::kEnd) {
    top = top + 1 < 140 ? top + 2 : 140;
  }
  return top > kLowestTop ? kLowestTop : top;
}

bool PlaceBandTop(platform::Machine& m, State& s, float& top) {
  namespace keys = platform::keys;
  while (true) {
    const float y = top + kCanvasTop;
    const std::string key = OutlineAndPoll(m, s, y, y, "Press Esc to ferget it.      ");
    if (key.empty()) continue;
    if (key == keys::kEsc) return false;
    if (key == keys::kEnter) return true;
    top = StepBandTop(top, key);
  }
}

}  // namespace core
