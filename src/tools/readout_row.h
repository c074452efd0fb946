// The row of adjustable values on text row 24 that the box and arc tools show
// while their shape is previewed: Left and Right choose a value, Up and Down
// change it, and the chosen one stands out in white.
#pragma once

#include <span>
#include <string_view>

#include "platform/machine.h"

namespace tools {

// One value of the row. Whole-number values step by 1 and wrap at the ends of
// their held range; a value with its own rule names it in `step`.
struct Readout {
  std::string_view label;
  int column;
  float bottom, top;  // the held range
  float offset = 0;   // the shown value is the held value minus this
  // The next value for Up (direction 1) or Down (direction -1).
  float (*step)(float value, int direction) = nullptr;
};

class ReadoutRow {
 public:
  // `values` holds the held value of each readout and outlives the row.
  ReadoutRow(std::span<const Readout> readouts, std::span<float> values)
      : readouts_(readouts), values_(values) {}

  // Every readout in colour 7.
  void PrintAll(platform::Machine& m) const;
  // Left and Right choose the previous or next readout, wrapping at the ends; Up and
  // Down change the chosen value and show it at once. Other keys do nothing.
  void HandleKey(platform::Machine& m, std::string_view key);
  // The chosen readout in colour 15, the others in colour 7.
  void Refresh(platform::Machine& m) const;
  // Blanks the whole row, the last column included.
  static void Erase(platform::Machine& m);

  int selected() const { return selected_; }

 private:
  void PrintOne(platform::Machine& m, int n, bool clearToNext) const;

  std::span<const Readout> readouts_;
  std::span<float> values_;
  int selected_ = 1;  // counted from 1
};

// Whole-number stepping: Up from the top gives the bottom, Down from the bottom the
// top, anything else moves by 1.
float WrappedStep(float value, float bottom, float top, int direction);

}  // namespace tools
