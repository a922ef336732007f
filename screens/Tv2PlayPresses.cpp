/*
 * Turns the screen's mouse messages into play. A press finds what it hit in the open close-up, in
 * the two halves of a find-identical level, or in the objects group, and hands it to the level
 * manager, or to the item panel below panelTop. A release places a carried thing or answers a
 * miss. A move drives the carried thing, the cursor and the amulet's darkness. Press sets miss_,
 * fromPanel_, carriedAtPress_ and pressPoint_, and Release reads them. Finds and misses go to the
 * scores with the timer's clock, and a find also resets the hint's idle time.
 */
#include "screens/Tv2PlayPresses.h"

#include "foundation/CheckedMath.h"
#include "foundation/Params.h"
#include "platform/InputConstants.h"
#include "screens/Tv2PlayFeatures.h"

namespace {

// Tried in this order around a press that hit nothing.
constexpr TPoint kRetryOffsets[] = {
    {-3, -1}, {-1, -3}, {-3, 1}, {1, -3}, {-1, 3}, {3, -1}, {-3, -2}, {-2, -3}, {1, 3}, {3, 1},
    {-3, 0},  {0, -3},  {-3, 2}, {2, -3}, {-2, 3}, {3, -2}, {0, 3},   {3, 0},   {2, 3}, {3, 2},
};

// Converts to the widget's coordinates, using 64-bit arithmetic that saturates. Example: (500,300)
// with anchors 100.5 and 40 gives (400,260), because half-even rounding turns 100.5 into 100.
TPoint Minus(const TPoint& p, const Ref<IWidget>& widget) {
  return {SaturateInt32(int64_t(p.X) - RoundHalfEven(widget->GetAnchorLeft())),
          SaturateInt32(int64_t(p.Y) - RoundHalfEven(widget->GetAnchorTop()))};
}

bool HasActions(const Ref<ISceneObjectActionCollection>& actions) {
  return actions && actions->Count() > 0;
}

// Points on the edge count as outside.
bool StrictlyInside(const TRect& r, const TPoint& p) {
  return p.X > r.Left && p.X < r.Right && p.Y > r.Top && p.Y < r.Bottom;
}

}  // namespace

// Buttons are indexed 0 left, 1 right and 2 middle; any other message returns the caller's handled
// value unchanged.
bool TPlayPresses::Handle(uint32_t message, const TPoint& point, uint32_t keys, bool handled) {
  switch (message) {
    case input::kMouseMove:
      return Move(point, keys);
    case input::kLeftButtonDown:
      return Press(point, keys, 0);
    case input::kRightButtonDown:
      return Press(point, keys, 1);
    case input::kMiddleButtonDown:
      return Press(point, keys, 2);
    case input::kLeftButtonUp:
    case input::kRightButtonUp:
    case input::kMiddleButtonUp:
      return Release(point, keys,
                     message == input::kLeftButtonUp    ? 0
                     : message == input::kRightButtonUp ? 1
                                                        : 2);
    default:
      return handled;
  }
}

// Any widget of the animation group under the pointer blocks both presses and releases.
bool TPlayPresses::AnimationUnderMouse() {
  return f_.widgets.animations && f_.widgets.animations->WidgetAtPos(screen_.GetMousePos());
}

Ref<IWidget> TPlayPresses::HitAt(const Ref<IWidget>& container, const TPoint& point,
                                 bool skipSelf) {
  if (!container) return nullptr;
  Ref<IWidget> hit = container->WidgetAtPos(point);
  // With skipSelf, hitting the container itself counts as no hit, so a press on its bare area
  // falls through to the next test.
  if (skipSelf && hit.get() == container.get()) return nullptr;
  return hit;
}

Ref<IWidget> TPlayPresses::HitWithRetries(const Ref<IWidget>& container, const TPoint& point,
                                          bool skipSelf) {
  if (Ref<IWidget> hit = HitAt(container, point, skipSelf)) return hit;
  // The first hit wins. The offsets reach at most 3 pixels on each axis, so there are at most 21
  // hit tests.
  for (const TPoint& offset : kRetryOffsets)
    if (Ref<IWidget> hit = HitAt(container, {point.X + offset.X, point.Y + offset.Y}, skipSelf))
      return hit;
  return nullptr;
}

bool TPlayPresses::Press(const TPoint& point, uint32_t, int button) {
  // These are set before the early return, so a blocked press leaves no stale miss or panel flag
  // for the next release.
  miss_ = false;
  fromPanel_ = false;
  carriedAtPress_ = f_.carried.IsCarrying();
  pressPoint_ = point;
  bool result = false;
  if (AnimationUnderMouse() || screen_.IsBlackScreen()) return false;
  const TLevelKind kind = screen_.LevelKind();
  const TPlayLayout& layout = f_.widgets.layout;
  // The scene ends a layout offset below the ui group's top; without a ui group, panelTop stands
  // in.
  const int32_t sceneBottom =
      f_.widgets.ui ? RoundHalfEven(f_.widgets.ui->GetAnchorTop()) + layout.sceneEndBelowUi
                    : layout.panelTop;
  // Find-identical levels keep screen coordinates even while a close-up is open.
  TPoint local = screen_.GetOpenApproach() && kind != TLevelKind::FindIdentical
                     ? Minus(point, screen_.GetOpenApproach())
                     : point;

  if (f_.carried.IsCarrying()) {
    // A right press while carrying is always handled: it drops the thing, or sends it back to the
    // panel.
    if (button == 1) result = true;
    if (f_.carried.Source()) {
      const TPoint tested = screen_.GetOpenApproach() ? local : point;
      if (button == 1 || StrictlyInside(f_.carried.Source()->GetRect(), tested)) {
        f_.carried.Source()->SetVisible(true);
        f_.carried.Drop();
      }
    } else if (button == 1 || screen_.GetMousePos().Y > sceneBottom) {
      f_.carried.ReturnToPanel();
      return result;
    }
  }

  Ref<IWidget> hit;
  // A right press that already handled a carried thing skips the close-up's hit test.
  if (screen_.GetOpenApproach() && !result && point.Y < layout.panelTop) {
    hit = HitWithRetries(screen_.GetOpenApproach(), point, true);
    if (!hit) {
      Ref<IWidget> background = ChildNamed(screen_.GetOpenApproach(), "background_widget");
      if (background) {
        hit = background;
        // A press beside the close-up only closes it: what lies under it waits for the
        // next press.
        if (!background->ContainsPoint(local, false)) {
          bool placed = false;
          // With a thing in hand, a press outside that the level manager accepts as a placement
          // leaves the close-up open.
          if (f_.carried.IsCarrying() && screen_.GetLevelManager() && screen_.GetCurrentObject())
            placed = bool(screen_.GetLevelManager()->PlacementHitTest(
                screen_.GetCurrentObject(), Minus(local, screen_.GetOpenApproach()),
                screen_.GetOpenApproach()->GetName(), screen_.GetScene()));
          if (!placed && kind != TLevelKind::FindIdentical) f_.approaches.Close();
          return true;
        }
      }
    }
  }

  Ref<ISceneObjectDef> object;
  Ref<ISceneObjectLocation> location;
  if (hit) screen_.GetObjectDefs(hit, object, location);
  // In find-identical levels, a hit that is not an identical object, background included, is tried
  // again in the left part and then in the right part.
  if (kind == TLevelKind::FindIdentical && (!hit || hit->GetName() == "background_widget" ||
                                            !object || object->GetObjectType() != otIdentical)) {
    hit = HitWithRetries(f_.widgets.leftPart, local, true);
    if (!hit) hit = HitWithRetries(f_.widgets.rightPart, point, true);
  }
  if (!hit && local.Y < sceneBottom) {
    Ref<IWidget> container =
        screen_.GetOpenApproach() ? screen_.GetOpenApproach() : f_.widgets.objects;
    hit = HitWithRetries(container, point, true);
  }

  if (hit && screen_.GetLevelManager() && screen_.GetObjectDefs(hit, object, location)) {
    FindAttempt(hit, point);
    // If the find closed the screen, the rest of the handler is not run.
    if (f_.level.closed) return true;
    f_.miniGames.UpdateSkipButtons();
    result = true;
  } else if (result || point.Y >= layout.panelTop) {
    if (PanelPress(point)) result = true;
  } else {
    if (screen_.GetLevelManager()) screen_.GetLevelManager()->OnEmptyClick();
    // With a thing in hand a press on nothing is no miss: the release may still place it.
    if (!hit && !f_.carried.IsCarrying()) miss_ = true;
    result = true;
  }

  f_.cursor.ShowPressed(true);
  // A press on the background inside a close-up also counts as a miss.
  if (hit && hit->GetName() == "background_widget") miss_ = true;
  // A right press ends amulet mode.
  if (button == 1) screen_.StopAmulet();
  return result;
}

void TPlayPresses::FindAttempt(const Ref<IWidget>& hit, const TPoint& point) {
  Ref<ISceneObjectDef> object;
  Ref<ISceneObjectLocation> location;
  screen_.GetObjectDefs(hit, object, location);
  // A press on an object ends its hint scenario and stops its shine.
  f_.widgets.KillAnimation("hint_scenario_" + hit->GetName());
  hit->SetProperty("not_shine", Variant(1));
  Ref<ILevelManager> manager = screen_.GetLevelManager();
  switch (object->GetObjectType()) {
    case otActiveArea: {
      // A thing with nothing to do only stands before others: a press on it missed them,
      // and the player is told so as on the bare room.
      if (!f_.amulet.IsMode() && !HasActions(object->GetActions()) &&
          !(location && HasActions(location->GetActions())))
        miss_ = true;
      // Outside amulet mode an active area always activates; in amulet mode it activates only when
      // its location has an open-approach action.
      bool opens = !f_.amulet.IsMode();
      if (!opens && location)
        if (Ref<ISceneObjectActionCollection> actions = location->GetActions())
          for (int i = 0; i < actions->Count() && !opens; ++i)
            if (Ref<ISceneObjectAction> action = actions->GetItem(Variant(i)))
              opens = action->GetActionType() == atOpenApproach;
      if (opens) {
        manager->ActivateAtLocation(hit, object, point, location);
        // Move runs again so the cursor and hover match what the activation opened.
        Move(point, 0);
      }
      break;
    }
    case otIdentical:
      manager->ActivateAtLocation(hit, object, point, location);
      Move(point, 0);
      if (manager->ObjectClicked(hit, object, location, point)) {
        Found(point);
        // A found identical object stops taking presses, so it cannot be found twice.
        hit->SetMouseStop(false);
        hit->SetEnabled(false);
      }
      break;
    default:
      if (manager->ObjectClicked(hit, object, location, point)) Found(point);
      break;
  }
}

bool TPlayPresses::PanelPress(const TPoint& point) {
  Ref<IPanelManager> manager = f_.widgets.PanelManager();
  // The panel is tried only while its items take the mouse.
  if (!manager || !manager->GetItemsMouseStop() || !f_.widgets.panel) return false;
  // The panel's mouse stop is on only for this one hit test.
  f_.widgets.panel->SetMouseStop(true);
  Ref<IWidget> hit = HitWithRetries(f_.widgets.ui, point, true);
  f_.widgets.panel->SetMouseStop(false);
  if (!hit) return false;
  // An item is taken up only when GetSecondFlag is set. The thing carried before is put back
  // first, and the count drops only when Create succeeds.
  if (manager->GetSecondFlag()) {
    Ref<ISceneObjectDef> object = manager->GetItemObjectByWidget(hit, false);
    f_.carried.PutBack();
    if (f_.carried.Create(object, point, true, {0, 0})) {
      manager->DecrementCount(hit);
      f_.widgets.panel->PlaySound("sound_get_from_panel", true, 100);
      screen_.StopAmulet();
    }
  }
  // This is set even when nothing was taken, so the release answers no miss.
  fromPanel_ = true;
  return true;
}

bool TPlayPresses::Release(const TPoint& point, uint32_t, int) {
  if (AnimationUnderMouse() || screen_.IsBlackScreen()) return false;
  bool result = false;
  // Placement is tried only for a thing in hand above the panel.
  if (f_.carried.IsCarrying() && screen_.GetCarriedItem() && screen_.GetLevelManager() &&
      point.Y < f_.widgets.layout.panelTop) {
    TPoint at = screen_.GetOpenApproach() ? Minus(point, screen_.GetOpenApproach()) : point;
    std::string approach =
        screen_.GetOpenApproach() ? screen_.GetOpenApproach()->GetName() : std::string();
    Ref<ISceneObjectDef> carried = screen_.GetCurrentObject();
    Ref<IWidget> target =
        screen_.GetLevelManager()->PlacementHitTest(carried, at, approach, screen_.GetScene());
    Ref<ISceneObjectDef> object;
    Ref<ISceneObjectLocation> location;
    if (target && screen_.GetObjectDefs(target, object, location)) {
      f_.widgets.KillAnimation("hint_scenario_" + target->GetName());
      Ref<ILevelManager> manager = screen_.GetLevelManager();
      manager->AfterActivation(target, object, location);
      // When all locations are enabled, the thing is dropped if no visible widget of it remains,
      // and otherwise it is hidden until it is carried on.
      if (object->GetLocationsAllEnabled()) {
        if (!screen_.FindVisibleObjectWidget(object, gkObjects, nullptr)) f_.carried.Drop();
        else
          f_.carried.HideUntilCarriedOn();
      } else {
        f_.carried.Drop();
      }
      if (manager->ObjectClicked(target, object, location, point)) {
        Found(point);
        result = true;
      }
    } else {
      // Let go where it has no place, the thing stays in hand: it shows so at once, or it
      // would pass for placed. Not on the press that only now took it up in the scene.
      if (carriedAtPress_ || fromPanel_) f_.carried.MarkRefused();
      if (!fromPanel_ && miss_) {
        Missed(point);
        result = true;
      }
    }
  } else if (!fromPanel_ && miss_) {
    Missed(point);
    result = true;
  }
  // The panel is refreshed after every release that is not blocked.
  if (Ref<IPanelManager> manager = f_.widgets.PanelManager()) manager->AfterChange();
  f_.cursor.ShowPressed(false);
  return result;
}

bool TPlayPresses::Move(const TPoint& point, uint32_t) {
  if (f_.carried.IsCarrying()) {
    // The thing carried is the pointer over the scene; over the panel it passes under the
    // panel, and the pointer shows again.
    Ref<ICursor> current = f_.cursor.Current();
    const bool pointerHidden = current && current->GetName() == "none";
    // Example: with panelTop 600, the pointer counts as over the panel from y 602.
    const bool overPanel = point.Y > f_.widgets.layout.panelTop + 1;
    if (overPanel && pointerHidden) f_.cursor.Select("default");
    if (!overPanel && !pointerHidden) f_.cursor.Select("none");
  }
  // While Follow reports true, the move ends here, with no hover or label update.
  if (f_.carried.Follow(screen_.GetMousePos())) return true;
  const TLevelKind kind = screen_.LevelKind();
  Ref<IWidget> hovered;
  if (screen_.GetOpenApproach()) {
    hovered = HitAt(screen_.GetOpenApproach(), point, true);
  } else if (kind == TLevelKind::FindIdentical) {
    hovered = HitAt(f_.widgets.leftPart, point, true);
    if (!hovered) hovered = HitAt(f_.widgets.rightPart, point, true);
  } else {
    hovered = HitAt(f_.widgets.objects, point, true);
  }
  const bool animation = AnimationUnderMouse();
  // The cursor follows hover only in ordinary play: no find-identical level, no amulet, nothing
  // carried, the scene not completed, and no animation under the pointer.
  if (kind != TLevelKind::FindIdentical && !f_.amulet.IsMode() && !f_.carried.IsCarrying() &&
      !(screen_.GetScene() && screen_.GetScene()->IsCompleted()) && !animation) {
    if (point.Y > f_.widgets.layout.panelTop + 1)
      f_.cursor.Reselect();
    else
      f_.cursor.Hover(hovered);
  }
  if (f_.amulet.IsMode())
    f_.amulet.UpdateDarkness(screen_.GetOpenApproach() ? Minus(point, screen_.GetOpenApproach())
                                                       : point);
  if (animation) {
    f_.cursor.Select("default");
  } else if (Ref<IPanelManager> manager = f_.widgets.PanelManager()) {
    manager->ShowItemLabel(point);
  }
  return false;
}

void TPlayPresses::Found(const TPoint& point) {
  f_.scores.Found(point, f_.timer.Clock());
  f_.hint.OnFind();
}

void TPlayPresses::Missed(const TPoint& point) {
  // Misses are ignored while no level runs.
  if (f_.level.noLevelRunning) return;
  // The interface lies over the answer: a miss let go there is answered where it was
  // pressed, in the scene the player sees.
  const bool underInterface =
      f_.widgets.ui && point.Y >= RoundHalfEven(f_.widgets.ui->GetAnchorTop());
  // A place is found by trying spots: there a miss counts but does not hasten the penalty.
  f_.scores.Missed(underInterface ? pressPoint_ : point, f_.timer.Clock(),
                   screen_.LevelKind() != TLevelKind::FindPlaces, f_.timer.IsTimed());
}
