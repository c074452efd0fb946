#include "core/pictures.h"

#include <vector>

#include "core/error_handler.h"
#include "core/pic_words.h"
#include "platform/block_image.h"

namespace core {

namespace {

constexpr size_t kPicImageAt = 20;

// The picture's image header is among the exchanged words: look at it as it
// will be once they are exchanged back.
bool HoldsWholePicImage(std::span<const uint8_t> payload) {
  std::vector<uint8_t> exchanged(payload.begin(), payload.end());
  if (exchanged.size() < kPicWordBytes) return false;
  ExchangePicWords(exchanged);
  return platform::block_image::HoldsWholeImage(exchanged, kPicImageAt);
}

}  // namespace

void LoadPicFile(Machine& m, State& s, const std::string& name) {
  s.fileName = name;
  ArmErrorHandler(m, s, HandlerVariant::Picture);
  if (m.LoadMemoryImage(name, s.PictureBuffer, 0, HoldsWholePicImage)) {
    ExchangePicWords(s.PictureBuffer);
  }
}

void ShowPicFile(Machine& m, State& s) {
  m.PutBlock(0, 0, s.PictureBuffer, kPicImageAt, platform::PutMode::Replace);
}

}  // namespace core
