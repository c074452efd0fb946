// Ordered dithering: the 16-colour screen shows smooth colour runs by mixing two
// neighbouring colours in a fixed 4 x 4 pattern, the way the era's artists did.
#pragma once

#include <utility>
#include <vector>

namespace assets {

// Threshold of the 4 x 4 Bayer pattern at (x, y), in (0, 1).
float BayerThreshold(int x, int y);

// A run of colours along 0..1. Stops are sorted by position; two stops at the same
// position make a hard edge.
struct GradientStop {
  float at;
  int colour;
};

class Gradient {
 public:
  explicit Gradient(std::vector<GradientStop> stops) : stops_(std::move(stops)) {}
  // The dithered colour of position t (clamped to 0..1) at pixel (x, y).
  int ColourAt(float t, int x, int y) const;

 private:
  std::vector<GradientStop> stops_;
};

}  // namespace assets
