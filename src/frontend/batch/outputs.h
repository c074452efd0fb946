// The files a batch command writes. Before any work, the outputs are checked
// against the inputs and each other: none may be an input (through links too)
// or another output, and a name the command chose itself replaces nothing
// unless --force says so. Then each output is written whole to a temporary file
// beside its target, and only when every one is complete are they all renamed
// into place; a failure, or a request to end, leaves no temporary file behind
// and every old file as it was. An output "-" is standard output: written
// whole, before the files are renamed, and at most one output of a command.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace frontend::batch {

struct OutputName {
  std::filesystem::path file;
  std::string what;    // "the picture", for the message naming two outputs alike
  std::string option;  // the option that names it: "-o", "--text"
  bool named = false;  // given on the command line rather than made from the input's
};

// Refuses outputs that would replace an input or each other, and outputs of a
// made-up name that are already there unless `force`.
void CheckOutputs(std::span<const std::filesystem::path> inputs,
                  std::span<const OutputName> outputs, bool force);

class Outputs {
 public:
  Outputs() = default;
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;
  // Removes every temporary file not put in place.
  ~Outputs();

  // Writes the bytes to a new temporary file beside `file`.
  void Stage(const std::filesystem::path& file, std::span<const uint8_t> bytes);
  // Renames every staged file over its target, unless asked to end first.
  void Commit();

 private:
  struct Staged {
    std::filesystem::path target, temp;
  };
  std::vector<Staged> staged_;
  std::optional<std::vector<uint8_t>> standardOutput_;
};

}  // namespace frontend::batch
