// Turtle strings: moves U D L R E F G H with an optional count, the prefixes B (move
// without drawing) and N (come back afterwards), C colour, S scale and TA angle. The
// whole string is read before anything is drawn, so a malformed one draws nothing.
// The pen is held to 1/256 pixel so that turned moves do not lose their fractions.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/number_text.h"

namespace platform {

namespace {

constexpr double kFar = kFarCoordinate;
// Pixels of the 320 x 200 screen are 1.2 times as tall as wide on a 4:3 monitor.
constexpr double kPixelAspect = 1.2;
constexpr int kMaxMove = 32767;

struct Step {
  enum Kind { Move, Colour, Scale, Angle } kind;
  int value = 0;  // units of a move, or the new colour, scale or angle
  int dx = 0, dy = 0;
  bool draw = true;
  bool back = false;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The steps of the whole string, or nothing when it is malformed.
  std::optional<std::vector<Step>> Steps() {
    std::vector<Step> steps;
    bool draw = true, back = false;
    for (;;) {
      SkipBlanks();
      if (pos_ == text_.size()) return steps;
      char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
      int dx = 0, dy = 0;
      switch (ch) {
        case 'B':
          draw = false;
          continue;
        case 'N':
          back = true;
          continue;
        case 'C': {
          auto n = Number();
          if (!n || *n < 0 || *n > 255) return std::nullopt;
          steps.push_back({Step::Colour, std::min(*n, 15)});
          continue;
        }
        case 'S': {
          auto n = Number();
          if (!n || *n < 1 || *n > 255) return std::nullopt;
          steps.push_back({Step::Scale, *n});
          continue;
        }
        case 'T': {
          SkipBlanks();
          if (pos_ == text_.size() ||
              std::toupper(static_cast<unsigned char>(text_[pos_])) != 'A') {
            return std::nullopt;
          }
          ++pos_;
          auto n = Number();
          if (!n || *n < -360 || *n > 360) return std::nullopt;
          steps.push_back({Step::Angle, *n});
          continue;
        }
        case 'U':
          dy = -1;
          break;
        case 'D':
          dy = 1;
          break;
        case 'L':
          dx = -1;
          break;
        case 'R':
          dx = 1;
          break;
        case 'E':
          dx = 1, dy = -1;
          break;
        case 'F':
          dx = 1, dy = 1;
          break;
        case 'G':
          dx = -1, dy = 1;
          break;
        case 'H':
          dx = -1, dy = -1;
          break;
        default:
          return std::nullopt;
      }
      int units = 1;
      if (Starts()) {
        auto n = Number();
        if (!n || *n < -kMaxMove || *n > kMaxMove) return std::nullopt;
        units = *n;
      }
      steps.push_back({Step::Move, units, dx, dy, draw, back});
      draw = true;
      back = false;
    }
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool IsDigit(size_t i) const {
    return i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]));
  }
  // Whether a number follows (after blanks).
  bool Starts() {
    SkipBlanks();
    if (pos_ == text_.size()) return false;
    char ch = text_[pos_];
    return ch == '+' || ch == '-' || ch == '.' || IsDigit(pos_);
  }
  // A decimal number, rounded to a whole one; nothing when none is there.
  std::optional<int> Number() {
    SkipBlanks();
    bool negative = false;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      negative = text_[pos_++] == '-';
      SkipBlanks();
    }
    double value = 0;
    bool digits = false;
    // Blanks are skipped everywhere, inside numbers too: "1 2" is twelve.
    for (; IsDigit(pos_); SkipBlanks()) {
      value = value * 10 + (text_[pos_++] - '0');
      digits = true;
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      SkipBlanks();
      for (double scale = 0.1; IsDigit(pos_); scale /= 10, SkipBlanks()) {
        value += (text_[pos_++] - '0') * scale;
        digits = true;
      }
    }
    if (!digits || value > 1e9) return std::nullopt;
    return RoundToInt(negative ? -value : value);
  }

  std::string_view text_;
  size_t pos_ = 0;
};

double OnGrid(double v) {
  return std::clamp(std::nearbyint(v * 256) / 256, -kFar, kFar);
}

// cos and sin of whole degrees, exact at the quarter turns.
void Turn(int degrees, double& c, double& s) {
  switch ((degrees % 360 + 360) % 360) {
    case 0:
      c = 1, s = 0;
      return;
    case 90:
      c = 0, s = 1;
      return;
    case 180:
      c = -1, s = 0;
      return;
    case 270:
      c = 0, s = -1;
      return;
    default: {
      double rad = degrees * std::numbers::pi / 180;
      c = std::cos(rad);
      s = std::sin(rad);
    }
  }
}

}  // namespace

void Machine::DrawTurtle(std::string_view commands) {
  auto steps = Reader(commands).Steps();
  if (!steps) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  int64_t moves = 0;
  for (const Step& step : *steps) {
    switch (step.kind) {
      case Step::Colour:
        penColour_ = step.value;
        continue;
      case Step::Scale:
        turtleScale_ = step.value;
        continue;
      case Step::Angle:
        turtleAngle_ = step.value;
        continue;
      case Step::Move:
        break;
    }
    ++moves;
    int pixels = step.value * turtleScale_ / 4;  // truncated toward zero
    double vx = step.dx * pixels, vy = step.dy * pixels;
    if (turtleAngle_ != 0) {
      // Turn on the monitor's glass, where a pixel is taller than wide, and back.
      double c, s;
      Turn(static_cast<int>(turtleAngle_), c, s);
      double wide = vx, tall = vy * kPixelAspect;
      vx = wide * c + tall * s;
      vy = (tall * c - wide * s) / kPixelAspect;
    }
    double fromX = penX_, fromY = penY_;
    double toX = OnGrid(fromX + vx), toY = OnGrid(fromY + vy);
    if (step.draw) {
      RawLine(ScreenX(fromX), ScreenY(fromY), ScreenX(toX), ScreenY(toY), penColour_);
    }
    if (!step.back) {
      penX_ = toX;
      penY_ = toY;
    }
  }
  Spend(cost::kLine * std::max<int64_t>(1, moves));
}

}  // namespace platform
