// zuvenator convert: a picture (and a text layer) to an .ANS file through the
// program's own conversion, with its tag lines and, on request, a SAUCE record.
#pragma once

#include <string>
#include <vector>

namespace frontend::batch {

// The words after "convert"; returns the exit status (errors are thrown).
int Convert(const std::vector<std::string>& words);

}  // namespace frontend::batch
