#include "minigames/MiniGameGallery.h"

#include "foundation/EngineGeneralClasses.h"
#include "foundation/Routines.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"
#include "shell/PlayerDataInterfaces.h"
#include "shell/PlayerProgress.h"

namespace {

// The "widget" element named Name among the "widget" children of Node's "widgets".
Ref<IHierStorage> ChildWidgetNode(const Ref<IHierStorage>& node, std::string_view name) {
  Ref<IHierStorage> widgets = node ? node->GetChild("widgets", 0) : nullptr;
  const int count = widgets ? widgets->GetChildCount("widget") : 0;
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> child = widgets->GetChild("widget", i);
    if (ReadXmlStr(child, "name") == name) return child;
  }
  return nullptr;
}

Ref<IUserProfile> CurrentProfile(IGameScreenOwner* owner) {
  Ref<IUserProfileCollection> profiles = owner ? owner->GetUserProfiles() : nullptr;
  return profiles ? profiles->GetCurrent() : nullptr;
}

}  // namespace

void TMiniGameGalleryScreen::LoadWindow() {
  Ref<IHierStorage> window = pendingWindow_;
  TMiniGameMagnifyingGlass::LoadWindow();
  if (!window || !root_) return;
  entriesGroup_ = root_->FindWidget("entries");
  Ref<IHierStorage> group = ChildWidgetNode(window, "entries");
  Ref<IHierStorage> list = group ? group->GetChild("widgets", 0) : nullptr;
  const int count = list ? list->GetChildCount("widget") : 0;
  for (int i = 0; i < count && entriesGroup_; ++i) {
    TEntry entry;
    entry.node = list->GetChild("widget", i);
    entry.name = ReadXmlStr(entry.node, "name");
    entry.widget = entriesGroup_->FindWidget(entry.name);
    if (!entry.widget) continue;
    FindParts(entry);
    entries_.push_back(std::move(entry));
  }
}

void TMiniGameGalleryScreen::FindParts(TEntry& entry) {
  entry.stage = entry.widget->FindWidget("stage");
  entry.tick = entry.widget->FindWidget("tick");
  entry.skip = entry.stage ? entry.stage->FindWidget("button_skip") : nullptr;
  entry.wasOpen = entry.stage && entry.stage->IsVisible();
  entry.played = false;
  entry.skipped = false;
}

void TMiniGameGalleryScreen::OnShow(const Ref<IParamCollection>& params) {
  TMiniGameMagnifyingGlass::OnShow(params);
  wonList_.clear();
  if (Ref<IUserProfile> profile = CurrentProfile(owner_))
    wonList_ = profile->GetParams()->GetValue(kWonParam, Variant("")).ToString();
  ShowTicks();
}

bool TMiniGameGalleryScreen::IsWon(const std::string& list, const TEntry& entry) const {
  // Names each followed by ";": a name is found with its separators.
  return (";" + list).find(";" + entry.name + ";") != std::string::npos;
}

void TMiniGameGalleryScreen::ShowTicks() {
  for (TEntry& entry : entries_) {
    entry.won = IsWon(wonList_, entry);
    if (entry.tick) entry.tick->SetVisible(entry.won);
  }
}

void TMiniGameGalleryScreen::RecordWin(TEntry& entry) {
  entry.won = true;
  wonList_ += entry.name + ";";
  Ref<IUserProfile> profile = CurrentProfile(owner_);
  if (!profile) return;
  profile->GetParams()->SetValue(kWonParam, Variant(wonList_));
  SavePlayerProgress(owner_);
}

bool TMiniGameGalleryScreen::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  // A skip button clicks when the button that holds the mouse is released: a game won
  // from then on was skipped.
  if (message == input::kLeftButtonUp && capture_)
    for (TEntry& entry : entries_)
      if (entry.skip && entry.skip == capture_ && !IsBeingWon(entry)) entry.skipped = true;
  return TMiniGameMagnifyingGlass::HandleMouse(message, point, keys);
}

bool TMiniGameGalleryScreen::IsBeingWon(const TEntry& entry) {
  // A game's win feedback is its child "win": while it plays, the win is held on screen and
  // a click on the still visible skip button takes nothing from it.
  Ref<IWidgetCollection> parts = entry.stage ? entry.stage->GetChildren() : nullptr;
  const int count = parts ? parts->Count() : 0;
  for (int i = 0; i < count; ++i)
    if (Ref<IWidgetCollection> inner = parts->GetByIndex(i)->GetChildren())
      if (Ref<IWidget> win = inner->GetByName("win"); win && !win->IsDead()) return true;
  return false;
}

bool TMiniGameGalleryScreen::Reload(TEntry& entry) {
  Ref<INamedObject> made = CreateNamedObjectOf(entry.node);
  Ref<IWidget> fresh = Supports<IWidget>(made);
  if (!fresh || !entriesGroup_) return false;
  LoadObject(fresh, entry.node);
  Ref<IWidgetCollection> children = entriesGroup_->GetChildren();
  if (!children) return false;
  entry.widget->SetDead(true);
  children->RemoveDead();
  children->Add(fresh);
  entry.widget = fresh;
  FindParts(entry);
  // Opened as a press of its "open" button opens it.
  if (Ref<IWidget> open = fresh->FindWidget("open")) {
    std::string props = open->GetProperty("props_to_change").ToString();
    for (const TNameValuePair& pair : SplitNameValuePairs(props, '\\', '='))
      if (!pair.Name.empty()) open->SetProperty(pair.Name, Variant(pair.Value));
  }
  entry.wasOpen = entry.stage && entry.stage->IsVisible();
  if (entry.tick) entry.tick->SetVisible(entry.won);
  return true;
}

void TMiniGameGalleryScreen::Update(int32_t dt) {
  // A played game opened again starts afresh, before the old board is drawn once more.
  for (TEntry& entry : entries_)
    if (entry.played && entry.stage && entry.stage->IsVisible()) Reload(entry);
  TMiniGameMagnifyingGlass::Update(dt);
  for (TEntry& entry : entries_) {
    const bool open = entry.stage && entry.stage->IsVisible();
    if (entry.wasOpen && !open) entry.played = true;
    entry.wasOpen = open;
    if (!entry.tick || !entry.tick->IsVisible() || entry.won) continue;
    // Shown by the game's end: a win is the player's to keep; a skip earns nothing.
    if (entry.skipped)
      entry.tick->SetVisible(false);
    else
      RecordWin(entry);
  }
}
