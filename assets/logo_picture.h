// KOLIX.PIC: the maker's emblem, shown after the title.
#pragma once

#include "platform/machine.h"

namespace assets {

void DrawLogoPicture(platform::Machine& m);

}  // namespace assets
