/*
 * Implements the player's progress records, their XML load and save, and the ";"-terminated name
 * lists kept in the progress. Each record kind sets its element name in Init. Stages and cases
 * also create their child list in Init, and load or save that list as a named child element after
 * the base attributes. AttachProfile parses the text stored in the profile. When the text cannot
 * be read, or is read only in part, it keeps the whole text under a "damaged_progress" parameter
 * before anything can be saved over it. StoreToProfile serialises the data back into the profile
 * and then saves the player progress. CurrentItem resolves the current case or stage from a name
 * kept in the owner's parameters.
 */
#include "gameplay/Tv2UserGameData.h"

#include "foundation/Exceptions.h"
#include "foundation/GameDeclarations.h"
#include "foundation/PlayerFiles.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "gameplay/Tv2StoryParams.h"
#include "shell/PlayerProgress.h"

namespace {

// The collection of a record's child list, loaded from the first child of that name.
template <class I, class T>
Ref<I> NewList() {
  // Creates a T and takes it as interface I. Stages and cases call this in Init, so the list
  // exists before LoadFromXml loads into it.
  return Ref<I>(TAbstractObject::Create<T>().get());
}

void LoadList(const Ref<IInterface>& list, const Ref<IHierStorage>& node, const char* element) {
  LoadObjectFromChild(list, node, element);
}

// The named item of a keyed list, else the first (whose name is then kept under Param);
// nothing when the list is empty.
template <class I, class L>
Ref<I> CurrentItem(IPersistParamsObject& owner, const Ref<L>& list, const std::string& param) {
  // Example: "currentcase" holds "c2" but the list has only "c1" and "c3". The name lookup fails,
  // so the first item, "c1", is returned and "c1" is written back into the parameter. Later calls
  // then find it by name.
  if (!list) return nullptr;
  Variant name = owner.GetParamValue(param);
  if (!name.IsClear())
    if (Ref<I> item = list->GetItem(Variant(name.ToString()))) return item;
  // Lookup by the integer 0 gives the first item, the same way ResetScenes walks items by index.
  Ref<I> first = list->GetItem(Variant(0));
  if (first) owner.SetParamValue(param, Variant(first->GetName()));
  return first;
}

// Where the warnings say a progress that cannot be read went.
std::string KeptProgressSaid(const std::string& parameter) {
  return "its text is kept in the profile as the parameter \"" + parameter + "\"";
}

// Appends Name and ";" unless it occurs in the list already.
void AddName(std::string& list, const std::string& name) {
  // Duplicates are judged by NameListContains, which searches the raw text. An empty name never
  // counts as present and would append a bare ";", so AddFindedVoodoo and AddToTempList test for
  // an empty name first.
  if (!NameListContains(list, name)) list += name + ";";
}

}  // namespace

Ref<IHierStorageRoot> ParseProgressText(const std::string& player, std::string_view text,
                                        std::string& problem) {
  return ParsePlayerText(text, UserProfilesFileName, problem,
                         "player \"" + player + "\": progress: ");
}

std::string KeepUnreadProgress(IUserProfile& profile, const std::string& text) {
  Ref<IParamCollection> params = profile.GetParams();
  // Tries "damaged_progress", then "damaged_progress-2", "-3", and so on. It stops at the first
  // slot that is free or that already holds this same text. Example: the first slot holds other
  // text and "-2" is unused, so the text is written to "-2" and "damaged_progress-2" is returned.
  for (int number = 1;; ++number) {
    std::string name = "damaged_progress";
    if (number > 1) name += "-" + std::to_string(number);
    Ref<IParam> held = params ? params->FindParam(Variant(name)) : nullptr;
    // A slot that holds other text is skipped, so earlier damaged progress is never overwritten.
    if (held && held->GetValue().ToString() != text) continue;
    // A slot that already holds the same text is returned without writing, so the same text is
    // kept only once. With no parameter collection, nothing is stored, but the first name is still
    // returned.
    if (!held && params) params->SetValue(name, Variant(text));
    return name;
  }
}

bool NameListContains(const std::string& list, const std::string& name) {
  // This is a plain substring search over the whole list, ";" separators included.
  return !name.empty() && list.find(name) != std::string::npos;
}

// Copies each ";"-terminated entry that does not equal Name, ignoring case, together with its ";".
// Example: "a;B;c;" with Name "b" gives "a;c;". Text after the last ";" is copied unchanged.
std::string RemoveNameListEntries(const std::string& list, const std::string& name) {
  std::string result;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) {  // an unfinished last entry is no entry: kept as it is
      result.append(list, start, std::string::npos);
      break;
    }
    if (!SameText(std::string_view(list).substr(start, end - start), name))
      result.append(list, start, end - start + 1);
    start = end + 1;
  }
  return result;
}

// ---------------------------------------------------------------------------------------
// Records

const TPropertyTable& TAbstractUGDObject::Properties() {
  using U = TAbstractUGDObject;
  // The table is built once, on top of the base table, and shared by every instance of the class.
  static const TPropertyTable table(TPersistParamsObject::Properties(),
                                    {Attr("completed", &U::completed_).Bool()});
  return table;
}

void TUGDScene::Init() {
  TAbstractUGDObject::Init();
  elementName_ = "scene";
}

const TPropertyTable& TUGDScene::Properties() {
  using S = TUGDScene;
  static const TPropertyTable table(TAbstractUGDObject::Properties(),
                                    {Attr("generated", &S::generated_).Bool()});
  return table;
}

void TUGDTask::Init() {
  TAbstractUGDObject::Init();
  elementName_ = "task";
}

// A task type that is no number reads as 4.
const TPropertyTable& TUGDTask::Properties() {
  using T = TUGDTask;
  static const TPropertyTable table(TAbstractUGDObject::Properties(),
                                    {Attr("tasktype", &T::taskType_).Int(4)});
  return table;
}

void TUGDStage::Init() {
  TAbstractUGDObject::Init();
  elementName_ = "stage";
  // The task list is created here so that LoadFromXml and SaveToXml always have a list to work on,
  // even for a stage that was never loaded.
  tasks_ = NewList<IUGDTaskCollection, TUGDTaskCollection>();
}

void TUGDStage::LoadFromXml(const Ref<IHierStorage>& node) {
  TAbstractUGDObject::LoadFromXml(node);
  // The base attributes and parameters load first. Then the tasks load from the first "tasks"
  // child, which matches the order SaveToXml writes.
  LoadList(Ref<IInterface>(tasks_.get()), node, "tasks");
}

void TUGDStage::SaveToXml(const Ref<IHierStorage>& node) {
  TAbstractUGDObject::SaveToXml(node);
  SaveChildList(node, Ref<IInterface>(tasks_.get()), "tasks");
}

void TUGDCase::Init() {
  TAbstractUGDObject::Init();
  elementName_ = "case";
  stages_ = NewList<IUGDStageCollection, TUGDStageCollection>();
}

Ref<IUGDStage> TUGDCase::CurrentStage() {
  // The current stage's name is kept in the case's own parameter "currentstage", apart from the
  // player-level "currentcase".
  return CurrentItem<IUGDStage>(*this, stages_, "currentstage");
}

void TUGDCase::LoadFromXml(const Ref<IHierStorage>& node) {
  TAbstractUGDObject::LoadFromXml(node);
  LoadList(Ref<IInterface>(stages_.get()), node, "stages");
}

void TUGDCase::SaveToXml(const Ref<IHierStorage>& node) {
  TAbstractUGDObject::SaveToXml(node);
  SaveChildList(node, Ref<IInterface>(stages_.get()), "stages");
}

// ---------------------------------------------------------------------------------------
// Lists

void TUGDTaskCollection::Init() {
  TNamedRecordCollection::Init();
  // These are the element names for the list and for each item, matching the "<tasks><task
  // .../></tasks>" form of the progress document.
  NameElements("tasks", "task");
}

void TUGDStageCollection::Init() {
  TNamedRecordCollection::Init();
  NameElements("stages", "stage");
}

void TUGDCaseCollection::Init() {
  TNamedRecordCollection::Init();
  NameElements("cases", "case");
}

void TUGDSceneCollection::Init() {
  TNamedRecordCollection::Init();
  NameElements("scenes", "scene");
}

// ---------------------------------------------------------------------------------------
// TUserGameData

void TUserGameData::Init() {
  TPersistParamsObject::Init();
  elementName_ = "usergamedata";
  // Both lists are created before anything can load into them. ReleaseLinks calls CreateLists
  // again.
  CreateLists();
}

void TUserGameData::CreateLists() {
  scenes_ = NewList<IUGDSceneCollection, TUGDSceneCollection>();
  cases_ = NewList<IUGDCaseCollection, TUGDCaseCollection>();
}

// Four outcomes are possible. A null profile only clears the link. Empty text means a new story
// and leaves the data as it is. Text that cannot be parsed is kept aside, cleared from the
// profile, and warned about. A partial read keeps the loaded part and also keeps the whole text
// aside.
void TUserGameData::AttachProfile(const Ref<IUserProfile>& profile) {
  profile_ = profile;
  if (!profile) return;
  profileName_ = profile->GetName();
  std::string text = profile->GetDataStorage();
  if (text.empty()) return;
  std::string problem;
  Ref<IHierStorageRoot> storage = ParseProgressText(profileName_, text, problem);
  const std::string player = "player \"" + profileName_ + "\": ";
  if (!storage) {
    // Nothing of it can be played: it moves out of the way of the new story.
    const std::string kept = KeepUnreadProgress(*profile, text);
    profile->SetDataStorage({});
    Warn(UserProfilesFileName, player + "progress not read (" + problem + "); " +
                                   KeptProgressSaid(kept) + "; the story starts anew");
    return;
  }
  // A true result from LoadDataGuarded means the whole document was read, and nothing more is
  // needed.
  if (LoadDataGuarded(UserProfilesFileName, [&] { storage->LoadObject(this); })) return;
  // What was read is played and saved over the text; the whole text stays beside it.
  const std::string kept = KeepUnreadProgress(*profile, text);
  Warn(UserProfilesFileName, player + "progress read only in part; " + KeptProgressSaid(kept));
}

void TUserGameData::ReleaseLinks() {
  profile_ = nullptr;
  // Fresh empty lists in place of the old ones, so a late call finds something to use.
  params_ = Ref<IParamCollection>(TAbstractObject::Create<TParamCollection>().get());
  CreateLists();
}

void TUserGameData::StoreToProfile(IGameScreenOwner* game) {
  // No profile, no game, or no profile collection ends the call with nothing written. The
  // collection is only checked for presence here.
  if (!profile_ || !game) return;
  Ref<IUserProfileCollection> profiles = game->GetUserProfiles();
  if (!profiles) return;
  Ref<IHierStorageRoot> storage = CreateXmlStorage("usergamedata");
  if (!storage) return;
  // The progress is serialised to XML text and placed in the profile before SavePlayerProgress
  // runs, so that call sees the new text.
  storage->SaveObject(this);
  profile_->SetDataStorage(storage->GetXmlText());
  SavePlayerProgress(game);
}

void TUserGameData::LoadCases(const Ref<IHierStorage>& node) {
  // The old cases are cleared first, so a null node or a failed cast leaves no cases rather than
  // stale ones.
  cases_->Clear();
  if (!node) return;
  // The node itself is the list: its "case" children load into the cases.
  auto* list = InterfaceCast<TUGDCaseCollection>(cases_.get());
  if (!list) return;
  // An exception keeps the cases read before it and reports the rest as not read. The parameter
  // check still runs over the whole node.
  try {
    list->LoadFromXml(node);
  } catch (const Exception& e) {
    WarnDataFile("the rest of the cases not read (" + e.Message() + ")");
  }
  CheckStoryParams(node);
}

void TUserGameData::AddToJournal(const std::string& name) {
  AddName(journal_, name);
}

void TUserGameData::AddMatchedClient(const std::string& name) {
  AddName(matchedClients_, name);
}

void TUserGameData::AddFindedVoodoo(const std::string& name) {
  if (!name.empty()) AddName(findedVoodoo_, name);
}

void TUserGameData::AddOpenGift(const std::string& name) {
  AddName(openGifts_, name);
}

void TUserGameData::RemoveOpenGift(const std::string& name) {
  openGifts_ = RemoveNameListEntries(openGifts_, name);
}

void TUserGameData::ChooseGift(const std::string& name, const std::string& value) {
  // Adds "value:name;" only when Name does not already occur in the chosen list. The gift leaves
  // the open list either way. Example: ChooseGift("ring", "2") with chosen "" and open "ring;hat;"
  // gives chosen "2:ring;" and open "hat;".
  if (!NameListContains(chosenGifts_, name)) chosenGifts_ += value + ":" + name + ";";
  RemoveOpenGift(name);
}

void TUserGameData::AddOpenPlace(const std::string& name) {
  AddName(openPlaces_, name);
}

void TUserGameData::RemoveOpenPlace(const std::string& name) {
  openPlaces_ = RemoveNameListEntries(openPlaces_, name);
}

void TUserGameData::ChoosePlace(const std::string& name, const std::string& value) {
  // Works the same way as ChooseGift, for places: "value:name;" is appended once and the place is
  // removed from the open places.
  if (!NameListContains(chosenPlaces_, name)) chosenPlaces_ += value + ":" + name + ";";
  RemoveOpenPlace(name);
}

void TUserGameData::AddToTempList(const std::string& name) {
  if (!name.empty()) AddName(tempList_, name);
}

// The temporary list is searched for ";" + name: its first entry, with no ";" before it,
// stays in place (the play screen's restart takes it out itself). A match must be the
// whole entry: "a" leaves "x;ab;" as it is.
void TUserGameData::RemoveFromTempList(const std::string& name) {
  // Trace: tempList "x;ab;a;" with Name "a" uses the needle ";a". The first hit is at 1, followed
  // by 'b', so it is skipped. The next hit is at 4, followed by ';', so ";a" is erased and the
  // list becomes "x;ab;". The following ";" stays and closes the previous entry.
  if (name.empty()) return;
  const std::string needle = ";" + name;
  size_t at = tempList_.find(needle);
  while (at != std::string::npos) {
    size_t end = at + needle.size();
    if (end == tempList_.size() || tempList_[end] == ';') {
      tempList_.erase(at, needle.size());
      // The search restarts at the same index, because the erase moved later text into it.
      at = tempList_.find(needle, at);
    } else {
      at = tempList_.find(needle, at + 1);
    }
  }
}

bool TUserGameData::TempListContains(const std::string& name) {
  return NameListContains(tempList_, name);
}

Ref<IUGDCase> TUserGameData::CurrentCase() {
  return CurrentItem<IUGDCase>(*this, cases_, "currentcase");
}

void TUserGameData::ResetScenes() {
  // Only the completed flag is cleared. Generated flags and the scenes themselves stay.
  for (int i = 0; i < scenes_->Count(); ++i)
    if (Ref<IUGDScene> scene = scenes_->GetItem(Variant(i))) scene->SetCompleted(false);
}

// Every value is written, its default or not.
const TPropertyTable& TUserGameData::Properties() {
  using G = TUserGameData;
  // "Level" reads as 1 and "need_mg_category_tut" as true when they are absent. The other numbers
  // read as 0 and the strings as empty.
  static const TPropertyTable table(
      TPersistParamsObject::Properties(),
      {
          Attr("Level", &G::level_).Int(1).Always(),
          Attr("scores", &G::scores_).Int().Always(),
          Attr("journal", &G::journal_).Str().Always(),
          Attr("matched_clients", &G::matchedClients_).Str().Always(),
          Attr("finded_voodoo", &G::findedVoodoo_).Str().Always(),
          Attr("open_gifts", &G::openGifts_).Str().Always(),
          Attr("chosen_gifts", &G::chosenGifts_).Str().Always(),
          Attr("open_places", &G::openPlaces_).Str().Always(),
          Attr("chosen_places", &G::chosenPlaces_).Str().Always(),
          Attr("debug_mode", &G::debugMode_).Int().Always(),
          Attr("play_mode", &G::playMode_).Int().Always(),
          Attr("need_mg_category_tut", &G::needMgCategoryTut_).Bool(true).Always(),
      });
  return table;
}

void TUserGameData::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistParamsObject::LoadFromXml(node);
  LoadList(Ref<IInterface>(scenes_.get()), node, "scenes");
  LoadList(Ref<IInterface>(cases_.get()), node, "cases");
  // The temporary list has no attribute in the table, so it is never saved. Clearing it here means
  // a reload always starts with an empty list.
  tempList_.clear();
}

void TUserGameData::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistParamsObject::SaveToXml(node);
  SaveChildList(node, Ref<IInterface>(scenes_.get()), "scenes");
  // The scenes and cases are written after the attributes and parameters, in the same order
  // LoadFromXml reads them.
  SaveChildList(node, Ref<IInterface>(cases_.get()), "cases");
}
