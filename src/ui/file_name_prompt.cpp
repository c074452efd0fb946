#include "ui/file_name_prompt.h"

#include "core/layout.h"

namespace ui {

namespace {

// Only the letters a-z have capitals here, whatever the host's locale says.
std::string Capitals(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return text;
}

}  // namespace

std::string ForceExtension(const std::string& name, const std::string& extension) {
  const size_t point = name.find('.');
  if (point == std::string::npos) return name + extension;
  // A name part longer than eight characters is cut to eight, unless the point
  // belongs to a path, where the folder names count too.
  if (point + 1 > 8 && name.find('\\') == std::string::npos) return name.substr(0, 8) + extension;
  return name.substr(0, point) + extension;
}

std::optional<std::string> FileNamePrompt(platform::Machine& m, core::State&,
                                          const std::string& extension) {
  m.SetScreenPages(core::kFilePage, core::kFilePage);
  m.ClearScreen();
  m.SetTextColor(15);
  const std::string line = m.ReadLine("FileName:");
  if (line.empty() || Capitals(line) == "CANCEL") return std::nullopt;
  return ForceExtension(line, extension);
}

}  // namespace ui
