/*
 * Runs the program from command line to exit status and offers folder, file, text and number
 * helpers. RunApplication answers the command line, then calls InitEngineRoutines,
 * ReadStartupParams, SealSettings, LoadLanguage and HoldPreferenceFolder before RunEngine, which
 * creates, runs and finalises one engine. Preference files go through GetPreferenceFolder on each
 * call, so an empty folder turns every read into '' and every write into false. Two pointers are
 * shared across calls: the current shell, used by OpenDocument and GetClipboardText, and the task
 * opener.
 */
#include "engine/EngineRoutines.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "engine/CommandLine.h"
#include "engine/Engine.h"
#include "foundation/CheckedMath.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/EngineGeneralClasses.h"
#include "foundation/Exceptions.h"
#include "foundation/GlobalOptions.h"
#include "foundation/MultiLanguages.h"
#include "foundation/Params.h"
#include "foundation/ResourceReader.h"
#include "foundation/Routines.h"
#include "foundation/SafeFile.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "platform/DocumentOpener.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/Shell.h"
#include "platform/StopRequests.h"

namespace {

// A function-local static, made on first call and null until SetCurrentShell stores one.
platform::Shell*& CurrentShell() {
  static platform::Shell* shell = nullptr;
  return shell;
}

// An empty folder stays empty instead of becoming "/", so callers can still test for no folder.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Below base, each segment of relative ("\" or "/" separators) found without regard to
// case where the exact name does not exist. A segment found nowhere is kept as given.
std::filesystem::path ResolveWithoutCase(const std::filesystem::path& base,
                                         const std::string& relative) {
  std::filesystem::path resolved = base;
  size_t start = 0;
  // The test is <=, not <, so the segment after the last separator is also handled; start then
  // passes the size and the loop ends. "data/Img" gives "data", then "Img".
  while (start <= relative.size()) {
    size_t end = relative.find_first_of("\\/", start);
    if (end == std::string::npos) end = relative.size();
    std::string segment = relative.substr(start, end - start);
    start = end + 1;
    // Empty segments come from doubled, leading or trailing separators.
    if (segment.empty() || segment == ".") continue;
    std::error_code error;
    std::filesystem::path exact = resolved / segment;
    // ".." is appended as it is and left for the caller's lexically_normal to fold.
    if (segment == ".." || std::filesystem::exists(exact, error)) {
      resolved = exact;
      continue;
    }
    std::filesystem::path found = exact;
    // With an error code, a folder that cannot be listed gives no entries instead of throwing, and
    // found stays the exact path. When several names differ only by case, the first one in listing
    // order wins.
    for (const auto& entry : std::filesystem::directory_iterator(resolved, error)) {
      if (SameText(entry.path().filename().string(), segment)) {
        found = entry.path();
        break;
      }
    }
    resolved = found;
  }
  return resolved;
}

// Only A to Z change; every other byte, UTF-8 included, is kept.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Start-up

namespace {
// Null until SetTaskOpener, and TaskOpener then returns null.
TTaskOpener taskOpener = nullptr;
}  // namespace

void SetTaskOpener(TTaskOpener opener) {
  taskOpener = opener;
}

TTaskOpener TaskOpener() {
  return taskOpener;
}

void InitEngineRoutines() {
  static bool done = false;
  // The Help path and the Run path both call this; any later call returns here.
  if (done) return;
  done = true;
  ArchiveExtension = GameArchiveExtension;
  EditSettings().languageFileName = "lang\\default.lng";
  // An author's sources, named in warnings instead of what the build made of them; a
  // relative path is taken from the folder the program was started in.
  if (const char* sources = std::getenv("GAME_SOURCE_DIR"); sources && sources[0]) {
    std::error_code ignored;
    SetWarningSourceFolder(std::filesystem::absolute(sources, ignored).string());
  }
  std::string folder = GetProgramFolder();
  SetProgramFolder(folder);
  // Relative names such as the start-up parameters file and the language file are read from the
  // program folder once this succeeds. A failure is reported and start-up goes on.
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot enter the program folder %s\n",
                 DefaultApplicationCaption.c_str(), folder.c_str());
  }
  // The folder is asked for anew on each request rather than fixed here.
  SetPreferenceFolderProvider([] { return GetPreferenceFolder(); });
}

int RunApplication() {
  // Help and misuse are answered before anything reads a file or opens a window.
  TCommandLine line = ReadCommandLine(platform::ProgramArguments());
  switch (line.action) {
    case TCommandLineAction::Refuse:
      std::fprintf(stderr, "%s: %s\nTry \"%s --help\".\n", DefaultApplicationCaption.c_str(),
                   line.problem.c_str(), DefaultApplicationCaption.c_str());
      return 2;
    case TCommandLineAction::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case TCommandLineAction::Help:
      // The start-up parameters may name another preference folder; reading them
      // touches only the program folder.
      InitEngineRoutines();
      ReadStartupParams();
      std::fputs(UsageText(GetProgramFolder(),
                           platform::PreferenceFolderPlace(MakerFolderName, PreferenceFolderName))
                     .c_str(),
                 stdout);
      return 0;
    case TCommandLineAction::Run:
      break;
  }
  // Before any backend starts: a logout or shutdown ends the game as its own quit does.
  platform::CatchStopRequests();
  InitEngineRoutines();
  ReadStartupParams();
  // ReadStartupParams edits the settings, so it runs before they are sealed.
  SealSettings();
  LoadLanguage("");
  // Returns 1 only when another copy holds the folder; a missing folder or a failed lock still
  // runs.
  if (!HoldPreferenceFolder()) return 1;
  return RunEngine();
}

bool HoldPreferenceFolder() {
  // Held until the program ends; the system frees it however the program ends.
  static platform::FolderLock lock;
  std::string folder = GetPreferenceFolder();
  // Without a folder there is nothing to guard, and a held lock makes repeat calls return true
  // without taking it again.
  if (folder.empty() || lock.Held()) return true;
  int holder = 0;
  std::string problem;
  // holder receives the other process's id when it is known; the message names it only when it is
  // above zero.
  switch (lock.Take(folder + PreferenceLockFileName, holder, problem)) {
    case platform::FolderLockState::Held:
      return true;
    case platform::FolderLockState::HeldByOther:
      std::fprintf(stderr,
                   "%s: another copy of the game%s is running on the preference folder %s; "
                   "two copies would each save over the other's players, so this one does not "
                   "start. Close the other copy first.\n",
                   DefaultApplicationCaption.c_str(),
                   holder > 0 ? (" (process " + std::to_string(holder) + ")").c_str() : "",
                   folder.c_str());
      return false;
    case platform::FolderLockState::Failed:
      Warn(folder + PreferenceLockFileName, "cannot be locked (" + problem +
                                                "); a second copy of the game started now would "
                                                "not be kept out of the preference folder");
      return true;
  }
  // Any state outside the three cases counts as held.
  return true;
}

void ReadStartupParams() {
  try {
    Ref<IHierStorageRoot> storage = LoadXmlStorageFromFile(StartupParamsFileName);
    // No file means the defaults set by InitEngineRoutines stay.
    if (!storage) return;
    Ref<TParamCollection> params = TAbstractObject::Create<TParamCollection>();
    params->LoadFromStorage(Ref<IHierStorage>(storage.get()));
    // Both names are checked in this order, so when a file has both, "lang_file_name" wins.
    for (const char* name : {"default_resource_name", "lang_file_name"}) {
      if (Ref<IParam> param = params->FindParam(Variant(name))) {
        EditSettings().languageFileName = param->GetValue().ToString();
      }
    }
    if (Ref<IParam> param = params->FindParam(Variant("preference_folder_name"))) {
      EditSettings().preferenceFolderName = param->GetValue().ToString();
    }
  } catch (const std::exception& error) {
    Warn(StartupParamsFileName,
         "does not parse (" + ErrorText(error) + "); the start-up defaults are used");
  }
}

Ref<TEngine> CreateEngine(std::string& failure) {
  failure.clear();
  try {
    Ref<TEngine> engine = TAbstractObject::Create<TEngine>();
    if (engine->Initialize(GameFileName)) return engine;
    // The message is read before Finalize, and Finalize still runs after a failed Initialize.
    failure = engine->FailureMessage();
    engine->Finalize();
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // An exception with an empty what() or an empty failure message still yields a line to print.
  if (failure.empty()) failure = "the engine could not start";
  return nullptr;
}

int RunEngine() {
  int status = 0;
  try {
    std::string failure;
    Ref<TEngine> engine = CreateEngine(failure);
    if (!engine) {
      std::fprintf(stderr, "%s: %s\n", DefaultApplicationCaption.c_str(), failure.c_str());
      return 1;
    }
    engine->Run();
    engine->Finalize();
    // Finalize runs before the failures are read. A script failure is printed in place of the
    // engine's failure message, so at most one line goes out.
    std::string scriptFailure = engine->ScriptFailure();
    if (!scriptFailure.empty()) {
      std::fprintf(stderr, "%s: %s\n", DefaultApplicationCaption.c_str(), scriptFailure.c_str());
      status = 1;
    } else if (!engine->FailureMessage().empty()) {
      std::fprintf(stderr, "%s: %s\n", DefaultApplicationCaption.c_str(),
                   engine->FailureMessage().c_str());
      status = 1;
    }
  } catch (const std::exception& error) {
    // The program still ends normally, saying why it stopped.
    std::fprintf(stderr, "%s: stopped by an error: %s\n", DefaultApplicationCaption.c_str(),
                 error.what());
    status = 1;
  }
  return status;
}

// ---------------------------------------------------------------------------------------
// Folders and files

std::string GetProgramFolder() {
  std::string folder = WithSeparator(platform::ProgramFolder());
  const std::vector<std::string>& arguments = platform::ProgramArguments();
  // Only exactly two arguments count, and the first one is matched without regard to case. The
  // name is lower-cased first: "-changepath Mods/Red" looks for "mods/red", and the search without
  // case then finds "Mods/Red".
  if (arguments.size() != 2 || LowerAscii(arguments[0]) != "-changepath") return folder;
  std::filesystem::path path = ResolveWithoutCase(folder, LowerAscii(arguments[1]));
  return WithSeparator(path.lexically_normal().string());
}

std::string GetPreferenceFolder() {
  platform::FolderRefusal refusal;
  std::string folder = platform::PreferenceFolder(MakerFolderName, PreferenceFolderName, refusal);
  // The refusal is given as a warning and the empty result means no saving.
  if (!folder.empty()) return WithSeparator(folder);
  // The program folder is not the player's: rather nothing saved than saved there.
  Warn(refusal.folder, "preference folder refused (" + refusal.reason +
                           "); the game runs without saving the player's files");
  return {};
}

std::string ReadPreferenceFile(const std::string& name) {
  std::string folder = GetPreferenceFolder();
  if (folder.empty()) return {};
  TPlayerFile file = ReadPlayerFile(folder + name);
  // Only a damaged file warns; a missing one gives '' silently.
  if (file.state == TPlayerFileState::Damaged) {
    Warn(folder + name, "not read (" + file.problem + ")");
  }
  return file.state == TPlayerFileState::Read ? WithCrLfLines(file.bytes) : std::string();
}

bool WritePreferenceFile(const std::string& text, const std::string& name) {
  std::string folder = GetPreferenceFolder();
  // Without a folder no save is tried.
  return !folder.empty() && SavePlayerFile(folder + name, WithCrLfLines(text));
}

bool WriteProgramFolderFile(const std::string& text, const std::string& name) {
  std::string path = GetProgramFolder() + name;
  std::string problem;
  if (WriteFileSafely(path, WithCrLfLines(text), TFileAccess::Shared, &problem)) return true;
  Warn(path, "not saved (" + problem + ")");
  return false;
}

// ---------------------------------------------------------------------------------------
// Helpers

std::string WithCrLfLines(const std::string& text) {
  std::string out;
  // The reserve allows for about one added CR per 32 characters, plus a final line ending.
  out.reserve(text.size() + text.size() / 32 + 2);
  // One pass: enciphered game files are a single line of a few hundred kilobytes.
  const char* at = text.data();
  const char* end = at + text.size();
  while (at < end) {
    const char* line = at;
    while (at < end && *at != '\r' && *at != '\n') ++at;
    out.append(line, size_t(at - line));
    out += "\r\n";
    // CR LF consumes two characters, a lone CR or LF one. "a\rb\n" becomes "a\r\nb\r\n", "a\n"
    // becomes just "a\r\n", and empty text stays empty.
    if (at < end) at += (*at == '\r' && at + 1 < end && at[1] == '\n') ? 2 : 1;
  }
  return out;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  // An empty from would match at every position.
  if (from.empty()) return text;
  std::string out;
  size_t start = 0;
  // The search resumes after each match, so a to that contains from is not replaced again and
  // matches do not overlap: "aaa" with from "aa" and to "b" gives "ba".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  out.append(text, start, std::string::npos);
  return out;
}

void SetCurrentShell(platform::Shell* shell) {
  CurrentShell() = shell;
}

platform::Shell* GetCurrentShell() {
  return CurrentShell();
}

int OpenDocument(const std::string& pathOrAddress) {
  // An empty argument returns 2 without trying any opener.
  if (pathOrAddress.empty()) return 2;
  bool started = CurrentShell() ? CurrentShell()->OpenDocument(pathOrAddress)
                                : platform::StartDocumentOpener(pathOrAddress);
  return started ? 0 : 1;
}

int32_t StrToIntDefault(const std::string& text, int32_t def) {
  int32_t value = def;
  // Integers are trimmed of blanks first; a failed parse gives def.
  return TryTextToInt(TrimBlanks(text), value) ? value : def;
}

double StrToFloatDefault(const std::string& text, double def) {
  // Empty text gives def without any parse.
  if (text.empty()) return def;
  double value = def;
  return TryTextToFloat(text, value) ? value : def;
}

std::string GetClipboardText() {
  return CurrentShell() ? CurrentShell()->ClipboardText() : std::string();
}

std::string FormatThousands(int64_t n) {
  // The magnitude of the smallest 64-bit value still fits unsigned.
  uint64_t magnitude = n < 0 ? 0 - uint64_t(n) : uint64_t(n);
  // The longest 64-bit magnitude has 20 digits, which fits in 24 bytes.
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, magnitude);
  (void)error;
  std::string_view text(digits, size_t(end - digits));
  std::string separator = TranslateText("%thousand_separator%");
  std::string out = n < 0 ? "-" : "";
  for (size_t i = 0; i < text.size(); ++i) {
    // A separator goes before each digit that starts a group of three from the right. With 1234567
    // (seven digits) it comes before i=1 and i=4: "1" S "234" S "567".
    if (i > 0 && (text.size() - i) % 3 == 0) out += separator;
    out += text[i];
  }
  return out;
}

std::string FormatMinSec(int32_t seconds) {
  return FormatMinSec(seconds, TranslateText("%time_separator%"));
}

std::string FormatMinSec(int32_t seconds, std::string_view separator) {
  int32_t minutes = DivSafe(seconds, 60);
  int32_t rest = ModSafe(seconds, 60);
  std::string out = std::to_string(minutes);
  // Minutes 5 become "05"; 123 stay "123".
  if (out.size() < 2) out = "0" + out;
  out += separator;
  // With rest 5 and ":" the result ends ":05". A negative rest gets no leading zero.
  if (rest < 10 && rest >= 0) out += "0";
  out += std::to_string(rest);
  return out;
}
