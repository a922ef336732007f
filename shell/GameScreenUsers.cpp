/*
 * Two screens for managing player profiles. TGameScreenNewUser collects a name from an edit field
 * and closes with a "user_name" result only when the trimmed name is non-empty and no profile
 * already has it; otherwise it opens the not-unique query screen over itself.
 * TGameScreenUserProfiles caches the list box when it gets its owner, and fills it from the
 * owner's profile collection on each show. It can add a leading create row that shifts every
 * player row down by one, and it clears the list on hide. Creating and deleting go through child
 * screens whose results come back in OnChildClosed, and each confirmed change ends in
 * SavePlayerProgress.
 */
#include "shell/GameScreenUsers.h"

#include "foundation/MultiLanguages.h"
#include "foundation/Routines.h"
#include "platform/InputConstants.h"
#include "shell/PlayerDataInterfaces.h"
#include "shell/PlayerProgress.h"

namespace {

const char* const kEditName = "edit_name";
const char* const kButtonOk = "button_ok";
const char* const kButtonCancel = "button_cancel";
const char* const kButtonCreate = "button_create";
const char* const kButtonDelete = "button_delete";
const char* const kListBox = "listbox_profiles";
const char* const kUserName = "user_name";
const char* const kNecessary = "Necessary";
const char* const kShowHints = "ShowHints";
const char* const kNewUserScreen = "GS_NewUser";
const char* const kNotUniqueScreen = "GS_QueryNotUniqueName";
const char* const kDeleteQueryScreen = "GS_QueryDeleteProfile";

// True only when params exists and holds a parameter of that name; the value itself is never read,
// so "Necessary" counts whatever it is set to.
bool Holds(const Ref<IParamCollection>& params, const char* name) {
  return params && params->FindParam(Variant(name));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// A new player's name

void TGameScreenNewUser::OnShow(const Ref<IParamCollection>& params) {
  TGameScreen::OnShow(params);
  enteredName_.clear();
  // Cancel is allowed unless the opener passed "Necessary", as DeleteSelectedProfile does when no
  // player is left; the Escape key checks the same flag.
  cancelAllowed_ = !Holds(params, kNecessary);
  if (Ref<IWidget> cancel = FindWidget(kButtonCancel)) cancel->SetEnabled(cancelAllowed_);
  Ref<IWidget> edit = FindWidget(kEditName);
  if (edit) {
    // The field opens with the translated placeholder, and "default_value" true marks that it
    // still shows it, which Finish uses to tell the placeholder from a typed name.
    edit->SetProperty("text_utf8", Variant(TranslateText("%label_player%")));
    edit->SetProperty("default_value", Variant(true));
  }
  if (!Holds(params, kUserName)) return;
  // A name passed by the opener is taken at once, so Finish accepts it even if the player types
  // nothing.
  enteredName_ = params->GetValue(kUserName).ToString();
  if (edit) edit->SetProperty("value", Variant(enteredName_));
}

void TGameScreenNewUser::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TGameScreen::OnWidgetEvent(sender, code, param);
  if (!sender) return;
  std::string name = sender->GetName();
  // Each typed character refreshes enteredName_ from the field, so Finish normally already holds
  // the latest text.
  if (code == control_event::kButtonClick && name == kButtonOk)
    Finish(true);
  else if (code == control_event::kButtonClick && name == kButtonCancel)
    Finish(false);
  else if (code == control_event::kEditChar && name == kEditName)
    enteredName_ = sender->GetProperty("text_utf8").ToString();
}

bool TGameScreenNewUser::HandleKey(uint32_t message, uintptr_t keyCode, intptr_t keyData) {
  // The base screen gets the key first; only key-down of Return and Escape is handled here.
  if (TGameScreen::HandleKey(message, keyCode, keyData)) return true;
  if (message != input::kKeyDown) return false;
  if (keyCode == input::kVkReturn) {
    Finish(true);
    return true;
  }
  // Escape is consumed even when cancelling is not allowed, so it does nothing while a name is
  // required.
  if (keyCode != input::kVkEscape) return false;
  if (cancelAllowed_) Finish(false);
  return true;
}

void TGameScreenNewUser::Finish(bool accept) {
  if (!accept) {
    Close(nullptr);
    return;
  }
  // A field that still shows its placeholder holds no name.
  if (enteredName_.empty())
    if (Ref<IWidget> edit = FindWidget(kEditName); edit && !edit->GetProperty("default_value").ToBool())
      enteredName_ = edit->GetProperty("text_utf8").ToString();
  // Surrounding blanks are dropped before the check, so "  Ann " is looked up and returned as
  // "Ann".
  std::string name(TrimBlanks(enteredName_));
  Ref<IUserProfileCollection> profiles = owner_ ? owner_->GetUserProfiles() : nullptr;
  // An empty name never counts as unique; with no profile collection any non-empty name passes.
  bool unique = !name.empty() && !(profiles && profiles->GetItem(Variant(name)));
  if (unique)
    Close(SingleParam(kUserName, Variant(name)));
  else if (owner_)
    owner_->ShowScreen(kNotUniqueScreen, nullptr);
}

// ---------------------------------------------------------------------------------------
// The players

const TPropertyTable& TGameScreenUserProfiles::Properties() {
  using U = TGameScreenUserProfiles;
  // Adds the "add_create_new_user_name_listitem" attribute, true by default and not written when
  // it has that value, to the base screen's table; built once, on first call.
  static const TPropertyTable table(
      TGameScreen::Properties(),
      {
          Attr("add_create_new_user_name_listitem", &U::addCreateRow_).Bool(true).SkipDefault(),
      });
  return table;
}

void TGameScreenUserProfiles::SetOwner(IGameScreenOwner* owner) {
  TGameScreen::SetOwner(owner);
  // Straight from the root: the window is loaded whenever the screen gets its owner.
  listBox_ = root_ ? Supports<IListBoxControl>(root_->FindWidget(kListBox)) : nullptr;
}

void TGameScreenUserProfiles::ReleaseOwner() {
  // Dropped before the base release so the cached list box does not outlive the window it belongs
  // to.
  listBox_ = nullptr;
  TGameScreen::ReleaseOwner();
}

void TGameScreenUserProfiles::OnShow(const Ref<IParamCollection>& params) {
  TGameScreen::OnShow(params);
  Ref<IListBoxControl> list = listBox_;
  if (!list) return;
  // Recomputed on each show. Example: with the create row, the player at position 2 sits on row 3.
  rowOffset_ = addCreateRow_ ? 1 : 0;
  // Rows have keys of their own: a player named like the create row keeps a row, and a
  // row less the offset is always the player's position.
  if (addCreateRow_) list->AddRow(TranslateNewUserCaption(), "");
  Ref<IUserProfileCollection> profiles = owner_ ? owner_->GetUserProfiles() : nullptr;
  Ref<IUserProfile> current = profiles ? profiles->GetCurrent() : nullptr;
  selectedName_ = current ? current->GetName() : std::string();
  int count = profiles ? profiles->Count() : 0;
  for (int i = 0; i < count; ++i) {
    Ref<IUserProfile> profile = profiles->GetItem(Variant(i));
    list->AddRow(profile ? profile->GetName() : std::string(), "");
    if (profile && SameText(profile->GetName(), selectedName_)) list->SetSelected(i + rowOffset_);
  }
}

void TGameScreenUserProfiles::Hide() {
  TGameScreen::Hide();
  // OnShow only appends rows, so clearing here is what keeps a second show from listing every
  // player twice.
  if (Ref<IListBoxControl> list = listBox_) list->ClearRows();
}

bool TGameScreenUserProfiles::IsProfileRowSelected() {
  int32_t selected = listBox_ ? listBox_->GetSelected() : -1;
  // With the create row, row 0 and no selection (-1) both give false; without it any non-negative
  // selection counts.
  return selected >= rowOffset_;
}

void TGameScreenUserProfiles::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TGameScreen::OnWidgetEvent(sender, code, param);
  if (!sender) return;
  std::string name = sender->GetName();
  Ref<IListBoxControl> list = listBox_;
  if (name == kListBox && list) {
    if (code == control_event::kListBoxClick) {
      int32_t selected = list->GetSelected();
      // Clicking the create row opens the name screen and leaves selectedName_ as it was.
      if (addCreateRow_ && selected == 0) {
        if (owner_) owner_->ShowScreen(kNewUserScreen, nullptr);
      } else {
        // selectedName_ is the row text; SelectAndClose later makes the profile of that name
        // current.
        selectedName_ = list->GetRow(Variant(int(selected)));
      }
    } else if (code == control_event::kListBoxDoubleClick) {
      SelectAndClose(true);
    }
    return;
  }
  if (code != control_event::kButtonClick) return;
  if (name == kButtonOk) {
    SelectAndClose(true);
  } else if (name == kButtonCancel) {
    SelectAndClose(false);
  } else if (name == kButtonCreate) {
    if (owner_) owner_->ShowScreen(kNewUserScreen, nullptr);
  } else if (name == kButtonDelete && list && IsProfileRowSelected() && owner_) {
    // The query gets the row text as "user_name"; DeleteSelectedProfile later works from whichever
    // row is selected then, not from this name.
    std::string row = list->GetRow(Variant(int(list->GetSelected())));
    owner_->ShowScreen(kDeleteQueryScreen, SingleParam(kUserName, Variant(row)));
  }
}

void TGameScreenUserProfiles::SelectAndClose(bool confirm) {
  Ref<IUserProfileCollection> profiles = owner_ ? owner_->GetUserProfiles() : nullptr;
  // Cancel, or a screen without a list or profiles, only closes and saves nothing.
  if (confirm && listBox_ && profiles) {
    profiles->SetCurrent(selectedName_);
    // The game plays with the hint setting of the player who is current from now on.
    Ref<IUserProfile> chosen = profiles->GetCurrent();
    // Hints are copied only when the owner already has a ShowHints value; a player without one
    // gets "yes".
    if (chosen && !owner_->GetParamValue(kShowHints).IsClear()) {
      Variant hints = chosen->GetParams()->GetValue(kShowHints, Variant("yes"));
      owner_->SetParamValue(kShowHints, hints);
    }
    SaveProfiles();
  }
  Close(nullptr);
}

void TGameScreenUserProfiles::OnChildClosed(const std::string& name,
                                            const Ref<IParamCollection>& result) {
  TGameScreen::OnChildClosed(name, result);
  Ref<IUserProfileCollection> profiles = owner_ ? owner_->GetUserProfiles() : nullptr;
  if (!profiles) return;
  // The new name is fetched or created, then made current and saved, which closes this screen too;
  // if GetOrCreate gives nothing the screen stays open.
  if (SameText(name, kNewUserScreen) && Holds(result, kUserName)) {
    std::string userName = result->GetValue(kUserName).ToString();
    if (!profiles->GetOrCreate(userName)) return;
    selectedName_ = userName;
    SelectAndClose(true);
  } else if (SameText(name, kDeleteQueryScreen) && result &&
             result->GetValue("Button").ToString() == "button_yes") {
    // Only the "button_yes" answer of the delete query reaches here.
    DeleteSelectedProfile();
  }
}

void TGameScreenUserProfiles::DeleteSelectedProfile() {
  Ref<IUserProfileCollection> profiles = owner_->GetUserProfiles();
  Ref<IListBoxControl> list = listBox_;
  if (!list || !IsProfileRowSelected()) return;
  int32_t row = list->GetSelected();
  // The profile index is the row less the offset. Example: with the create row, row 3 deletes
  // profile 2; the row itself is removed even if the index is out of range.
  int32_t index = row - rowOffset_;
  if (index < profiles->Count()) profiles->Delete(Variant(int(index)));
  list->DeleteRow(Variant(int(row)));
  // Reads where the list box put the selection after the delete; below the offset means no player
  // row is selected.
  int32_t selected = list->GetSelected();
  if (selected < rowOffset_) {
    // No player is left: the game needs one.
    profiles->SetCurrent("");
    owner_->ShowScreen(kNewUserScreen, SingleParam(kNecessary, Variant(true)));
  } else {
    selectedName_ = list->GetRow(Variant(int(selected)));
    // Only when the delete left no current profile does the newly selected player become current.
    if (!profiles->GetCurrent()) profiles->SetCurrent(selectedName_);
  }
  // Reached on both branches, so the emptied or changed list is always written.
  SaveProfiles();
}

void TGameScreenUserProfiles::SaveProfiles() {
  SavePlayerProgress(owner_);
}
