// Random bytes loaded as a .ZTX file: the load never writes outside rows 1..75,
// an accepted file puts its payload there byte for byte, and a conversion over
// whatever was loaded stays well-formed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "core/state.h"
#include "core/text_layer.h"
#include "support/conversion_fixture.h"
#include "text/text_files.h"

namespace {

struct World : testing_support::Conversion {
  bool failed = false;

  World() { PictureLinesOnly(); }
  // A refused file is reported and the load has had no effect: go on. Set again
  // before every load, since each conversion arms the program's own handler.
  void ArmRecorder() {
    m->SetFailureHandler([this](platform::Failure) { failed = true; });
  }
};

World& TheWorld() {
  static World world;
  return world;
}

core::TextCell Sentinel(int col, int row) {
  return {0xA5, static_cast<uint8_t>(col), static_cast<uint8_t>(row), 0x5A};
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_text_load: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  w.WriteFile("FUZZ.ZTX", std::span<const uint8_t>(data, size));
  core::TextLayer& layer = w.s->document.TextLayer;
  for (int c = 1; c <= core::kLayerCols; ++c) {
    layer.at(c, 0) = Sentinel(c, 0);
    layer.at(c, 76) = Sentinel(c, 76);
  }
  auto before = std::make_unique<core::TextLayer>(layer);

  w.failed = false;
  w.ArmRecorder();
  text::LoadTextLayer(*w.m, *w.s, "fuzz.ztx");
  Check(w.s->session.errorContext == core::context::kOrdinary, "errorContext not set back");

  for (int c = 1; c <= core::kLayerCols; ++c) {
    Check(layer.at(c, 0) == Sentinel(c, 0), "row 0 touched");
    Check(layer.at(c, 76) == Sentinel(c, 76), "row 76 touched");
  }
  const uint8_t* rows = layer.ZtxBytes().data();
  if (w.failed) {
    Check(std::memcmp(rows, before->ZtxBytes().data(), core::kZtxBytes) == 0,
          "refused file changed the layer");
  } else {
    Check(size >= 7 && data[0] == 0xFD, "accepted a file that is no memory image");
    const size_t length = data[5] | data[6] << 8;
    Check(length <= core::kZtxBytes && size >= 7 + length, "accepted a payload that does not fit");
    Check(std::memcmp(rows, data + 7, length) == 0, "payload not placed in file order");
    Check(std::memcmp(rows + length, before->ZtxBytes().data() + length,
                      core::kZtxBytes - length) == 0,
          "bytes past the payload changed");
  }

  // Whatever the cells hold now, a conversion of their rows stays line-shaped.
  layer.at(1, 0) = {0, 0, 0, 0};  // the reference cell is empty again
  const std::string bytes = w.ConvertTo("FUZZ.ANS", 0, 18);
  size_t lines = 0;
  for (size_t pos = 0; (pos = bytes.find("\x1b[0m\r\n", pos)) != std::string::npos; pos += 6) {
    ++lines;
  }
  Check(lines >= 10, "conversion lost its line ends");
  return 0;
}
