// What can go wrong in a platform operation. Each failure has one text, the
// description an unhandled failure ends the program with.
#pragma once

#include <string_view>

namespace platform {

enum class Failure {
  None,
  IllegalFunctionCall,
  FileNotFound,
  PathNotFound,
  PermissionDenied,
  DiskFull,
  BadFileName,
  TooManyFiles,
  OutOfMemory,
  DeviceIOError,
  BadFileMode,
  BadFileNumber,
  InputPastEndOfFile,
};

constexpr std::string_view FailureText(Failure f) {
  switch (f) {
    case Failure::None:
      return "";
    case Failure::IllegalFunctionCall:
      return "Illegal function call";
    case Failure::FileNotFound:
      return "File not found";
    case Failure::PathNotFound:
      return "Path not found";
    case Failure::PermissionDenied:
      return "Permission denied";
    case Failure::DiskFull:
      return "Disk full";
    case Failure::BadFileName:
      return "Bad file name";
    case Failure::TooManyFiles:
      return "Too many files";
    case Failure::OutOfMemory:
      return "Out of memory";
    case Failure::DeviceIOError:
      return "Device I/O error";
    case Failure::BadFileMode:
      return "Bad file mode";
    case Failure::BadFileNumber:
      return "Bad file number";
    case Failure::InputPastEndOfFile:
      return "Input past end of file";
  }
  return "";
}

}  // namespace platform
