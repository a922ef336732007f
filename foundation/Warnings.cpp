#include "foundation/Warnings.h"

#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/AsciiCase.h"

namespace {

struct TWarningState {
  std::unordered_set<std::string> said;
  TWarningHook hook;
  std::string scopeFile;
  std::string sourceFolder;
  std::unordered_map<std::string, std::string> sourceNames;  // data path: name said
};

TWarningState& State() {
  static TWarningState state;
  return state;
}

}  // namespace

std::string FormatWarning(std::string_view file, std::string_view what) {
  std::string line = "warning: ";
  if (!file.empty()) {
    line.append(file);
    line.append(": ");
  }
  line.append(what);
  return line;
}

namespace {

bool IsRegularFile(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

// The source of the data path File under Folder, or ''.
std::string SourceOf(const std::string& folder, std::string_view file) {
  std::string path(file);
  for (char& c : path)
    if (c == '\\') c = '/';
  // Absolute paths, the program's own archive and folder macros are no data paths.
  if (path.empty() || path[0] == '/' || path[0] == '%' || path.find(':') != std::string::npos)
    return {};
  if (path.size() > 5 && platform::SameText(std::string_view(path).substr(0, 5), "data/"))
    path.erase(0, 5);
  std::string source = folder + "/" + path;
  if (IsRegularFile(source)) return source;
  const size_t dot = source.rfind('.');
  if (dot == std::string::npos || source.find('/', dot) != std::string::npos) return {};
  const std::string extension = source.substr(dot);
  if (!platform::SameText(extension, ".ini") && !platform::SameText(extension, ".dat")) return {};
  source = source.substr(0, dot) + ".xml";
  return IsRegularFile(source) ? source : std::string();
}

}  // namespace

void SetWarningSourceFolder(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  State().sourceFolder = std::move(folder);
  State().sourceNames.clear();
}

std::string WarningFileName(std::string_view file) {
  TWarningState& state = State();
  if (state.sourceFolder.empty() || file.empty()) return std::string(file);
  auto [known, added] = state.sourceNames.try_emplace(std::string(file));
  if (added) {
    known->second = SourceOf(state.sourceFolder, file);
    if (known->second.empty()) known->second = std::string(file);
  }
  return known->second;
}

void Warn(std::string_view file, std::string_view what) {
  TWarningState& state = State();
  // Past this many distinct lines a run says little more that helps, and remembering
  // every line of a badly broken file (or of a fuzzer's inputs) would grow without end.
  constexpr size_t kMaxLines = 1000;
  if (state.said.size() > kMaxLines) return;
  std::string line =
      state.said.size() == kMaxLines
          ? FormatWarning({}, "too many warnings; the rest are not shown")
          : FormatWarning(WarningFileName(file.empty() ? state.scopeFile : file), what);
  if (!state.said.insert(line).second) return;
  if (state.hook) {
    state.hook(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

TWarningHook SetWarningHook(TWarningHook hook) {
  TWarningHook previous = std::move(State().hook);
  State().hook = std::move(hook);
  return previous;
}

TWarningFileScope::TWarningFileScope(std::string file)
    : previous_(std::exchange(State().scopeFile, std::move(file))) {}

TWarningFileScope::~TWarningFileScope() {
  State().scopeFile = std::move(previous_);
}

void ResetWarnings() {
  State().said.clear();
}
