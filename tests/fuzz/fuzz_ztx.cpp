// Any bytes as a .ZTX text layer file, straight through the codec: an accepted
// file's cells are each empty or coloured and lie inside the file's payload; a
// refused cell is named where it stands; the rows encode back to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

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
  std::vector<uint8_t> rows(ztx::kPayloadBytes, 0);
  std::copy(decoded.cells.begin(), decoded.cells.end(), rows.begin());
  const std::vector<uint8_t> again = ztx::Encode(rows);
  const ztx::Decoded reread = ztx::Decode(again);
  if (reread.error != formats::Error::None) Fault("the rows' own save was refused");
  if (!std::equal(reread.cells.begin(), reread.cells.end(), rows.begin(), rows.end())) {
    Fault("cells changed on their way back");
  }
  return 0;
}
