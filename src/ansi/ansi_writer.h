// Turns a band of Canvas rows (with the text layer over it) into an .ANS file:
// reads the band from the screen with its progress marks, has the encoder write
// the lines, and ends the file with the tag lines.
#pragma once

#include <string>
#include <string_view>

#include "core/state.h"
#include "platform/machine.h"

namespace ansi {

// Where the lines of a conversion go: a text file of the machine for the
// program, memory for the command line. Open comes once the band has been read,
// so a file is created at the same moment whichever way the bytes go.
class AnsiOutput {
 public:
  virtual ~AnsiOutput() = default;
  virtual void Open() = 0;
  // The line's bytes followed by 13, 10.
  virtual void WriteLine(std::string_view line) = 0;
  virtual void Close() = 0;
};

// The lines collected in memory, each ending with 13, 10.
class AnsiBytes : public AnsiOutput {
 public:
  void Open() override {}
  void WriteLine(std::string_view line) override {
    bytes_ += line;
    bytes_ += "\r\n";
  }
  void Close() override {}
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The name the AutoTag is read under; the file service matches it ignoring case.
inline constexpr std::string_view kAutoTagFileName = "autotag.ans";

// The progress shown on text row 24: three integer digits, a point, two decimals
// and "% Complete", as in "  8.33% Complete".
std::string ProgressText(float percentDone);

void AnsiWriter(platform::Machine& m, core::State& s, const std::string& fileName, float bandTop,
                float bandHeight);

// The whole conversion of the band on page 0, with its progress marks and tag
// lines, into `out`; the AutoTag is read from `autoTagName`. Draws its random
// numbers from the machine in the same order whatever the output.
void ConvertBand(platform::Machine& m, core::State& s, float bandTop, float bandHeight,
                 AnsiOutput& out, std::string_view autoTagName = kAutoTagFileName);

}  // namespace ansi
