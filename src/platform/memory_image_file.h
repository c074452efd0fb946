// The memory image container as the platform's file services use it, and what a
// refused file means to the program's error handler.
#pragma once

#include "formats/memory_image.h"
#include "platform/failure.h"

namespace platform::memory_image_file {

using namespace ::formats::memory_image;
using ParseError = ::formats::Error;

Failure Describe(::formats::Error e);

}  // namespace platform::memory_image_file
