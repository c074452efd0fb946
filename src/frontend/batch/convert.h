// zuvenator convert: a picture (and a text layer) to an .ANS file through the
// program's own conversion, with its tag lines and, on request, a SAUCE record.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "frontend/batch/arguments.h"
#include "frontend/batch/picture_files.h"

namespace frontend::batch {

// The words after "convert"; returns the exit status (errors are thrown).
int Convert(const std::vector<std::string>& words);

// The bytes the program's conversion writes for the band of the Canvas with the
// state's text layer, effects and tags; the AutoTag is read from the folder
// under its name. Without a seed the random choices come from the time of day.
std::string ConvertCanvas(const Canvas& canvas, core::State& s, int top, int height,
                          std::optional<float> seed, const std::filesystem::path& autoTagFolder,
                          std::string_view autoTagName);

// The text layer that goes with the picture: --text's, none with --no-text, or
// the .ZTX of the picture's name beside it when there is one (said on standard
// error, `command` naming who says it).
std::optional<std::filesystem::path> TakenTextLayer(const Arguments& args,
                                                    const std::filesystem::path& picture,
                                                    std::string_view command);

}  // namespace frontend::batch
