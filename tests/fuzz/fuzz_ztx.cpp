// Any bytes as a .ZTX text layer file, straight through the codec: an accepted
// file's cells are the file's payload, no more than the stored rows, and each
// empty or coloured; a refused cell is named where it stands.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "formats/memory_image.h"
#include "formats/ztx.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fuzz_ztx: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace ztx = formats::ztx;
  const std::span<const uint8_t> file(data, size);
  const ztx::Decoded decoded = ztx::Decode(file);
  if (decoded.error == formats::Error::BadTextCell) {
    if (decoded.row < 1 || decoded.row > ztx::kRows || decoded.column < 1 ||
        decoded.column > ztx::kColumns) {
      Fault("a refused cell outside the stored rows");
    }
    return 0;
  }
  if (decoded.error != formats::Error::None) return 0;
  if (decoded.cells.size() > ztx::kPayloadBytes) Fault("more cells than the stored rows");
  if (decoded.cells.data() != data + formats::memory_image::kHeaderBytes) {
    Fault("cells that are not the file's payload");
  }
  for (size_t at = 0; at + 4 <= decoded.cells.size(); at += 4) {
    const uint8_t* c = &decoded.cells[at];
    const bool empty = c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 0;
    const bool digits = c[0] >= '0' && c[0] <= '3' && c[1] >= '0' && c[1] <= '9' && c[2] >= '0' &&
                        c[2] <= '7' && (c[0] - '0') * 10 + (c[1] - '0') <= 31;
    if (!empty && !digits) Fault("a cell that is neither empty nor coloured was accepted");
  }
  return 0;
}
