/*
 * Runs tests against the sample game's folder. A global environment copies the game's engine key
 * once, before any test runs. Each fixture registers the classes it needs, moves the working
 * directory and program folder into the sample game and loads its language file; the destructor
 * undoes these steps. GameScreenNode deciphers the game's ini with that key and finds the screen
 * named GS_Game, and LoadPlayScreen builds a managers owner from that screen and attaches it to
 * the started game.
 */
#include "tests/e2e/SampleGameFixture.h"

#include <fstream>
#include <sstream>

#include "foundation/Cipher.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/GameDeclarations.h"
#include "foundation/MultiLanguages.h"
#include "foundation/ResourceReader.h"
#include "foundation/XMLStorage.h"
#include "foundation/XmlAttributes.h"
#include "functions/FunctionRegistration.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2Participants.h"
#include "gameplay/Tv2SceneDefs.h"
#include "minigames/MiniGamesRegistration.h"

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's engine key, taken before any test: the engine harness installs a key of its
// own, which other tests leave behind.
std::string& GameKey() {
  static std::string key;
  return key;
}

class GameKeyEnvironment : public ::testing::Environment {
 public:
  // Declarations are set up first, and then the engine key is copied from FileKeys.
  void SetUp() override {
    Tv2DeclarationsInit();
    GameKey() = FileKeys().engine;
  }
};

::testing::Environment* const kGameKeyEnvironment =
    ::testing::AddGlobalTestEnvironment(new GameKeyEnvironment);

}  // namespace

const std::string& SampleGameKey() {
  return GameKey();
}

SampleGameFixture::SampleGameFixture() {
  Tv2DeclarationsInit();
  RegisterGameplayTestClasses();
  // The scenes' approaches hold mini-games, whose curves follow functions (a map's trails).
  RegisterMiniGamesClasses();
  RegisterFunctionsClasses();
  // Saved so the destructor can return to the directory the test started in.
  before_ = std::filesystem::current_path();
  std::filesystem::current_path(SAMPLE_GAME_DIR);
  SetProgramFolder(std::string(SAMPLE_GAME_DIR) + "/");
  // Drops resources cached under another program folder, so this game's files are read afresh.
  ClearResourceCache();
  // Hidden objects are wanted by their captions, which the language file names.
  MultiLanguages()->LoadFile(std::string(SAMPLE_GAME_DIR) + "/lang/default.lng");
}

SampleGameFixture::~SampleGameFixture() {
  // The owner exists only after LoadPlayScreen has succeeded.
  if (owner) owner->ReleaseOwner();
  MultiLanguages()->ClearStrings();
  std::filesystem::current_path(before_);
  SetProgramFolder("");
  ClearResourceCache();
}

Ref<IHierStorage> SampleGameFixture::GameScreenNode() {
  std::string hex = ReadFile(std::string(SAMPLE_GAME_DIR) + "/data/ini/Tavelor2.ini");
  // The ini holds hex text enciphered with XTEA under the key that the environment captured.
  std::string text = TCipher_Xtea(GameKey()).CodeString(hex, kCipherDecipher, kFormatHex);
  // Kept in gameFile_ so the tree outlives this call, while the returned child node is in use.
  gameFile_ = LoadXmlStorageFromText(text);
  // A missing file or a parse failure leaves gameFile_ empty, and the result is null.
  Ref<IHierStorage> screens = gameFile_ ? gameFile_->GetChild("gamescreens", 0) : nullptr;
  if (!screens) return nullptr;
  for (int i = 0; i < screens->GetChildCount("gamescreen"); ++i) {
    Ref<IHierStorage> screen = screens->GetChild("gamescreen", i);
    if (ReadXmlStr(screen, "name") == "GS_Game") return screen;
  }
  return nullptr;
}

bool SampleGameFixture::LoadPlayScreen() {
  Start(GameXml(""));
  Ref<IHierStorage> node = GameScreenNode();
  // On failure no owner is made, so the destructor has nothing to release.
  if (!node) return false;
  owner = TAbstractObject::Create<FakeGameManagersOwner>();
  // The owner is loaded from the node, then attached to the game, and only then opens its window.
  owner->LoadFromStorage(node);
  owner->AttachOwner(game.get());
  owner->LoadWindow();
  return true;
}
