/*
 * Turns the outcome of parsing a memory image into the failure the program's handler receives;
 * three content errors share one failure, and a value without a case gives None.
 */
#include "platform/memory_image_file.h"

namespace platform::memory_image_file {

Failure Describe(formats::Error e) {
  switch (e) {
    case formats::Error::None:
      return Failure::None;
    case formats::Error::NotAMemoryImage:
      return Failure::BadFileMode;
    case formats::Error::TooLarge:
      return Failure::OutOfMemory;
    case formats::Error::Truncated:
    case formats::Error::NoCanvasImage:
    case formats::Error::BadTextCell:
      return Failure::InputPastEndOfFile;
  }
  return Failure::None;
}

}  // namespace platform::memory_image_file
