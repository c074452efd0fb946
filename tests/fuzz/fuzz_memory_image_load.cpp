// Any bytes as a memory-image file on disk, loaded through the platform's file
// service into the picture buffer (40,004 bytes, from its start and from the
// second image at byte 20,000) and into a text-layer table (23,400 bytes). A load writes exactly
// the declared payload where it was asked to and nothing else; a refusal writes nothing at all.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/memory_image_file.h"

namespace fs = std::filesystem;

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

const fs::path& Folder() {
  static const fs::path dir = [] {
    fs::path p = fs::temp_directory_path() / ("zuv-fuzz-image-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return dir;
}

constexpr uint8_t kUntouched = 0xA5;

// Whether table[from, to) still holds only the untouched byte.
bool Untouched(const std::vector<uint8_t>& table, size_t from, size_t to) {
  static const std::vector<uint8_t> untouched(40004, kUntouched);
  return from >= to || std::memcmp(table.data() + from, untouched.data(), to - from) == 0;
}

void LoadInto(platform::Machine& m, size_t tableSize, size_t first, const uint8_t* data,
              size_t size) {
  std::vector<uint8_t> table(tableSize, kUntouched);
  int failures = 0;
  m.SetFailureHandler([&](platform::Failure) { ++failures; });
  bool loaded = m.LoadMemoryImage("image.bin", table, first);
  Require(loaded == (failures == 0));

  if (!loaded) {
    Require(Untouched(table, 0, tableSize));
    return;
  }
  Require(size >= platform::memory_image_file::kHeaderBytes && data[0] == 0xFD);
  size_t length = data[5] | (data[6] << 8);
  Require(length <= tableSize - first);
  Require(size - platform::memory_image_file::kHeaderBytes >= length);
  Require(Untouched(table, 0, first));
  Require(std::memcmp(table.data() + first, data + platform::memory_image_file::kHeaderBytes,
                      length) == 0);
  Require(Untouched(table, first + length, tableSize));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(Folder() / "image.bin", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // One machine for the whole run.
  static platform::NullHost host;
  static platform::Machine& m = []() -> platform::Machine& {
    static platform::Machine machine(host);
    machine.SetDirectory(Folder());
    return machine;
  }();
  LoadInto(m, 40004, 0, data, size);
  LoadInto(m, 40004, 20000, data, size);
  LoadInto(m, 23400, 0, data, size);
  // Names differing only in case reach the same file.
  std::vector<uint8_t> small(8, 0);
  int failures = 0;
  m.SetFailureHandler([&](platform::Failure) { ++failures; });
  bool loaded = m.LoadMemoryImage("IMAGE.BIN", small, 0);
  Require(loaded == (failures == 0));
  return 0;
}
