#include "core/pictures.h"

#include "core/error_handler.h"
#include "formats/pic.h"

namespace core {

void LoadPicFile(Machine& m, State& s, const std::string& name) {
  s.fileName = name;
  ArmErrorHandler(m, s, HandlerVariant::Picture);
  if (m.LoadMemoryImage(name, s.PictureBuffer, 0, formats::pic::HoldsWholeImage)) {
    formats::pic::ExchangeWords(s.PictureBuffer);
  }
}

void ShowPicFile(Machine& m, State& s) {
  m.PutBlock(0, 0, s.PictureBuffer, formats::pic::kImageAt, platform::PutMode::Replace);
}

}  // namespace core
