// Small drawing helpers on top of the screen's own primitives.
#pragma once

#include <vector>

#include "pixel_mask.h"
#include "platform/machine.h"

namespace assets {

// Height of a screen pixel over its width is 256 / 213: a circle is drawn this
// much flatter in pixels to look round.
inline constexpr float kPixelAspect = 213.0f / 256.0f;

struct Vec {
  float x, y;
};

inline Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float k) {
  return {a.x * k, a.y * k};
}

// The pixels whose centres lie inside the polygon (even-odd rule).
PixelMask PolygonMask(const std::vector<Vec>& corners);

// A line `width` pixels thick (1 to 3), drawn as neighbouring DrawLine strokes.
void ThickLine(platform::Machine& m, Vec a, Vec b, int colour, int width);

// A filled disc: an ellipse outline flood-filled from its centre. The disc must not
// lie over pixels of `colour` that would let the fill escape.
void FilledEllipse(platform::Machine& m, Vec centre, float radius, int colour);

}  // namespace assets
