// The play screen's operations for the managers: the scene widgets they switch and the
// objects they enable, the amulet's start, the tutorial text and the end of a level.

#include <cmath>

#include "foundation/CheckedMath.h"
#include "foundation/Params.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "screens/Tv2GameScreenGame.h"

namespace {

// The children of a group as they are now: handlers may change the group.
std::vector<Ref<IWidget>> ChildrenOf(const Ref<IWidget>& group) {
  std::vector<Ref<IWidget>> result;
  Ref<IWidgetCollection> children = group ? group->GetChildren() : nullptr;
  if (!children) return result;
  result.reserve(children->Count());
  for (int i = 0; i < children->Count(); ++i)
    if (Ref<IWidget> child = children->GetByIndex(i)) result.push_back(child);
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Scene widgets and approaches

void TTavelor2GameScreenGame::ShowSceneWidget(const Ref<IWidget>& widget, bool on) {
  if (!widget) return;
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

void TTavelor2GameScreenGame::EnableSceneObject(const Ref<ISceneObjectDef>& object, bool force) {
  if (!object) return;
  int32_t n = 1;
  if (object->GetObjectType() != otDisposable)
    if (Ref<IPanelManager> manager = f_.widgets.PanelManager()) n = manager->GetRemainingCount(object);
  if (n <= 0) return;
  const std::string used = levelManager_ ? levelManager_->GetActivateSequence(scene_) : "";
  if (Ref<ISceneObjectLocationCollection> locations = object->GetLocations()) {
    for (int i = 0; i < locations->Count(); ++i) {
      Ref<ISceneObjectLocation> location = locations->GetItem(Variant(i));
      Ref<IWidget> widget = FindSceneObjectWidget(object, location, gkObjects);
      if (!widget || !levelManager_ || widget->IsMouseStop()) continue;
      if (used.find(";" + object->GetName() + "/" + location->GetName() + ";") != std::string::npos)
        continue;
      if (force || !widget->IsPaused()) widget->SetMouseStop(true);
    }
  }
  if (n <= 1 || LevelKind() != 1) return;
  const std::string caption = object->GetCaption();
  auto enableSameCaption = [&](const Ref<IWidget>& group) {
    for (const Ref<IWidget>& child : ChildrenOf(group)) {
      Ref<ISceneObjectDef> other = GetWidgetObjectDef(child);
      if (other && other->GetObjectType() == otHiddenObject && other->GetCaption() == caption)
        child->SetMouseStop(true);
    }
  };
  enableSameCaption(f_.widgets.objects);
  for (const Ref<IWidget>& approach : ChildrenOf(f_.widgets.approaches)) enableSameCaption(approach);
}

// ---------------------------------------------------------------------------------------
// The amulet

void TTavelor2GameScreenGame::StartAmulet() {
  if (f_.amulet.Start()) OnMouseMove(GetMousePos(), 0);
}

// ---------------------------------------------------------------------------------------
// Tutorial

void TTavelor2GameScreenGame::ShowTutorial() {
  if (tutorialFactory_.empty()) return;
  Ref<IParamCollection> params = NewParamCollection();
  if (task_ && userGameData_)
    if (Ref<IUGDCase> current = userGameData_->CurrentCase()) {
      params->SetValue(
          "text", Variant("%ingame_tutorial_" + current->GetName() + "_" + task_->GetName() + "%"));
      params->SetValue("play_mode", Variant(int(userGameData_->GetPlayMode())));
    }
  f_.widgets.AddToAnimations(MakePlayWidget(*this, tutorialFactory_, params));
}

// ---------------------------------------------------------------------------------------
// The level's end

void TTavelor2GameScreenGame::LevelWon() {
  if (!task_) return;
  f_.carried.Drop();
  completion_ = true;
  const int32_t kind = LevelKind();
  if (kind != 2) f_.approaches.Leave();
  task_->SetCompleted(true);
  if (scene_) scene_->SetCompleted(true);
  if (previousScene_) previousScene_->SetCompleted(true);
  std::string sound = TaskText("sound_complete_scene");
  if (sound.empty())
    sound = f_.amulet.WasEnabled() ? "sound_level_complete_voodoo" : "sound_level_complete";
  if (Ref<IParamCollection> params = task_->GetParams()) {
    f_.widgets.AddToAnimations(MakePlayWidget(*this, TaskText("ingame_win_factory"), nullptr));
    if (TaskText("levelstat_after_task", "yes") == "no") {
      CloseGameScreen(params);
      PlaySound(sound);
      return;
    }
  }
  if (kind == 4) {
    f_.widgets.AddToAnimations(MakePlayWidget(*this, "win_first_date_level_anim", nullptr));
    inputBlocked_ = true;
  } else {
    f_.widgets.AddToAnimations(MakePlayWidget(*this, "win_level_anim", nullptr));
    obscuringSwitch_ = false;
    SetInputBlocked(true);
  }
  noLevelRunning_ = true;
  PlaySound(sound);
  f_.cursor.Reselect();
}

void TTavelor2GameScreenGame::LevelFailed() {
  f_.timer.Set(0);
  levelOver_ = true;
  completion_ = false;
  f_.cursor.Reselect();
  ResetTaskProgress();
  f_.widgets.AddToAnimations(MakePlayWidget(*this, "loose_level_anim", nullptr));
  PlaySound("sound_level_failed");
  SetInputBlocked(true);
}

void TTavelor2GameScreenGame::WriteLevelStatistics(bool complete) {
  if (!task_) return;
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("scores",
                   Variant(SaturateInt32(int64_t(f_.scores.Shown()) + f_.scores.Pending())));
  const int64_t given = f_.timer.IsTimed() ? GivenTime() : 0;
  const int64_t spent = given + f_.timer.Banked() - f_.timer.Value();
  params->SetValue("time",
                   Variant(SaturateInt32(RoundHalfEven64(std::fabs(double(spent)) / 1000))));
  params->SetValue("complete", Variant(complete && completion_));
  params->SetValue("level_statistic", Variant(TaskText("level_statistic")));
  params->SetValue("tasktype", Variant(int(task_->GetTaskType())));
  params->SetValue("task", Variant(task_->GetName()));
  if (scene_) params->SetValue("participant", scene_->GetParamValueDef("participant", Variant("")));
  params->SetValue("participant", Variant(participant_));
  if (scene_ && levelManager_)
    params->SetValue("scenename", scene_->GetParamValueDef("scenename", Variant("")));
  Ref<IPanelManager> manager = f_.widgets.PanelManager();
  if (LevelKind() == 3 && manager)
    params->SetValue("object_names", Variant(manager->GetItemPrefix()));
  else if (levelManager_)
    params->SetValue("object_names", Variant(levelManager_->GetActivateSequence(scene_)));
  if (previousScene_)
    params->SetValue("participant2", previousScene_->GetParamValueDef("participant", Variant("")));
  params->SetValue("hints_used", Variant(f_.hint.Used()));
  params->SetValue("wrong_clicks", Variant(f_.scores.WrongClicks()));
  f_.cursor.Reselect();
  if (owner_ && owner_->ShowScreen("GS_LevelStat", params)) {
    // The statistics screen has the points now; refused, they stay with the level.
    f_.scores.SetShown(0);
    f_.scores.ClearPending();
    return;
  }
  CloseGameScreen(task_->GetParams());
}

void TTavelor2GameScreenGame::CloseGameScreen(const Ref<IParamCollection>& params) {
  if (firstClose_) {
    firstClose_ = false;
    if (Ref<IWidget> animation = MakePlayWidget(*this, "close_gamescreen_anim", params)) {
      f_.widgets.AddToAnimations(animation);
      obscuringSwitch_ = false;
      inputBlocked_ = true;
      if (f_.widgets.obscuring) f_.widgets.obscuring->SetVisible(false);
      return;
    }
    // Without the animation nothing would call back: the screen closes at once.
  }
  // The task's own parameters are saved with the progress: the result is a copy.
  Ref<IParamCollection> result = params ? CloneParams(params) : NewParamCollection();
  if (task_) {
    if (task_->IsCompleted()) result->SetValue("show_diary", Variant(1));
    result->SetValue("end_screen_name", Variant(TaskText("end_screen_name")));
  }
  closed_ = Close(result);
}
