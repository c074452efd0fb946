// zuvenator show: a picture, a text layer or ANSI art printed to the terminal
// in UTF-8 at once, so an artist can look at a file without a viewer.
#pragma once

#include <string>
#include <vector>

namespace frontend::batch {

// The words after "show"; returns the exit status (errors are thrown).
int Show(const std::vector<std::string>& words);

}  // namespace frontend::batch
