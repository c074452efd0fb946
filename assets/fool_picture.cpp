#include "fool_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/dancing_fool.h"
#include "shapes.h"

namespace assets {
namespace {

// Angles in degrees: 0 points straight down, 90 to the right of the screen, 180 up.
struct Pose {
  float lean;                    // the body from the hips; positive tips it left
  float headTilt;                // the head, in addition to the lean
  float leftUpper, leftLower;    // arm on the screen's left
  float rightUpper, rightLower;  // arm on the screen's right
  float leftThigh, leftShin;     // leg on the screen's left
  float rightThigh, rightShin;   // leg on the screen's right
  float lift;                    // pixels between the lowest foot and the floor
};

constexpr std::array<Pose, 6> kPoses = {{
    // Hooray: both arms flung up, legs apart.
    {0, 0, -125, -145, 125, 145, -20, -10, 20, 10, 0},
    // Disco: one finger to the sky, the other hand on the hip, knee up.
    {-6, -6, -45, 60, 125, 140, -4, -2, 80, 5, 0},
    // Walk like an Egyptian: arms bent flat, stepping out.
    {4, 10, -90, -180, 90, 0, -22, 0, 18, 30, 0},
    // Squat, showing off the muscles.
    {0, 0, -100, 175, 100, -175, -62, -5, 62, 5, 0},
    // High kick, one arm out for balance.
    {8, 8, -90, -160, 115, 135, -6, -3, 130, 135, 0},
    // Jump with the knees out, one arm up.
    {-4, -8, -60, -100, 130, 150, -50, 15, 50, -15, 6},
}};

constexpr float kTorso = 20, kNeck = 3, kHeadRadius = 7;
constexpr float kShoulderHalf = 4, kHipHalf = 2;
constexpr float kUpperArm = 12, kForearm = 11, kThigh = 14, kShin = 14;

// Motley: red and green, swapped from side to side between cap, tunic and legs.
constexpr int kRed = 12, kGreen = 10;
constexpr int kFace = 14, kCollar = 11, kBelt = 14, kArm = 11, kHand = 15, kShoe = 14;
constexpr int kBell = 14;

Vec Along(float degrees, float length) {
  const float a = degrees * 3.14159265f / 180.0f;
  return {length * std::sin(a), length * std::cos(a)};
}

// Joint positions of one pose, relative to the hips.
struct Skeleton {
  Vec hip, neck, head, shoulder, leftShoulder, rightShoulder, leftHip, rightHip;
  Vec leftElbow, leftHand, rightElbow, rightHand;
  Vec leftKnee, leftFoot, rightKnee, rightFoot;
};

Skeleton Build(const Pose& p) {
  Skeleton s{};
  s.hip = {0, 0};
  s.neck = s.hip + Along(180 + p.lean, kTorso);
  s.shoulder = s.hip + Along(180 + p.lean, kTorso - kNeck);
  s.head = s.neck + Along(180 + p.lean + p.headTilt, kNeck + kHeadRadius);
  const Vec across = Along(90 + p.lean, 1);
  s.leftShoulder = s.shoulder + across * -kShoulderHalf;
  s.rightShoulder = s.shoulder + across * kShoulderHalf;
  s.leftHip = s.hip + across * -kHipHalf;
  s.rightHip = s.hip + across * kHipHalf;
  s.leftElbow = s.leftShoulder + Along(p.leftUpper, kUpperArm);
  s.leftHand = s.leftElbow + Along(p.leftLower, kForearm);
  s.rightElbow = s.rightShoulder + Along(p.rightUpper, kUpperArm);
  s.rightHand = s.rightElbow + Along(p.rightLower, kForearm);
  s.leftKnee = s.leftHip + Along(p.leftThigh, kThigh);
  s.leftFoot = s.leftKnee + Along(p.leftShin, kShin);
  s.rightKnee = s.rightHip + Along(p.rightThigh, kThigh);
  s.rightFoot = s.rightKnee + Along(p.rightShin, kShin);
  return s;
}

// Fills the pixels of `mask` with `colour`.
void Paint(platform::Machine& m, const PixelMask& mask, int colour) {
  for (int y = 0; y < platform::kHeight; ++y) {
    for (int x = 0; x < platform::kWidth; ++x) {
      if (mask.Has(x, y)) m.SetPixel(x, y, colour);
    }
  }
}

void Dot(platform::Machine& m, Vec at, int colour) {
  const float x = std::round(at.x), y = std::round(at.y);
  m.FillBox(x, y, x + 1, y + 1, colour);
}

// The jester's cap: two floppy points in the fool's colours, each with a bell.
void DrawCap(platform::Machine& m, Vec head, float tilt) {
  const Vec up = Along(180 + tilt, 1);
  const Vec right = Along(90 + tilt, 1);
  const Vec brimLeft = head + up * 4 + right * -8;
  const Vec brimRight = head + up * 4 + right * 8;
  const Vec crown = head + up * 9;
  const Vec tipLeft = head + up * 6 + right * -14;
  const Vec tipRight = head + up * 6 + right * 14;
  Paint(m, PolygonMask({brimLeft, crown, head + up * 12 + right * -9, tipLeft}), kRed);
  Paint(m, PolygonMask({brimRight, crown, head + up * 12 + right * 9, tipRight}), kGreen);
  ThickLine(m, brimLeft, brimRight, kBell, 1);
  for (Vec tip : {tipLeft, tipRight}) {
    Dot(m, tip, kBell);
    m.SetPixel(std::round(tip.x), std::round(tip.y) + 2, kBell);
  }
}

void DrawFace(platform::Machine& m, Vec head, float tilt) {
  FilledEllipse(m, head, kHeadRadius, kFace);
  const Vec right = Along(90 + tilt, 1);
  const Vec down = Along(tilt, 1);
  for (float side : {-2.5f, 2.5f}) {
    const Vec eye = head + right * side + down * -1;
    m.SetPixel(std::round(eye.x), std::round(eye.y), 0);
  }
  // A grin: the corners of the mouth turn up.
  const Vec mouth = head + down * 3;
  const Vec a = mouth + right * -2, b = mouth + right * 2;
  m.DrawLine(std::round(a.x), std::round(a.y), std::round(b.x), std::round(b.y), 4);
  for (Vec corner : {mouth + right * -3 + down * -1, mouth + right * 3 + down * -1}) {
    m.SetPixel(std::round(corner.x), std::round(corner.y), 4);
  }
}

// The tunic: a wedge from the shoulders to the belt, one half in each colour.
void DrawTunic(platform::Machine& m, const Skeleton& s, float lean, Vec origin) {
  const Vec right = Along(90 + lean, 1);
  const Vec shoulder = origin + s.shoulder;
  const Vec hip = origin + s.hip;
  Paint(m, PolygonMask({shoulder + right * -4.5f, shoulder, hip, hip + right * -3.5f}), kGreen);
  Paint(m, PolygonMask({shoulder, shoulder + right * 4.5f, hip + right * 3.5f, hip}), kRed);
  ThickLine(m, hip + right * -3.5f, hip + right * 3.5f, kBelt, 1);
  const Vec neck = origin + s.neck;
  for (int i = -3; i <= 3; ++i) {
    const Vec point = neck + right * static_cast<float>(i) + Along(lean, (i & 1) ? 1.0f : 0.0f);
    m.SetPixel(std::round(point.x), std::round(point.y), kCollar);
  }
}

void DrawShoe(platform::Machine& m, Vec foot, float toward) {
  const Vec toe = foot + Vec{toward * 4, 0};
  ThickLine(m, foot, toe, kShoe, 2);
  m.SetPixel(std::round(toe.x + toward), std::round(toe.y - 1), kShoe);
}

// Left and right extent of the figure around its hips, cap and shoes included.
std::pair<float, float> Span(const Skeleton& s) {
  float lo = s.head.x - 17, hi = s.head.x + 17;
  for (Vec v : {s.leftElbow, s.leftHand, s.rightElbow, s.rightHand, s.leftKnee, s.rightKnee}) {
    lo = std::min(lo, v.x - 1);
    hi = std::max(hi, v.x + 2);
  }
  lo = std::min({lo, s.leftFoot.x - 6, s.rightFoot.x - 1});
  hi = std::max({hi, s.rightFoot.x + 6, s.leftFoot.x + 1});
  return {lo, hi};
}

void DrawFool(platform::Machine& m, const core::FoolFrameRect& r, const Pose& pose) {
  const Skeleton s = Build(pose);
  const float lowest = std::max({s.leftFoot.y, s.rightFoot.y, s.leftHand.y, s.rightHand.y});
  const auto [lo, hi] = Span(s);
  const Vec origin = {static_cast<float>(r.x1 + r.x2) / 2 - (lo + hi) / 2,
                      static_cast<float>(r.y2) - 4 - lowest - pose.lift};
  auto at = [&origin](Vec v) { return origin + v; };

  ThickLine(m, at(s.leftHip), at(s.leftKnee), kRed, 2);
  ThickLine(m, at(s.leftKnee), at(s.leftFoot), kRed, 2);
  ThickLine(m, at(s.rightHip), at(s.rightKnee), kGreen, 2);
  ThickLine(m, at(s.rightKnee), at(s.rightFoot), kGreen, 2);
  DrawShoe(m, at(s.leftFoot), -1);
  DrawShoe(m, at(s.rightFoot), 1);

  DrawTunic(m, s, pose.lean, origin);
  ThickLine(m, at(s.leftShoulder), at(s.leftElbow), kArm, 2);
  ThickLine(m, at(s.leftElbow), at(s.leftHand), kArm, 2);
  ThickLine(m, at(s.rightShoulder), at(s.rightElbow), kArm, 2);
  ThickLine(m, at(s.rightElbow), at(s.rightHand), kArm, 2);
  Dot(m, at(s.leftHand), kHand);
  Dot(m, at(s.rightHand), kHand);

  const float tilt = pose.lean + pose.headTilt;
  DrawFace(m, at(s.head), tilt);
  DrawCap(m, at(s.head), tilt);
}

}  // namespace

void DrawFoolPicture(platform::Machine& m) {
  for (size_t i = 0; i < kPoses.size(); ++i) DrawFool(m, core::kFoolFrameRects[i], kPoses[i]);
}

}  // namespace assets
