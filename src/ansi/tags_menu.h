// The tags menu (key M): the AutoTag and the built-in tag line on and off, the
// built-in tag's colours, and a new AutoTag typed in the text editor.
#pragma once

#include "core/state.h"
#include "platform/machine.h"

namespace ansi {

void TagsMenu(platform::Machine& m, core::State& s);

}  // namespace ansi
