/*
 * Carries a scene object as a "moving_object" copy widget that moves with the mouse by the
 * distance it travels between calls. copy_ and object_ are references to the screen's fields, so
 * the screen sees whatever is carried. Create starts the carry. Follow moves the copy and lifts a
 * refusal mark or a hiding once the mouse has gone more than kCarriedOnReach px from where that
 * state began. PutBack and ReturnToPanel restore the original widget and then call Drop, which
 * kills the copy and clears all carry state. Take replaces the current copy and puts the earlier
 * item back unless the source is disposable.
 */
#include "screens/Tv2PlayCarriedItem.h"

#include <cstdlib>

#include "foundation/Params.h"

namespace {

// A zoom's sign; a zero zoom counts as +1.
int Sign(double value) {
  return value < 0 ? -1 : 1;
}

// How far the mouse carries a thing on before its refusal mark goes, or before it shows again
// off the place it was just put in.
constexpr int32_t kCarriedOnReach = 12;

}  // namespace

bool TPlayCarriedItem::Create(const Ref<ISceneObjectDef>& object, const TPoint& point, bool centred,
                              const TPoint& offset) {
  // A null object returns false and changes nothing.
  if (!object) return false;
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("name", Variant(object->GetName()));
  // Centred, the object's centre lands on the point: point (100, 80) with centre (20, 10) gives
  // left 80 and top 70.
  if (centred) {
    params->SetValue("left", Variant(point.X - object->GetCenterX()));
    params->SetValue("top", Variant(point.Y - object->GetCenterY()));
  } else {
    params->SetValue("left", Variant(point.X - offset.X));
    params->SetValue("top", Variant(point.Y - offset.Y));
  }
  params->SetValue("width", Variant(object->GetWidth()));
  params->SetValue("height", Variant(object->GetHeight()));
  params->SetValue("resourcename", Variant(object->GetResourceName()));
  Ref<IPanelManager> manager = widgets_.PanelManager();
  if (manager) {
    // Only the sign of each zoom is kept: a zoom of -0.5 becomes -1 and 0.7 becomes 1.
    params->SetValue("zoomx", Variant(Sign(manager->GetItemProperty(object, "zoomx"))));
    params->SetValue("zoomy", Variant(Sign(manager->GetItemProperty(object, "zoomy"))));
  }
  Ref<IWidget> copy = screen_.CreateWidget("moving_object", params);
  // When the widget cannot be made, the state of any earlier carry is left untouched.
  if (!copy) return false;
  widgets_.AddToAnimations(copy);
  // The cursor is hidden while carrying; Drop sets it back to "default".
  cursor_.Select("none");
  copy_ = copy;
  object_ = object;
  if (manager)
    if (Ref<IWidget> item = manager->GetItemWidget(object))
      item->SetProperty("fly_obj", Variant(1));
  // This is the baseline that Follow measures each mouse move from.
  lastPoint_ = point;
  carrying_ = true;
  refused_ = false;
  hidden_ = false;
  return true;
}

void TPlayCarriedItem::Drop() {
  Ref<IPanelManager> manager = widgets_.PanelManager();
  // The panel is touched only while a copy exists.
  if (manager && copy_) {
    if (Ref<IWidget> item = object_ ? manager->GetItemWidget(object_) : nullptr)
      item->SetProperty("fly_obj", Variant(0));
    manager->HideAllShown();
  }
  // The copy is marked dead here and taken out of the animations group by RemoveDead below.
  if (Ref<IWidget> copy = std::move(copy_)) copy->SetDead(true);
  copy_ = nullptr;
  // source_ is cleared, so a caller that needs it must set it after any call that ends in Drop, as
  // Take does.
  source_ = nullptr;
  if (widgets_.animations)
    if (Ref<IWidgetCollection> children = widgets_.animations->GetChildren())
      children->RemoveDead();
  object_ = nullptr;
  cursor_.Select("default");
  carrying_ = false;
  refused_ = false;
  hidden_ = false;
}

void TPlayCarriedItem::ShowRefused(bool on) {
  // The flag is set even when there is no copy to show the mark on.
  refused_ = on;
  if (!copy_) return;
  if (Ref<IWidget> mark = copy_->FindWidget("inner/refused")) mark->SetVisible(on);
}

void TPlayCarriedItem::MarkRefused() {
  if (!carrying_ || !copy_) return;
  // The mark lasts until the mouse has moved far enough from this point.
  stillAt_ = lastPoint_;
  ShowRefused(true);
}

void TPlayCarriedItem::HideUntilCarriedOn() {
  if (!carrying_ || !copy_) return;
  stillAt_ = lastPoint_;
  hidden_ = true;
  copy_->SetVisible(false);
}

bool TPlayCarriedItem::CarriedOn(const TPoint& mouse) const {
  // The reach is a square, not a circle: 10 px on both axes is still in place, while 13 px on one
  // axis counts as carried on.
  return std::abs(mouse.X - stillAt_.X) > kCarriedOnReach ||
         std::abs(mouse.Y - stillAt_.Y) > kCarriedOnReach;
}

void TPlayCarriedItem::PutBack() {
  if (!carrying_) return;
  // An item taken from the scene is shown again where it was; one taken from the panel only has
  // its in-flight mark cleared.
  if (source_) {
    source_->SetVisible(true);
  } else if (Ref<IPanelManager> manager = widgets_.PanelManager()) {
    if (Ref<IWidget> item = object_ ? manager->GetItemWidget(object_) : nullptr)
      item->SetProperty("fly_obj", Variant(0));
    manager->HideAllShown();
  }
  Drop();
}

void TPlayCarriedItem::ReturnToPanel() {
  Ref<IPanelManager> manager = widgets_.PanelManager();
  if (manager && object_) {
    if (Ref<IWidget> item = manager->GetItemWidget(object_)) {
      item->SetProperty("fly_obj", Variant(0));
      // The panel item is shown again and the panel is laid out anew before the copy goes.
      item->SetVisible(true);
    }
    manager->HideAllShown();
    manager->RefreshLayout();
  }
  Drop();
}

bool TPlayCarriedItem::Follow(const TPoint& mouse) {
  if (!carrying_ || !copy_) return false;
  // The copy moves by the mouse's travel rather than jumping to the mouse, so it keeps the offset
  // at which it was grabbed.
  copy_->SetAnchorLeft(copy_->GetAnchorLeft() + (mouse.X - lastPoint_.X));
  copy_->SetAnchorTop(copy_->GetAnchorTop() + (mouse.Y - lastPoint_.Y));
  lastPoint_ = mouse;
  // A single move past the reach lifts both the mark and the hiding.
  if ((refused_ || hidden_) && CarriedOn(mouse)) {
    if (refused_) ShowRefused(false);
    if (hidden_) copy_->SetVisible(true);
    hidden_ = false;
  }
  return true;
}

bool TPlayCarriedItem::Take(const Ref<IWidget>& objectWidget, const Ref<IWidget>& source,
                            const TPoint& centre) {
  // The old copy is killed first; copy_ itself is replaced only when Create succeeds.
  if (Ref<IWidget> copy = copy_) copy->SetDead(true);
  Ref<ISceneObjectDef> sourceObject = screen_.GetWidgetObjectDef(source);
  // A source with no object definition counts as not disposable, so the earlier item goes back.
  // source_ is set after PutBack, because the Drop inside PutBack clears it.
  if (!sourceObject || sourceObject->GetObjectType() != otDisposable) {
    PutBack();
    source_ = source;
  }
  return Create(screen_.GetWidgetObjectDef(objectWidget), centre, true, {0, 0});
}
