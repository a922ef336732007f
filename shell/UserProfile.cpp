#include "shell/UserProfile.h"

#include <algorithm>

#include "foundation/GameDeclarations.h"
#include "foundation/PlayerFiles.h"
#include "foundation/Routines.h"
#include "foundation/XMLStorage.h"

void TUserProfile::Init() {
  TPersistObject::Init();
  elementName_ = "userprofile";
  params_ = Ref<IParamCollection>(TAbstractObject::Create<TParamCollection>().get());
  dataStorage_.clear();
}

void TUserProfile::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistObject::LoadFromXml(node);
  if (!node) return;
  LoadObjectFromChild(params_, node, "params");
  // The progress stands alone from the moment it is read: a run that never plays it
  // saves it back too.
  if (node->GetChildCount("datastorage") > 0)
    dataStorage_ =
        StandalonePlayerText(node->GetChildText("datastorage").ToString(), UserProfilesFileName,
                             "player \"" + GetName() + "\": progress: ");
}

void TUserProfile::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistObject::SaveToXml(node);
  SaveObjectToChild(params_, node, "params");
  if (!dataStorage_.empty()) node->AddChild("datastorage")->SetText(Variant(dataStorage_));
}

// ---------------------------------------------------------------------------------------

void TUserProfileCollection::Init() {
  TPersistItemCollection::Init();
  elementName_ = "userprofiles";
  itemElementName_ = "userprofile";
  current_ = nullptr;
}

void TUserProfileCollection::Delete(const Variant& address) {
  TPersistItemCollection::Delete(address);
  RefreshCurrent();
}

void TUserProfileCollection::Clear() {
  TPersistItemCollection::Clear();
  RefreshCurrent();
}

void TUserProfileCollection::RefreshCurrent() {
  if (current_) current_ = GetItem(Variant(current_->GetName()));
}

void TUserProfileCollection::SetCurrent(const std::string& name) {
  current_ = name.empty() ? nullptr : GetItem(Variant(name));
}

Ref<IUserProfile> TUserProfileCollection::GetOrCreate(const std::string& name) {
  if (Ref<IUserProfile> profile = GetItem(Variant(name))) return profile;
  Ref<TUserProfile> profile = TAbstractObject::Create<TUserProfile>();
  profile->SetName(name);
  items_->Add(profile, name);
  return Ref<IUserProfile>(profile.get());
}

void TUserProfileCollection::LoadItem(const Ref<IHierStorage>& child) {
  std::string name = ReadXmlStr(child, "name");
  Ref<IUserProfile> profile = GetOrCreate(name);
  if (std::find(loaded_.begin(), loaded_.end(), profile.get()) != loaded_.end()) {
    duplicates_.push_back(name);
    return;
  }
  loaded_.push_back(profile.get());
  LoadObject(profile, child);
}

// "current_user_profile_name" names one of the profiles, so it is read after them and is
// no row of a property table.
const TPropertyTable& TUserProfileCollection::Properties() {
  static const TPropertyTable table(TPersistItemCollection::Properties(), {},
                                    ReadByHand{"current_user_profile_name"});
  return table;
}

void TUserProfileCollection::LoadFromXml(const Ref<IHierStorage>& node) {
  loaded_.clear();
  duplicates_.clear();
  TPersistItemCollection::LoadFromXml(node);
  loaded_.clear();
  SetCurrent(ReadXmlStr(node, "current_user_profile_name"));
}

void TUserProfileCollection::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistItemCollection::SaveToXml(node);
  if (current_) WriteXmlStr(node, "current_user_profile_name", current_->GetName(), true);
}

namespace {

// What users.dat holds where the collection reads it.
constexpr TPlayerFileElement kUsersShape[] = {
    {"userprofiles", -1, 0, "current_user_profile_name name type"},
    {"userprofile", 0, kReadsEach | kPlayerItem, "name type"},
    {"params", 1, 0, "name type"},
    {"param", 2, kReadsEach | kNamedOnce, "name value"},
    {"datastorage", 1, kReadsText, ""},
};

// Names listed in one warning at most; a file of thousands of copies of a name (or of
// many names) gives a line of its own size otherwise.
constexpr size_t kMostNamesSaid = 5;

// "player "Ann" is named more than once ...", each name once, the first few of them.
std::string DuplicatesSaid(const std::vector<std::string>& duplicates) {
  std::vector<std::string> names;
  for (const std::string& name : duplicates)
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& said) { return SameText(said, name); }))
      names.push_back(name);
  std::string said;
  for (size_t i = 0; i < std::min(names.size(), kMostNamesSaid); ++i)
    said += (said.empty() ? "\"" : ", \"") + names[i] + "\"";
  if (names.size() > kMostNamesSaid)
    said += " and " + std::to_string(names.size() - kMostNamesSaid) + " more";
  return (names.size() == 1 ? "player " + said + " is" : "players " + said + " are") +
         " named more than once: only the first of each name is kept";
}

}  // namespace

void TUserProfileCollection::LoadFromFile(IEngine* engine) {
  if (!engine) return;
  // No fallback: the program folder holds no players.
  std::string path = PlayerFilePath(engine->GetPreferenceFolder(), UserProfilesFileName);
  const char* instead = "the game starts with no players";
  TPlayerFileLoad load = LoadPlayerFileObject(
      path, LoadPlayerDocument(path, FileKeys().userProfiles, instead), kUsersShape, *this,
      [this] { return Count(); }, instead);
  if (!load.loaded) return;
  // The next save leaves out what was not taken: the file as it is stays beside it.
  std::string dropped = load.unread;
  if (!duplicates_.empty()) {
    if (!dropped.empty()) dropped += "; ";
    dropped += DuplicatesSaid(duplicates_);
  } else if (!dropped.empty()) {
    dropped += ", so the next save leaves it out";
  }
  if (!dropped.empty()) KeepCopyOfPlayerFile(path, dropped);
}

void TUserProfileCollection::SaveToFile(IEngine* engine) {
  if (Ref<IHierStorageRoot> storage = CreateXmlStorage("userprofiles")) {
    storage->SaveObject(this);
    SavePlayerDocument(engine, storage, UserProfilesFileName, FileKeys().userProfiles);
  }
}
