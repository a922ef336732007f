#include "tools/layoutcheck/LayoutReports.h"

#include "foundation/Warnings.h"

void LayoutReports::Add(const std::string& file, const std::string& path, const std::string& what) {
  // Named as the warnings name it: its source, when GAME_SOURCE_DIR names the sources.
  std::string line = FormatWarning(WarningFileName(file), path + ": " + what);
  if (seen_.insert(line).second) lines_.push_back(std::move(line));
}
