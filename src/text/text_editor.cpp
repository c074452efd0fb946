#include "text/text_editor.h"

namespace text {

void TinyText(platform::Machine&, core::State&) {}

}  // namespace text
