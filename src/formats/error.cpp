/*
 * Maps each error code to a fixed phrase for use in messages; a value outside the enumeration
 * drops past the switch and reads as "no error".
 */
#include "formats/error.h"

namespace formats {

const char* ErrorText(Error e) {
  switch (e) {
    case Error::None:
      return "no error";
    case Error::NotAMemoryImage:
      return "not a memory image file";
    case Error::TooLarge:
      return "larger than the table it is for";
    case Error::Truncated:
      return "cut short";
    case Error::NoCanvasImage:
      return "it holds no image of the Canvas";
    case Error::BadTextCell:
      return "a cell holds no colours";
  }
  return "no error";
}

}  // namespace formats
