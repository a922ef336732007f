/*
 * Keeps the player's global options as one XML document, loaded on the first Get or Set and then
 * held for good. Depending on GlobalOptionsInFile, StoredText and Store go either to a file in the
 * preference folder or to a registry value. Load parses the stored text through ParseStored and
 * falls back to an empty "options" document when nothing is stored or the store is damaged. Each
 * Set changes one child and saves the whole document at once, enciphered when an options key is
 * lent. The preference folder comes from the provider given to SetPreferenceFolderProvider.
 */
#include "foundation/GlobalOptions.h"

#include "foundation/Cipher.h"
#include "foundation/FileKeys.h"
#include "foundation/GameDeclarations.h"
#include "foundation/PlayerFiles.h"
#include "foundation/RegistryRoutines.h"
#include "foundation/SafeFile.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"

namespace {

TPreferenceFolderProvider& Provider() {
  static TPreferenceFolderProvider provider;
  return provider;
}

std::string OptionsFilePath() {
  std::string folder = PreferenceFolder();
  if (folder.empty()) return {};
  // Adds a slash only when missing, so "prefs" and "prefs/" both give "prefs/" followed by the
  // file name.
  if (folder.back() != '/') folder += '/';
  return folder + GlobalOptionsFileName;
}

// The document the stored text holds; none, with Problem saying why, when it holds none.
// It is the player's: nothing in it reaches other files.
Ref<IHierStorageRoot> ParseStored(const std::string& text, std::string& problem) {
  // The name passed with the document: the full path in file mode, the registry value's name
  // otherwise.
  std::string file = GlobalOptionsInFile ? OptionsFilePath() : GlobalOptionsFileName;
  try {
    return ParsePlayerDocument(text, FileKeys().globalOptions, file, problem);
  } catch (const std::exception& error) {
    problem = error.what();
    // An exception with an empty message still leaves Problem set, so Load still treats the text
    // as damaged.
    if (problem.empty()) problem = "not an options document";
  }
  return nullptr;
}

}  // namespace

void SetPreferenceFolderProvider(TPreferenceFolderProvider provider) {
  Provider() = std::move(provider);
}

std::string PreferenceFolder() {
  // With no provider the folder is empty, and so is OptionsFilePath.
  return Provider() ? Provider()() : std::string();
}

// ---------------------------------------------------------------------------------------

std::string TGlobalOptions::StoredText(std::string& problem) {
  if (GlobalOptionsInFile) {
    std::string path = OptionsFilePath();
    // Without a preference folder nothing is read and no problem is set, so Load starts from
    // defaults without a warning.
    if (path.empty()) return {};
    TPlayerFile file = ReadPlayerFile(path);
    if (file.state == TPlayerFileState::Damaged) problem = file.problem;
    // A save never leaves an empty file behind, so one is damaged.
    if (file.state == TPlayerFileState::Read && file.bytes.empty()) problem = "empty";
    return std::move(file.bytes);
  }
  std::string text;
  bool found =
      ReadRegistryString(TRegistryRoot::CurrentUser, RegistryKeyPath, GlobalOptionsFileName, text);
  // The machine-wide value is read only when the current user's value is missing or empty.
  if (!found || text.empty())
    ReadRegistryString(TRegistryRoot::LocalMachine, RegistryKeyPath, GlobalOptionsFileName, text);
  return text;
}

bool TGlobalOptions::Store(const std::string& text) {
  if (GlobalOptionsInFile) {
    std::string path = OptionsFilePath();
    // Without a preference folder (refused, and said so) nothing is saved, nor over a
    // damaged file that could not be moved aside.
    return !path.empty() && !IsPlayerFileSaveRefused(path) && SavePlayerFile(path, text);
  }
  bool user =
      WriteRegistryString(TRegistryRoot::CurrentUser, RegistryKeyPath, GlobalOptionsFileName, text);
  bool machine = WriteRegistryString(TRegistryRoot::LocalMachine, RegistryKeyPath,
                                     GlobalOptionsFileName, text);
  // True when either of the two writes succeeded.
  return user || machine;
}

void TGlobalOptions::Load() {
  if (document_) return;
  std::string problem;
  std::string text = StoredText(problem);
  // Empty text, like a failed read, leaves the document unset here.
  if (problem.empty() && !text.empty()) document_ = ParseStored(text, problem);
  // A damaged store reads as empty; the next change replaces it, so a damaged file is
  // moved aside first.
  if (!problem.empty()) {
    if (GlobalOptionsInFile)
      SetAsideDamagedFile(OptionsFilePath(), problem, "the options start from their defaults");
    else
      Warn(GlobalOptionsFileName,
           "damaged (" + problem + "); the options start from their defaults");
  }
  // From here on document_ is always set, so every later Load returns at once.
  if (!document_) document_ = CreateXmlStorage("options");
}

bool TGlobalOptions::Save() {
  if (!document_) return false;
  try {
    std::string text = document_->GetXmlText();
    // With no options key lent the XML is stored as plain text; otherwise it is enciphered and
    // stored in hex.
    if (!FileKeys().globalOptions.empty())
      text = TCipher_Xtea(FileKeys().globalOptions).CodeString(text, kCipherEncipher, kFormatHex);
    return Store(text);
  } catch (const std::exception& error) {
    Warn(GlobalOptionsFileName, std::string("not saved (") + error.what() + ")");
    return false;
  }
}

bool TGlobalOptions::Get(const std::string& name, std::string& value) {
  value.clear();
  Load();
  if (!document_) return false;
  // A missing option leaves Value empty and still returns true, so absent and empty options read
  // the same.
  if (Ref<IHierStorage> option = document_->GetChild(name, 0)) value = option->GetText().ToString();
  return true;
}

bool TGlobalOptions::Set(const std::string& name, const std::string& value) {
  Load();
  if (!document_) return false;
  document_->SetChildText(name, Variant(value));
  // The result is whether the save succeeded; the change stays in memory either way.
  return Save();
}

TGlobalOptions& GlobalOptions() {
  static TGlobalOptions options;
  return options;
}

bool GetGlobalOption(const std::string& name, std::string& value) {
  return GlobalOptions().Get(name, value);
}

bool SetGlobalOption(const std::string& name, const std::string& value) {
  return GlobalOptions().Set(name, value);
}
