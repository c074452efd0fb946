/*
 * Reads a picture into the shared PictureBuffer and draws it from there, so drawing must come
 * before anything else refills that buffer.
 */
#include "core/pictures.h"

#include "core/error_handler.h"
#include "formats/pic.h"

namespace core {

void LoadPicFile(Machine& m, State& s, const std::string& name) {
  s.session.fileName = name;
  ArmErrorHandler(m, s, HandlerVariant::Picture);
  if (m.LoadMemoryImage(name, s.session.PictureBuffer, 0, formats::pic::HoldsWholeImage)) {
    // Only after a successful load: the exchange would scramble bytes already in order.
    formats::pic::ExchangeWords(s.session.PictureBuffer);
  }
}

void ShowPicFile(Machine& m, State& s) {
  m.PutBlock(0, 0, s.session.PictureBuffer, formats::pic::kImageAt, platform::PutMode::Replace);
}

}  // namespace core
