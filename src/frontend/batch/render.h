// zuvenator render: an .ANS file drawn as a PNG by libansilove, exactly as the
// ansilove program draws it.
#pragma once

#include <string>
#include <vector>

namespace frontend::batch {

int Render(const std::vector<std::string>& words);

}  // namespace frontend::batch
