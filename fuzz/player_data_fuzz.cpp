// The player's files ("users.dat", "highscores.dat", "records.dat") sit in a folder that
// players and other programs can damage or edit. Each loader must take any bytes, read
// from the preference folder as the game reads them: no crash and no hang, no table
// longer than its maximum, whatever loaded must save and load back to the same data, and
// a file that gave nothing while it holds more than the empty frame of its kind must have
// been set aside (so nothing a player has is lost by the next save).
//
// Whatever a player file holds that would tie it to other files ("_outstorage",
// "template") is dropped, at any depth: what loaded and is saved again holds none of it.
//
// The first byte picks the file (its value modulo 3: '0' profiles, '1' high scores, '2'
// level records) and how the rest makes it (the value divided by 3, modulo 8):
// - 1 (a first byte of 3, 4 or 5): a file of many things, of up to some megabytes,
//   slow to read, so only one value of eight makes one: two bytes give a count (little
//   endian, plus one) and the rest is written that many times between the file's own
//   opening and closing tags, each "#" in it replaced by the number of the copy, so that
//   the players and records of a large file differ;
// - any other: the rest is the file.
// The file is read both as the game reads it (cipher text under the file's key) and as
// plain XML (an empty key), so that the fuzzer reaches the loaders with documents it
// builds itself.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Cipher.h"
#include "foundation/GameDeclarations.h"
#include "foundation/PlayerFiles.h"
#include "foundation/SafeFile.h"  // kMaxPlayerFileBytes
#include "foundation/SimpleXML.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "gameplay/Tv2Declarations.h"
#include "shell/HighScores.h"
#include "shell/LevelRecords.h"
#include "shell/UserProfile.h"
#include "tests/support/FakeEngine.h"

namespace fs = std::filesystem;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A loader: its file, a fresh object loaded from the preference folder, how many things
// it holds, what it holds as text (record names left out: they are made anew at every
// load), and the elements of the empty frame of its file.
struct Loader {
  const char* file;
  std::string* key;
  std::string root;
  Ref<IPersistObject> (*load)(IEngine* engine);
  int (*held)(IPersistObject& object);
  std::string (*describe)(IPersistObject& object);
  std::vector<std::string> frame;
  const char* open;  // the opening and closing tags of a file of many things
  const char* close;
};

std::string Saved(IPersistObject& object, const std::string& root) {
  Ref<IHierStorageRoot> storage = CreateXmlStorage(root);
  storage->SaveObject(&object);
  return storage->GetXmlText();
}

// An element text of blanks only (codes 0 to 32) reads as empty, so a high-score value
// that translates to nothing but blanks comes back empty: the two count as the same.
std::string DescribeParams(const Ref<IParamCollection>& params) {
  std::string text;
  for (int i = 0; i < params->Count(); ++i) {
    Ref<IParam> param = params->FindParam(Variant(i));
    std::string value = param->GetValue().ToString();
    bool blank = std::all_of(value.begin(), value.end(),
                             [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    text += param->GetName() + "=" + (blank ? std::string() : value) + ";";
  }
  return text;
}

std::string DescribeHighScores(IPersistObject& object) {
  auto& scores = dynamic_cast<THighScores&>(object);
  std::string text;
  Ref<IRecordTableCollection> tables = scores.GetTables();
  for (int t = 0; t < tables->Count(); ++t) {
    auto* table = dynamic_cast<TRecordTable*>(tables->GetItem(Variant(t)).get());
    Ref<IRecordCollection> records = table->GetRecords();
    Check(records->Count() <= std::max(table->MaxRecords(), 0));
    text += "[" + table->GetName() + "]";
    for (int i = 0; i < records->Count(); ++i)
      text += "{" + DescribeParams(records->GetItem(Variant(i))->GetParams()) + "}";
  }
  return text;
}

std::string DescribeWhole(IPersistObject& object) {
  return Saved(object, object.GetElementName());
}

int HeldHighScores(IPersistObject& object) {
  Ref<IRecordTableCollection> tables = dynamic_cast<THighScores&>(object).GetTables();
  int count = 0;
  for (int t = 0; t < tables->Count(); ++t)
    count += tables->GetItem(Variant(t))->GetRecords()->Count();
  return count;
}

int HeldLevelRecords(IPersistObject& object) {
  Ref<ILevelRecordTableCollection> tables = dynamic_cast<TLevelRecords&>(object).GetTables();
  int count = 0;
  for (int t = 0; t < tables->Count(); ++t)
    count +=
        dynamic_cast<TLevelRecordTable*>(tables->GetItem(Variant(t)).get())->GetRecords()->Count();
  return count;
}

// The game's keys, copied and lent in their place so that each run can try another.
TFileKeys& FuzzKeys() {
  static TFileKeys keys;
  return keys;
}

const Loader kLoaders[] = {
    {"users.dat",
     &FuzzKeys().userProfiles,
     "userprofiles",
     [](IEngine* engine) {
       Ref<TUserProfileCollection> profiles = TAbstractObject::Create<TUserProfileCollection>();
       profiles->LoadFromFile(engine);
       return Ref<IPersistObject>(profiles.get());
     },
     [](IPersistObject& object) { return dynamic_cast<TUserProfileCollection&>(object).Count(); },
     DescribeWhole,
     {"userprofiles"},
     "<userprofiles current_user_profile_name=\"P1\">",
     "</userprofiles>"},
    {"highscores.dat",
     &FuzzKeys().highScores,
     "highscores",
     [](IEngine* engine) {
       Ref<THighScores> scores = TAbstractObject::Create<THighScores>(HighScoreTableParams);
       scores->LoadFromFile(engine, false);
       return Ref<IPersistObject>(scores.get());
     },
     HeldHighScores,
     DescribeHighScores,
     {"highscores", "recordtables", "recordtable", "records"},
     "<highscores><recordtables><recordtable name=\"0\"><records>",
     "</records></recordtable></recordtables></highscores>"},
    {"records.dat",
     &FuzzKeys().levelRecords,
     "highscores",
     [](IEngine* engine) {
       Ref<TLevelRecords> records = TAbstractObject::Create<TLevelRecords>(LevelRecordTableParams);
       records->LoadFromFile(engine);
       return Ref<IPersistObject>(records.get());
     },
     HeldLevelRecords,
     DescribeWhole,
     {"highscores", "levelrecordtables", "levelrecordtable", "levelrecords"},
     "<highscores><levelrecordtables><levelrecordtable name=\"0\"><levelrecords>",
     "</levelrecords></levelrecordtable></levelrecordtables></highscores>"},
};

// Whether a warning said that reserved attributes were dropped since the last call.
bool& Dropped() {
  static bool dropped = false;
  return dropped;
}

// An engine whose preference folder is this process's own, emptied before every input
// and removed at the end.
struct TFuzzFolder {
  TFuzzFolder() : engine(new FakeEngine()) {
    std::string folder = (fs::temp_directory_path() / "player_data_fuzz-XXXXXX").string();
    Check(mkdtemp(folder.data()) != nullptr);
    engine->preferenceFolder = folder + "/";
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    fs::remove_all(engine->preferenceFolder, ignored);
  }
  Ref<FakeEngine> engine;
};

FakeEngine& Engine() {
  static TFuzzFolder folder;
  return *folder.engine;
}

void EmptyFolder() {
  for (const auto& entry : fs::directory_iterator(Engine().preferenceFolder))
    fs::remove_all(entry.path());
  ForgetRefusedPlayerFiles();
}

// Whether the document holds an element outside the empty frame of its kind, at any depth.
bool HoldsMoreThanItsFrame(IXmlNode* node, const std::vector<std::string>& frame) {
  Ref<IXmlNodeList> children = node->GetChildNodes();
  for (int i = 0; children && i < children->Count(); ++i) {
    Ref<IXmlNode> child = children->Item(i);
    if (child->GetNodeType() != NODE_ELEMENT) continue;
    if (std::find(frame.begin(), frame.end(), child->GetNodeName()) == frame.end()) return true;
    if (HoldsMoreThanItsFrame(child.get(), frame)) return true;
  }
  return false;
}

// Loads the file's bytes under Key from the preference folder; then what loaded is saved,
// loaded again and compared, unless the file was moved aside.
void LoadSaveReload(const Loader& loader, std::string_view bytes, const std::string& key) {
  EmptyFolder();
  std::string path = Engine().preferenceFolder + loader.file;
  {
    std::ofstream out(path, std::ios::binary);  // as another program would leave it
    out.write(bytes.data(), std::streamsize(bytes.size()));
    Check(bool(out));
  }
  std::string savedKey = *loader.key;
  *loader.key = key;
  ResetWarnings();
  Ref<IPersistObject> loaded = loader.load(&Engine());
  *loader.key = savedKey;
  if (!fs::exists(path)) {
    Check(fs::exists(path + ".damaged"));  // set aside: kept whole
    return;
  }

  if (loader.held(*loaded) == 0) {
    // An empty load of a file that holds something must have set it aside.
    std::string problem;
    Ref<IHierStorageRoot> storage = ParsePlayerDocument(bytes, key, "fuzz", problem);
    if (auto* xml = storage ? InterfaceCast<TXMLStorage>(storage.get()) : nullptr)
      Check(!HoldsMoreThanItsFrame(xml->Document().get(), loader.frame));
  }

  std::string held = loader.describe(*loaded);
  std::string saved = Saved(*loaded, loader.root);
  ResetWarnings();
  Dropped() = false;
  std::string problem;
  Ref<IHierStorageRoot> again = ParsePlayerDocument(saved, "", "fuzz", problem);
  Check(again != nullptr);
  Check(!Dropped());
  Ref<IPersistObject> reloaded = loader.load(nullptr);
  again->LoadObject(reloaded.get());
  Check(loader.describe(*reloaded) == held);
}

// The file of many things the input describes (mode 1).
std::string ManyThings(const Loader& loader, std::string_view rest) {
  if (rest.size() < 2) return {};
  size_t count = size_t(uint8_t(rest[0])) + (size_t(uint8_t(rest[1])) << 8) + 1;
  std::string_view thing = rest.substr(2);
  std::string file = loader.open;
  // Enciphered, a little over the most a player file may hold.
  const size_t most = kMaxPlayerFileBytes / 2 + 4096;
  for (size_t n = 1; n <= count && file.size() < most; ++n) {
    std::string number = std::to_string(n);
    for (char c : thing) {
      if (c == '#')
        file += number;
      else
        file += c;
    }
    if (thing.empty()) break;
  }
  return file + loader.close;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool declared = [] {
    Tv2DeclarationsInit();
    FuzzKeys() = FileKeys();
    LendFileKeys(&FuzzKeys());
    SetWarningHook([](const std::string& line) {
      if (line.find("dropped: a player's file") != std::string::npos) Dropped() = true;
    });
    return true;
  }();
  (void)declared;
  if (size == 0) return 0;
  const Loader& loader = kLoaders[data[0] % 3];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] / 3 % 8 != 1) {
    LoadSaveReload(loader, rest, *loader.key);
    LoadSaveReload(loader, rest, "");
    return 0;
  }
  std::string file = ManyThings(loader, rest);
  LoadSaveReload(loader, TCipher_Xtea(*loader.key).CodeString(file, kCipherEncipher, kFormatHex),
                 *loader.key);
  LoadSaveReload(loader, file, "");
  return 0;
}
