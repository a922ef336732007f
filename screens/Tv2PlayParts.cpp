/*
 * Finds the play screen's shared widgets by fixed paths and adds small helpers over them: adding
 * widgets to the animation group and killing them there, cursor selection that remembers the name
 * it last chose, and typed reads of a task's parameters. Most helpers do nothing or return the
 * default when the widget, owner, cursor collection or task is absent. Find has to run before the
 * other features read the widgets.
 */
#include "screens/Tv2PlayParts.h"

#include <algorithm>
#include <vector>

#include "foundation/CheckedMath.h"
#include "foundation/Params.h"
#include "foundation/Warnings.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2GameplayScreen.h"
#include "gameplay/Tv2StoryParams.h"

void TPlayWidgets::Find(TGameScreen& screen) {
  panel = Supports<IItemListPanelWidget>(
      screen.FindWidget("ui_group/panel_scrollarea/ui_obj_list_panel"));
  background = screen.FindWidget("background_group");
  objects = screen.FindWidget("objects_group");
  approaches = screen.FindWidget("approaches_group");
  leftObjects = screen.FindWidget("left_part/objects_group");
  rightObjects = screen.FindWidget("right_part/objects_group");
  leftPart = screen.FindWidget("left_part");
  rightPart = screen.FindWidget("right_part");
  ui = screen.FindWidget("ui_group");
  animations = screen.FindWidget("animation_group");
  hintGroup = screen.FindWidget("ui_group/hint_group");
  hintButton = screen.FindWidget("ui_group/hint_group/button_hint");
  hintFront = screen.FindWidget("ui_group/hint_group/image_hint_front");
  hintBack = screen.FindWidget("ui_group/hint_group/image_hint_back");
  hintAfter = screen.FindWidget("ui_group/hint_group/image_hint_after");
  approachObscuring = screen.FindWidget("approach_obscuring_widget");
  obscuring = screen.FindWidget("obscuring_widget");
  blackScreen = screen.FindWidget("black_screen");
  loadingScreen = screen.FindWidget("loading_screen");
  minuteHand = screen.FindWidget("ui_group/clock_minute_arrow");
  secondHand = screen.FindWidget("ui_group/clock_second_arrow");
  timerText = screen.FindWidget("ui_group/ui_level_timer/timer");
  objectsCountText = screen.FindWidget("ui_group/ui_objects_count_text");
  scoresText = screen.FindWidget("ui_group/ui_scores_text");
  // The layout is read from the ui group, so it has to come after ui is found.
  layout = TPlayLayout::Read(ui);
}

void TPlayWidgets::AddToAnimations(const Ref<IWidget>& widget) const {
  if (!widget || !animations) return;
  if (Ref<IWidgetCollection> children = animations->GetChildren()) children->Add(widget);
}

void TPlayWidgets::CoverScene() const {
  if (obscuring) obscuring->SetVisible(true);
  if (blackScreen) {
    blackScreen->SetTransparentLevel(0);
    blackScreen->SetVisible(false);
  }
  if (loadingScreen) {
    loadingScreen->SetTransparentLevel(255);
    loadingScreen->SetVisible(true);
  }
}

void TPlayWidgets::KillAnimation(const std::string& name) const {
  Ref<IWidget> widget = ChildNamed(animations, name);
  if (!widget) return;
  // The widget is marked dead and the dead are removed at once, so a name looked up right after no
  // longer finds it.
  widget->SetDead(true);
  animations->GetChildren()->RemoveDead();
}

Ref<ICursor> TPlayCursor::Current() {
  IGameScreenOwner* owner = screen_.GetOwner();
  Ref<ICursorCollection> cursors = owner ? owner->GetCursors() : nullptr;
  return cursors ? cursors->GetCurrentCursor() : nullptr;
}

void TPlayCursor::Select(const std::string& name) {
  IGameScreenOwner* owner = screen_.GetOwner();
  Ref<ICursorCollection> cursors = owner ? owner->GetCursors() : nullptr;
  // A successful SetCursor returns true and ends the call here; only a failed "default" gets the
  // fallback.
  if (!cursors || cursors->SetCursor(name)) return;
  // "default" is the game's default cursor, whatever the game file names it: a thing put
  // down gives the pointer back.
  constexpr std::string_view kDefaultCursor = "default";
  if (name == kDefaultCursor) cursors->SetCursor(cursors->GetDefaultCursorName());
}

void TPlayCursor::Reselect() {
  Ref<ICursor> current = Current();
  if (!current) return;
  // The name is recorded so that Hover compares against the cursor now actually in use.
  name_ = current->GetName();
  Select(name_);
}

void TPlayCursor::Hover(const Ref<IWidget>& widget) {
  Ref<ICursor> current = Current();
  std::string currentName = current ? current->GetName() : std::string();
  std::string name =
      widget ? widget->GetPropertyDef("cursor", Variant(currentName)).ToString() : currentName;
  if (name.empty()) name = currentName;
  // With no change, the cursor is neither reselected nor reset to its unpressed image.
  if (name == name_) return;
  // The cursor being left returns to its unpressed image before another one is selected.
  ShowPressed(false);
  Select(name);
  name_ = name;
}

void TPlayCursor::ShowPressed(bool pressed) {
  Ref<ICursor> cursor = Current();
  Ref<IWidget> widget = cursor ? cursor->GetWidget() : nullptr;
  if (!widget) return;
  // The image going away stops first, so that only the one shown plays.
  if (Ref<IWidget> leaving = widget->FindWidget(pressed ? "unpressed" : "pressed")) {
    leaving->SetVisible(false);
    leaving->SetPaused(true);
  }
  if (Ref<IWidget> shown = widget->FindWidget(pressed ? "pressed" : "unpressed")) {
    shown->SetVisible(true);
    shown->Restart();
  }
}

Ref<IWidget> MakePlayWidget(TGameScreen& screen, const std::string& factory,
                            const Ref<IParamCollection>& params) {
  if (factory.empty()) return nullptr;
  // A null parameter collection is replaced by a new one, so factories always receive a
  // collection.
  return screen.CreateWidget(factory, params ? params : NewParamCollection());
}

Variant TPlayTask::Param(const std::string& name, const Variant& def) const {
  return task_ ? task_->GetParamValueDef(name, def) : def;
}

int32_t TPlayTask::Int(const std::string& name, int32_t def) const {
  Variant value = Param(name, Variant(def));
  // An integer saturates to the int32 range, for example 3000000000 becomes 2147483647. A real
  // number is truncated with saturation. Anything else gives def.
  std::optional<int64_t> number = value.TryInt();
  if (!number) {
    std::optional<double> real = value.TryDouble();
    return real ? TruncSat(*real) : def;
  }
  return SaturateInt32(*number);
}

std::string TPlayTask::Text(const std::string& name, const std::string& def) const {
  Variant value = Param(name, Variant(def));
  // A clear value falls back to def, just like an absent one.
  return value.IsClear() ? def : value.ToString();
}

void TPlayTask::Set(const std::string& name, const Variant& value) const {
  if (task_) task_->SetParamValue(name, value);
}

int32_t TPlayTask::GivenTime() const {
  // The value is capped above only. For example, 7200000 becomes 5999999, and a negative value
  // passes through unchanged.
  return std::min(Int("given_time", kDefaultGivenTime), kMaxGivenTime);
}

void TPlayTask::Warn(const std::string& what) const {
  // Tasks are written in the scenario; a player's progress holds copies of them.
  if (task_)
    ::Warn(DefaultScenarioFileName,
           ScenarioTaskPosition(task_->GetName()) + "task \"" + task_->GetName() + "\": " + what);
}

// The children of a group as they are now: handlers may change the group.
std::vector<Ref<IWidget>> ChildrenOf(const Ref<IWidget>& group) {
  // Returns a copy taken now, so handlers that add or remove children do not disturb the loop over
  // it. Null children are left out.
  std::vector<Ref<IWidget>> result;
  Ref<IWidgetCollection> children = group ? group->GetChildren() : nullptr;
  if (!children) return result;
  result.reserve(children->Count());
  for (int i = 0; i < children->Count(); ++i)
    if (Ref<IWidget> child = children->GetByIndex(i)) result.push_back(child);
  return result;
}
