#include "core/pictures.h"

#include "core/error_handler.h"
#include "core/pic_words.h"

namespace core {

void LoadPicFile(Machine& m, State& s, const std::string& name) {
  s.fileName = name;
  ArmErrorHandler(m, s, HandlerVariant::Picture);
  if (m.LoadMemoryImage(name, s.PictureBuffer, 0)) ExchangePicWords(s.PictureBuffer);
}

void ShowPicFile(Machine& m, State& s) {
  m.PutBlock(0, 0, s.PictureBuffer, 20, platform::PutMode::Replace);
}

}  // namespace core
