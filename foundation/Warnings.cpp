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

namespace {

// A line past this many bytes says the rest is left out: what one warning lists (names
// read from a file of any size) must not grow with the file.
constexpr size_t kMostWarningBytes = 2000;

// The length of the UTF-8 sequence that begins text, 0 when none does there.
size_t Utf8SequenceAt(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || text.size() < length) return 0;
  // The second byte's range shuts out overlong forms, surrogates and code points past
  // U+10FFFF.
  const uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return length;
}

void AppendEscaped(std::string& line, const char* form, unsigned code) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, form, code);
  line += escaped;
}

// Appends Text with what a terminal would obey rather than show (control characters,
// C1 controls among them, and bytes that are no UTF-8) written as escapes: names come
// from players' files and may hold anything.
void AppendPrintable(std::string& line, std::string_view text) {
  while (!text.empty()) {
    const auto c = static_cast<uint8_t>(text[0]);
    size_t length = 1;
    if (c < 0x20 || c == 0x7F) {
      AppendEscaped(line, "\\x%02X", c);
    } else if (c < 0x80) {
      line += char(c);
    } else if ((length = Utf8SequenceAt(text)) == 0) {
      length = 1;
      AppendEscaped(line, "\\x%02X", c);
    } else if (length == 2 && c == 0xC2 && static_cast<uint8_t>(text[1]) < 0xA0) {
      AppendEscaped(line, "\\u%04X", static_cast<uint8_t>(text[1]));
    } else {
      line.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
}

}  // namespace

std::string FormatWarning(std::string_view file, std::string_view what) {
  std::string line = "warning: ";
  if (!file.empty()) {
    AppendPrintable(line, file);
    line.append(": ");
  }
  AppendPrintable(line, what);
  if (line.size() > kMostWarningBytes) {
    size_t cut = kMostWarningBytes;
    while (cut > 0 && (static_cast<uint8_t>(line[cut]) & 0xC0) == 0x80) --cut;
    const size_t left = line.size() - cut;
    line.resize(cut);
    line += " ... (" + std::to_string(left) + " more bytes of this warning are not shown)";
  }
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
