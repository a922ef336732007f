// The play screen's presses: the scene, an open approach, the two halves of a kind-2
// level and the item panel; near misses retried around the press; carrying an item;
// finds rewarded and misses punished.

#include "foundation/CheckedMath.h"
#include "foundation/Params.h"
#include "platform/InputConstants.h"
#include "screens/Tv2GameScreenGame.h"

namespace {

// Tried in this order around a press that hit nothing.
constexpr TPoint kRetryOffsets[] = {
    {-3, -1}, {-1, -3}, {-3, 1}, {1, -3}, {-1, 3}, {3, -1}, {-3, -2}, {-2, -3}, {1, 3}, {3, 1},
    {-3, 0},  {0, -3},  {-3, 2}, {2, -3}, {-2, 3}, {3, -2}, {0, 3},   {3, 0},   {2, 3}, {3, 2},
};

// Turns a screen point into the widget's own coordinates by subtracting its rounded anchor, in 64
// bits and then saturated, so no int overflows. Example: point (100, 50) with anchors 10.5 and
// 20.5 rounds them half-to-even to 10 and 20, giving (90, 30).
TPoint Minus(const TPoint& p, const Ref<IWidget>& widget) {
  return {SaturateInt32(int64_t(p.X) - RoundHalfEven(widget->GetAnchorLeft())),
          SaturateInt32(int64_t(p.Y) - RoundHalfEven(widget->GetAnchorTop()))};
}

// Edges count as outside: with Left 10, a point at X 10 fails and one at X 11 passes.
bool StrictlyInside(const TRect& r, const TPoint& p) {
  return p.X > r.Left && p.X < r.Right && p.Y > r.Top && p.Y < r.Bottom;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Routing

bool TTavelor2GameScreenGame::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  // The base screen gets each message first; a message it handled, or any message while input is
  // blocked, goes no further.
  bool handled = TTv2GameplayScreen::HandleMouse(message, point, keys);
  if (handled || inputBlocked_) return handled;
  switch (message) {
    case input::kMouseMove:
      return OnMouseMove(point, keys);
    case input::kLeftButtonDown:
      // Buttons are numbered 0 left, 1 right, 2 middle. The right button alone drops or returns a
      // carried item and stops the amulet.
      return OnMouseDown(point, keys, 0);
    case input::kRightButtonDown:
      return OnMouseDown(point, keys, 1);
    case input::kMiddleButtonDown:
      return OnMouseDown(point, keys, 2);
    case input::kLeftButtonUp:
    case input::kRightButtonUp:
    case input::kMiddleButtonUp:
      return OnMouseUp(point, keys,
                       message == input::kLeftButtonUp    ? 0
                       : message == input::kRightButtonUp ? 1
                                                          : 2);
    default:
      return handled;
  }
}

// Tests the current mouse position, not the press's point. It is false when no animations
// container exists.
bool TTavelor2GameScreenGame::AnimationUnderMouse() {
  return f_.widgets.animations && f_.widgets.animations->WidgetAtPos(GetMousePos());
}

// The container answers with itself where no child lies under the point; with skipSelf that counts
// as no hit.
Ref<IWidget> TTavelor2GameScreenGame::HitAt(const Ref<IWidget>& container, const TPoint& point,
                                            bool skipSelf) {
  if (!container) return nullptr;
  Ref<IWidget> hit = container->WidgetAtPos(point);
  if (skipSelf && hit.get() == container.get()) return nullptr;
  return hit;
}

// The exact point is tried first, then each offset in kRetryOffsets order, and the first hit wins.
// The offsets are the twenty points exactly three pixels out that are not corners, so spots one or
// two pixels away are never tried.
Ref<IWidget> TTavelor2GameScreenGame::HitWithRetries(const Ref<IWidget>& container,
                                                     const TPoint& point, bool skipSelf) {
  if (Ref<IWidget> hit = HitAt(container, point, skipSelf)) return hit;
  for (const TPoint& offset : kRetryOffsets)
    if (Ref<IWidget> hit = HitAt(container, {point.X + offset.X, point.Y + offset.Y}, skipSelf))
      return hit;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Presses

bool TTavelor2GameScreenGame::OnMouseDown(const TPoint& point, uint32_t, int button) {
  // Both flags live for one press: OnMouseUp counts a wrong click only when missFlag_ is set and
  // fromPanel_ is not.
  missFlag_ = false;
  fromPanel_ = false;
  bool result = false;
  // A playing animation or the black screen swallows the press before any flag beyond the two
  // above is touched.
  if (AnimationUnderMouse() || blackScreen_) return false;
  const int32_t kind = LevelKind();
  const int32_t sceneBottom = f_.widgets.ui ? RoundHalfEven(f_.widgets.ui->GetAnchorTop()) + 56 : kPanelTop;
  // Kind-2 levels keep screen coordinates even with an approach open; otherwise presses are
  // measured from the approach's anchor.
  TPoint local = openApproach_ && kind != 2 ? Minus(point, openApproach_) : point;

  // While an item is carried, a right press or a press strictly inside its source widget shows the
  // source again and drops the item. With no source, a right press or a mouse below sceneBottom
  // sends the item back to the panel and ends the press.
  if (f_.carried.IsCarrying()) {
    // A result already true skips the approach's hit test below and sends the press to the panel
    // branch.
    if (button == 1) result = true;
    if (f_.carried.Source()) {
      const TPoint tested = openApproach_ ? local : point;
      if (button == 1 || StrictlyInside(f_.carried.Source()->GetRect(), tested)) {
        f_.carried.Source()->SetVisible(true);
        f_.carried.Drop();
      }
    } else if (button == 1 || GetMousePos().Y > sceneBottom) {
      f_.carried.ReturnToPanel();
      return result;
    }
  }

  Ref<IWidget> hit;
  // A press beside a close-up closes it and goes on to what it leaves in sight: a door
  // clicked while a won game's close-up still shows opens, as it would a moment later.
  bool closedByPress = false;
  // Only presses above the panel are tested against the open approach.
  if (openApproach_ && !result && point.Y < kPanelTop) {
    hit = HitWithRetries(openApproach_, point, true);
    // When no object in the approach was hit, its background stands in as the hit, which later
    // marks the press a miss.
    if (!hit) {
      Ref<IWidget> background = ChildNamed(openApproach_, "background_widget");
      if (background) {
        hit = background;
        if (!background->ContainsPoint(local, false)) {
          bool placed = false;
          if (f_.carried.IsCarrying() && levelManager_ && carriedObject_)
            placed = bool(levelManager_->PlacementHitTest(
                carriedObject_, Minus(local, openApproach_), openApproach_->GetName(), scene_));
          if (!placed && kind != 2) f_.approaches.Close();
          // The press ends here when a placement was made, an item is still carried, an approach
          // is still open after the close, or the level is kind 2. Otherwise it goes on in screen
          // coordinates as a press on the scene beneath.
          if (placed || f_.carried.IsCarrying() || openApproach_ || kind == 2) return true;
          closedByPress = true;
          hit = nullptr;
          local = point;
        }
      }
    }
  }

  Ref<ISceneObjectDef> object;
  Ref<ISceneObjectLocation> location;
  if (hit) GetObjectDefs(hit, object, location);
  // On kind-2 levels, anything but an identical-type object sends the search to the left half in
  // local coordinates, then to the right half in screen coordinates.
  if (kind == 2 && (!hit || hit->GetName() == "background_widget" || !object ||
                    object->GetObjectType() != otIdentical)) {
    hit = HitWithRetries(f_.widgets.leftPart, local, true);
    if (!hit) hit = HitWithRetries(f_.widgets.rightPart, point, true);
  }
  // The scene's own objects are searched only above sceneBottom.
  if (!hit && local.Y < sceneBottom) {
    Ref<IWidget> container = openApproach_ ? openApproach_ : f_.widgets.objects;
    hit = HitWithRetries(container, point, true);
  }

  if (hit && levelManager_ && GetObjectDefs(hit, object, location)) {
    FindAttempt(hit, point);
    // FindAttempt can end the level and close the screen; nothing more may touch it then.
    if (closed_) return true;
    f_.miniGames.UpdateSkipButtons();
    result = true;
  } else if (result || point.Y >= kPanelTop) {
    if (PanelPress(point)) result = true;
  } else if (closedByPress) {
    // Closing the close-up was what it did: no miss.
    return true;
  } else {
    if (levelManager_) levelManager_->OnEmptyClick();
    // A press that hit something, or one made while carrying, is not marked as a miss here.
    if (!hit && !f_.carried.IsCarrying()) missFlag_ = true;
    result = true;
  }

  f_.cursor.ShowPressed(true);
  // A press on the background is a miss on release, whichever branch handled it.
  if (hit && hit->GetName() == "background_widget") missFlag_ = true;
  if (button == 1) StopAmulet();
  return result;
}

// The hit must have object defs, as its callers check, because the object is used without a null
// test. The hint animation for this widget is killed and the widget stops shining whatever the
// object's type.
void TTavelor2GameScreenGame::FindAttempt(const Ref<IWidget>& hit, const TPoint& point) {
  Ref<ISceneObjectDef> object;
  Ref<ISceneObjectLocation> location;
  GetObjectDefs(hit, object, location);
  f_.widgets.KillAnimation("hint_scenario_" + hit->GetName());
  hit->SetProperty("not_shine", Variant(1));
  Ref<ILevelManager> manager = levelManager_;
  switch (object->GetObjectType()) {
    case otActiveArea: {
      // Outside amulet mode an active area always opens; in amulet mode it opens only when one of
      // its location's actions has type 1.
      bool opens = !f_.amulet.IsMode();
      if (!opens && location)
        if (Ref<ISceneObjectActionCollection> actions = location->GetActions())
          for (int i = 0; i < actions->Count() && !opens; ++i)
            if (Ref<ISceneObjectAction> action = actions->GetItem(Variant(i)))
              opens = action->GetActionType() == 1;
      if (opens) {
        manager->ActivateAtLocation(hit, object, point, location);
        // Refreshes hover and cursor at the press point, since the activation may have changed
        // what lies under it.
        OnMouseMove(point, 0);
      }
      break;
    }
    case otIdentical:
      manager->ActivateAtLocation(hit, object, point, location);
      OnMouseMove(point, 0);
      if (manager->ObjectClicked(hit, object, location, point)) {
        OnFound(point);
        // A found identical object stops taking the mouse and is disabled, so the same widget
        // cannot be found twice.
        hit->SetMouseStop(false);
        hit->SetEnabled(false);
      }
      break;
    default:
      if (manager->ObjectClicked(hit, object, location, point)) OnFound(point);
      break;
  }
}

bool TTavelor2GameScreenGame::PanelPress(const TPoint& point) {
  Ref<IPanelManager> manager = f_.widgets.PanelManager();
  // Items must accept the mouse and a panel widget must exist, or the press is not the panel's.
  if (!manager || !manager->GetItemsMouseStop() || !f_.widgets.panel) return false;
  // The panel takes the mouse only for this one hit test and is set back to not taking it straight
  // after.
  f_.widgets.panel->SetMouseStop(true);
  Ref<IWidget> hit = HitWithRetries(f_.widgets.ui, point, true);
  f_.widgets.panel->SetMouseStop(false);
  if (!hit) return false;
  if (manager->GetSecondFlag()) {
    Ref<ISceneObjectDef> object = manager->GetItemObjectByWidget(hit, false);
    // Any item already carried is put back before a new one is made from the pressed panel item.
    // The count drops only if creation succeeds.
    f_.carried.PutBack();
    if (f_.carried.Create(object, point, true, {0, 0})) {
      manager->DecrementCount(hit);
      f_.widgets.panel->PlaySound("sound_get_from_panel", true, 100);
      StopAmulet();
    }
  }
  // Set even when the panel makes no item, so the release is never a wrong click.
  fromPanel_ = true;
  return true;
}

bool TTavelor2GameScreenGame::OnMouseUp(const TPoint& point, uint32_t, int) {
  if (AnimationUnderMouse() || blackScreen_) return false;
  bool result = false;
  // A carried item is placed only on release above the panel. The approach name is empty when no
  // approach is open.
  if (f_.carried.IsCarrying() && carriedItem_ && levelManager_ && point.Y < kPanelTop) {
    TPoint at = openApproach_ ? Minus(point, openApproach_) : point;
    std::string approach = openApproach_ ? openApproach_->GetName() : std::string();
    Ref<ISceneObjectDef> carried = carriedObject_;
    Ref<IWidget> target = levelManager_->PlacementHitTest(carried, at, approach, scene_);
    Ref<ISceneObjectDef> object;
    Ref<ISceneObjectLocation> location;
    if (target && GetObjectDefs(target, object, location)) {
      f_.widgets.KillAnimation("hint_scenario_" + target->GetName());
      Ref<ILevelManager> manager = levelManager_;
      manager->AfterActivation(target, object, location);
      // When all of the object's locations are enabled, the item is dropped only if no visible
      // widget for the object stays among the scene objects; otherwise it is always dropped.
      if (object->GetLocationsAllEnabled()) {
        if (!FindVisibleObjectWidget(object, gkObjects, nullptr)) f_.carried.Drop();
      } else {
        f_.carried.Drop();
      }
      if (manager->ObjectClicked(target, object, location, point)) {
        OnFound(point);
        result = true;
      }
    } else if (!fromPanel_ && missFlag_) {
      OnWrongClick(point);
      result = true;
    }
  } else if (!fromPanel_ && missFlag_) {
    OnWrongClick(point);
    result = true;
  }
  // Runs after every release that got past the animation and black-screen check, placed or not.
  if (Ref<IPanelManager> manager = f_.widgets.PanelManager()) manager->AfterChange();
  f_.cursor.ShowPressed(false);
  return result;
}

bool TTavelor2GameScreenGame::OnMouseMove(const TPoint& point, uint32_t) {
  // While an item follows the mouse, nothing else reacts to movement.
  if (f_.carried.Follow(GetMousePos())) return true;
  const int32_t kind = LevelKind();
  Ref<IWidget> hovered;
  if (openApproach_) {
    // Hover uses the exact point only, with no retries.
    hovered = HitAt(openApproach_, point, true);
  } else if (kind == 2) {
    hovered = HitAt(f_.widgets.leftPart, point, true);
    if (!hovered) hovered = HitAt(f_.widgets.rightPart, point, true);
  } else {
    hovered = HitAt(f_.widgets.objects, point, true);
  }
  const bool animation = AnimationUnderMouse();
  if (kind != 2 && !f_.amulet.IsMode() && !f_.carried.IsCarrying() && !(scene_ && scene_->IsCompleted()) && !animation) {
    // Below the panel's top the cursor returns to its own choice; above it, it follows the hovered
    // widget.
    if (point.Y > kPanelTop + 1)
      f_.cursor.Reselect();
    else
      f_.cursor.Hover(hovered);
  }
  if (f_.amulet.IsMode()) f_.amulet.UpdateDarkness(openApproach_ ? Minus(point, openApproach_) : point);
  if (animation) {
    f_.cursor.Select("default");
  } else if (Ref<IPanelManager> manager = f_.widgets.PanelManager()) {
    manager->ShowItemLabel(point);
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Finds and misses

void TTavelor2GameScreenGame::OnFound(const TPoint& point) {
  f_.scores.Found(point, f_.timer.Clock());
  f_.hint.OnFind();
}

void TTavelor2GameScreenGame::OnWrongClick(const TPoint& point) {
  // Presses after the level has ended neither cost points nor count.
  if (noLevelRunning_) return;
  // A place is found by trying spots: a try that finds none costs nothing there, and is
  // no mistake either.
  f_.scores.Missed(point, f_.timer.Clock(), LevelKind() != 4, f_.timer.IsTimed());
}

bool TTavelor2GameScreenGame::TakeSceneObject(const Ref<IWidget>& objectWidget,
                                              const Ref<IWidget>& source, bool force, const TPoint&,
                                              const TPoint& centre) {
  // The scene object is enabled only once Take has succeeded.
  if (!f_.carried.Take(objectWidget, source, centre)) return false;
  EnableSceneObject(carriedObject_, force);
  return true;
}
