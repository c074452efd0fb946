#include "text/text_files.h"

namespace text {

void SaveTextLayer(platform::Machine& m, app::State& s, const std::string& name) {
  m.SaveMemoryImage(name, s.TextLayer.ZtxBytes(), 0, kZtxBytes);
}

void LoadTextLayer(platform::Machine& m, app::State& s, const std::string& name) {
  s.fileName = name;
  s.errorContext = app::context::kOptionalFile;
  m.LoadMemoryImage(name, s.TextLayer.ZtxBytes(), 0);
  s.errorContext = app::context::kOrdinary;
}

}  // namespace text
