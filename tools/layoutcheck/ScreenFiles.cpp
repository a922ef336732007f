/*
 * Maps each game screen's name to the file its layout is stored in. The game file's hexadecimal
 * text is deciphered and parsed, and each gamescreen under gamescreens is read. A screen's window
 * "_outstorage" value is used when it names a file; otherwise the screen's file is the game file
 * itself.
 */
#include "tools/layoutcheck/ScreenFiles.h"

#include "foundation/Cipher.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/ResourceReader.h"
#include "foundation/XMLStorage.h"
#include "foundation/XmlAttributes.h"

namespace {

// "file={data\screens\diary.xml}" names the file; anything else names none.
std::string OutStorageFile(const std::string& value) {
  const size_t start = value.find("file={");
  if (start == std::string::npos) return {};
  const size_t end = value.find('}', start);
  if (end == std::string::npos) return {};
  // The 6 skips "file=", so "file={data\screens\diary.xml}" gives "data\screens\diary.xml";
  // without a closing brace the result is empty.
  return value.substr(start + 6, end - start - 6);
}

}  // namespace

std::map<std::string, std::string> ReadScreenFiles() {
  std::map<std::string, std::string> files;
  const std::string hex = LoadResourceToString(GameFileName);
  Ref<IHierStorageRoot> game;
  try {
    game = LoadXmlStorageFromText(
        TCipher_Xtea(FileKeys().engine).CodeString(hex, kCipherDecipher, kFormatHex));
  } catch (const std::exception&) {
    return files;  // the engine refused it already, and said why
  }
  Ref<IHierStorage> screens = game ? game->GetChild("gamescreens", 0) : nullptr;
  if (!screens) return files;
  for (int i = 0; i < screens->GetChildCount("gamescreen"); ++i) {
    Ref<IHierStorage> screen = screens->GetChild("gamescreen", i);
    Ref<IHierStorage> window = screen->GetChild("window", 0);
    std::string file = window ? OutStorageFile(ReadXmlStr(window, "_outstorage")) : "";
    // If two screens share a name, the later one's file replaces the earlier one's.
    files[ReadXmlStr(screen, "name")] = file.empty() ? GameFileName : file;
  }
  return files;
}
