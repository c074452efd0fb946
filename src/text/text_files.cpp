/*
 * Saves and loads the text layer in place: both calls pass the layer's own bytes, so a load writes
 * straight into the open document.
 */
#include "text/text_files.h"

#include "core/error_handler.h"

namespace text {

void SaveTextLayer(platform::Machine& m, core::State& s, const std::string& name) {
  m.SaveMemoryImage(name, s.document.TextLayer.ZtxBytes(), 0, core::kZtxBytes);
}

void LoadTextLayer(platform::Machine& m, core::State& s, const std::string& name) {
  s.session.fileName = name;
  core::ContextGuard guard(s, core::context::kOptionalFile);
  m.LoadMemoryImage(name, s.document.TextLayer.ZtxBytes(), 0);
}

}  // namespace text
