/*
 * Picks one of two neighbouring stop colours per pixel by comparing the position between them with
 * a repeating threshold pattern.
 */
#include "dither.h"

#include <algorithm>

namespace assets {

float BayerThreshold(int x, int y) {
  static constexpr int kBayer[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f;
}

int Gradient::ColourAt(float t, int x, int y) const {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t <= stops_.front().at) return stops_.front().colour;
  for (size_t i = 1; i < stops_.size(); ++i) {
    const GradientStop& a = stops_[i - 1];
    const GradientStop& b = stops_[i];
    if (t >= b.at) continue;
    // Halfway between stops, f = 0.5 beats the 8 cells holding 0..7, so half the pixels take b's
    // colour.
    float f = b.at > a.at ? (t - a.at) / (b.at - a.at) : 1.0f;
    return f > BayerThreshold(x, y) ? b.colour : a.colour;
  }
  return stops_.back().colour;
}

}  // namespace assets
