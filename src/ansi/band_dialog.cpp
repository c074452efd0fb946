#include "ansi/band_dialog.h"

#include "core/layout.h"

namespace ansi {

bool BandDialog(platform::Machine& m, core::State& s, core::Band& band) {
  // The band starts as tall as it can be below its top.
  static constexpr core::BandDialogSetup kAnsiBand{
      .topLastRow = "ANSI.  Then press Enter ",
      .heightTopRow = "Now Select how tall yer screen  ",
      .showLineCount = true,
      .clearArea = core::kUnderFrameArea,
  };
  return core::BandDialog(m, s, kAnsiBand, band);
}

}  // namespace ansi
