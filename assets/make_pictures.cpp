// make_pictures OUTDIR: draws the three start-up pictures on the emulated screen
// and writes them as ZUVEN.PIC, KOLIX.PIC and DFP.PIC into OUTDIR.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "fool_picture.h"
#include "formats/pic.h"
#include "logo_picture.h"
#include "pic_file.h"
#include "platform/machine.h"
#include "title_picture.h"

namespace {

struct Picture {
  const char* name;
  std::function<void(platform::Machine&)> draw;
};

}  // namespace

// Returns 2 for wrong usage and 1 at the first picture that fails, leaving those written before it
// in place. OUTDIR must already exist, as nothing here creates it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures OUTDIR\n");
    return 2;
  }
  const std::filesystem::path outdir = argv[1];
  platform::NullHost host;
  platform::Machine m(host);
  std::string failure;
  // Keeps only the first failure, since later ones may merely follow from it. The handler just
  // records; the loop checks the text after drawing and again after writing.
  m.SetFailureHandler([&failure](platform::Failure f) {
    if (failure.empty()) failure = platform::FailureText(f);
  });
  m.SetScreenMode(platform::ScreenMode::Graphics);

  const Picture pictures[] = {{formats::pic::kTitlePicture, assets::DrawTitlePicture},
                              {formats::pic::kLogoPicture, assets::DrawLogoPicture},
                              {formats::pic::kFigurePicture, assets::DrawFoolPicture}};
  for (const Picture& picture : pictures) {
    // All pictures share one machine, so the previous one has to be wiped before the next is
    // drawn.
    m.ClearScreen();
    picture.draw(m);
    const std::filesystem::path file = outdir / picture.name;
    if (!failure.empty()) {
      std::fprintf(stderr, "make_pictures: drawing %s failed: %s\n", picture.name, failure.c_str());
      return 1;
    }
    // Writing reads the screen back through the machine, so it can record a failure of its own
    // even when the file was written.
    if (!assets::WritePicFile(m, file, platform::kWidth, platform::kHeight) || !failure.empty()) {
      std::fprintf(stderr, "make_pictures: cannot write %s %s\n", file.string().c_str(),
                   failure.c_str());
      return 1;
    }
  }
  return 0;
}
