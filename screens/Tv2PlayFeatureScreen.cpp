/*
 * Implements the game managers' screen operations by handing each to one feature unit of f_. Those
 * units are built over the screen's openApproach_, carriedItem_ and carriedObject_ fields. The
 * file also switches scene widgets on and off, and makes an object's scene places clickable after
 * the object is taken.
 */
#include "screens/Tv2PlayFeatureScreen.h"

void TPlayFeatureScreen::StartAmulet() {
  // The press unit is moved to the current mouse position only when the amulet really starts.
  if (f_.amulet.Start()) f_.presses.Move(GetMousePos(), 0);
}

void TPlayFeatureScreen::EnableAmulet(const Ref<IWidget>& target) {
  f_.amulet.Enable(target);
  // The player pressed the amulet while the last doll's catch still played.
  if (target && f_.amulet.TakeQueuedPress() && !f_.carried.IsCarrying()) StartAmulet();
}

bool TPlayFeatureScreen::TakeSceneObject(const Ref<IWidget>& objectWidget,
                                         const Ref<IWidget>& source, bool force, const TPoint&,
                                         const TPoint& centre) {
  // When the take fails, nothing is enabled; the click point is not used.
  if (!f_.carried.Take(objectWidget, source, centre)) return false;
  // carriedObject_ now holds the object that was just taken, because Create writes it through the
  // carried unit's reference.
  EnableSceneObject(carriedObject_, force);
  return true;
}

void TPlayFeatureScreen::UpdateObjectsLeftCount() {
  if (levelManager_) f_.scores.ShowObjectsLeft(levelManager_->LeftToFindCount());
}

int32_t TPlayFeatureScreen::GetTimeSinceLastFind() {
  return f_.scores.SinceLastFind(f_.timer.Clock());
}

void TPlayFeatureScreen::SetBlackScreen(bool value) {
  blackScreen_ = value;
  const Ref<IWidget>& black = f_.widgets.blackScreen;
  // Only a hidden black screen is reset to level 0 and shown; passing false stores the flag and
  // does not hide it.
  if (value && black && !black->IsVisible()) {
    black->SetTransparentLevel(0);
    black->SetVisible(true);
  }
}

void TPlayFeatureScreen::UseHint() {
  // Hint returns true when a mini-game has used the press, and then the hint charge is left alone.
  if (!f_.miniGames.Hint()) f_.hint.Use();
}

void TPlayFeatureScreen::ShowSceneWidget(const Ref<IWidget>& widget, bool on) {
  if (!widget) return;
  // A visible widget just has its visibility set. A hidden disposable one stays hidden and only
  // has its mouse stop switched. Either way, the pause always follows on.
  if (widget->IsVisible()) {
    widget->SetVisible(on);
  } else {
    Ref<ISceneObjectDef> object = GetWidgetObjectDef(widget);
    if (object && object->GetObjectType() == otDisposable)
      widget->SetMouseStop(on);
    else
      widget->SetVisible(on);
  }
  widget->SetPaused(!on);
}

void TPlayFeatureScreen::EnableSceneObject(const Ref<ISceneObjectDef>& object, bool force) {
  if (!object) return;
  // A disposable object counts as one; any other counts what the panel still has left of it.
  int32_t n = 1;
  if (object->GetObjectType() != otDisposable)
    if (Ref<IPanelManager> manager = f_.widgets.PanelManager())
      n = manager->GetRemainingCount(object);
  if (n <= 0) return;
  // Places already used appear as ";name/location;" in this sequence: object "key" at location
  // "door" is skipped when ";key/door;" occurs in it.
  const std::string used = levelManager_ ? levelManager_->GetActivateSequence(scene_) : "";
  if (Ref<ISceneObjectLocationCollection> locations = object->GetLocations()) {
    for (int i = 0; i < locations->Count(); ++i) {
      Ref<ISceneObjectLocation> location = locations->GetItem(Variant(i));
      Ref<IWidget> widget = FindSceneObjectWidget(object, location, gkObjects);
      if (!widget || !levelManager_ || widget->IsMouseStop()) continue;
      if (used.find(";" + object->GetName() + "/" + location->GetName() + ";") != std::string::npos)
        continue;
      // A paused widget becomes clickable only when force is set.
      if (force || !widget->IsPaused()) widget->SetMouseStop(true);
    }
  }
  // Other hidden objects that share the caption are enabled only in HiddenNames levels and only
  // while more than one remains. They are looked for in the objects group and in each approach.
  if (n <= 1 || LevelKind() != TLevelKind::HiddenNames) return;
  const std::string caption = object->GetCaption();
  auto enableSameCaption = [&](const Ref<IWidget>& group) {
    for (const Ref<IWidget>& child : ChildrenOf(group)) {
      Ref<ISceneObjectDef> other = GetWidgetObjectDef(child);
      if (other && other->GetObjectType() == otHiddenObject && other->GetCaption() == caption)
        child->SetMouseStop(true);
    }
  };
  enableSameCaption(f_.widgets.objects);
  for (const Ref<IWidget>& approach : ChildrenOf(f_.widgets.approaches))
    enableSameCaption(approach);
}
