// The BlockImage layout lives with the other file formats; the platform's
// graphics use it under their own name.
#pragma once

#include "formats/block_image.h"

namespace platform {
namespace block_image = ::formats::block_image;
}  // namespace platform
