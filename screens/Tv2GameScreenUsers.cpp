/*
 * Stores a new player's play mode in their profile and routes the closings of the new-player,
 * difficulty and delete dialogs on the profile screen. A closed "GS_NewUser" leads to
 * "GS_Dificult", and that screen's answer goes to CreateUser. CreateUser makes or finds the
 * profile by name, writes the mode through WriteProfilePlayMode and rebuilds the list with that
 * name selected. WriteProfilePlayMode edits the profile's XML data storage and then saves the
 * player progress.
 */
#include "screens/Tv2GameScreenUsers.h"

#include "foundation/GameDeclarations.h"
#include "foundation/MultiLanguages.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "foundation/XmlAttributes.h"
#include "gameplay/Tv2UserGameData.h"
#include "shell/PlayerProgress.h"

namespace {

const char* const kUserName = "user_name";
const char* const kPlayMode = "play_mode";

}  // namespace

void WriteProfilePlayMode(IGameScreenOwner* game, const Ref<IUserProfile>& profile, uint8_t mode) {
  if (!game || !profile) return;
  std::string text = profile->GetDataStorage();
  std::string problem;
  // An empty storage starts a new "gamescreen" document. Otherwise the stored text is parsed, so
  // that values already in it are kept when it is rewritten.
  Ref<IHierStorageRoot> storage = text.empty()
                                      ? CreateXmlStorage("gamescreen")
                                      : ParseProgressText(profile->GetName(), text, problem);
  if (!storage) {
    // What the player had stays as it was.
    Warn(UserProfilesFileName,
         "player \"" + profile->GetName() + "\": play mode not stored (" + problem + ")");
    return;
  }
  WriteXmlInt(storage, kPlayMode, mode, true);
  profile->SetDataStorage(storage->GetXmlText());
  SavePlayerProgress(game);
}

void TTV2GameScreenUsers::OnChildClosed(const std::string& name,
                                        const Ref<IParamCollection>& result) {
  // The profile screen's own handling is replaced: a new player goes through the
  // difficulty screen first, and is not made current.
  TGameScreen::OnChildClosed(name, result);  // NOLINT(bugprone-parent-virtual-call)
  if (SameText(name, "GS_NewUser")) {
    // A game without the difficulty screen still gets its player, timed.
    if (owner_ && !owner_->ShowScreen("GS_Dificult", result)) CreateUser(result);
  } else if (SameText(name, "GS_Dificult")) {
    CreateUser(result);
  } else if (SameText(name, "GS_QueryDeleteProfile") && result && owner_ &&
             owner_->GetUserProfiles() && result->GetValue("Button").ToString() == "button_yes") {
    // Only a player's row is deleted: not the create row, not when nothing is selected.
    DeleteSelectedProfile();
  }
}

void TTV2GameScreenUsers::CreateUser(const Ref<IParamCollection>& result) {
  Ref<IUserProfileCollection> profiles = owner_ ? owner_->GetUserProfiles() : nullptr;
  if (!profiles || !result || !result->FindParam(Variant(kUserName))) return;
  // A missing "play_mode" reads as 0. The value is cut to a byte, so 257 would be stored as 1.
  uint8_t mode = uint8_t(result->GetValue(kPlayMode, Variant(0)).ToInt(0));
  std::string userName = result->GetValue(kUserName).ToString();
  // GetItem runs only when GetOrCreate succeeds, and the mode is written only when the profile is
  // then found by that name. The name is selected and the list rebuilt either way.
  if (profiles->GetOrCreate(userName))
    if (Ref<IUserProfile> profile = profiles->GetItem(Variant(userName)))
      WriteProfilePlayMode(owner_, profile, mode);
  selectedName_ = userName;
  RefreshList();
}

void TTV2GameScreenUsers::RefreshList() {
  Ref<IListBoxControl> list = listBox_;
  Ref<IUserProfileCollection> profiles = owner_ ? owner_->GetUserProfiles() : nullptr;
  if (!list || !profiles) return;
  list->ClearRows();
  if (addCreateRow_) list->AddRow(NewUserCaption(), "");
  for (int i = 0; i < profiles->Count(); ++i) {
    Ref<IUserProfile> profile = profiles->GetItem(Variant(i));
    list->AddRow(profile ? profile->GetName() : std::string(), "");
    // The list row is the profile's index plus rowOffset_. When several profiles match, each is
    // selected in turn and the last one stays selected.
    if (profile && SameText(profile->GetName(), selectedName_)) list->SetSelected(i + rowOffset_);
  }
}
