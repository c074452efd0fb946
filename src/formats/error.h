// Why bytes are not the file they were read as: the one error every codec
// gives.
#pragma once

namespace formats {

enum class Error {
  None,
  NotAMemoryImage,  // a foreign signature, or no bytes at all
  TooLarge,         // a payload larger than the table it is meant for
  Truncated,        // shorter than its header says
  NoCanvasImage,    // a picture file whose image does not fit where pictures are drawn
  BadTextCell,      // a text layer cell that is neither empty nor coloured
};

// A short description for messages: "is cut short", ...
const char* ErrorText(Error e);

}  // namespace formats
