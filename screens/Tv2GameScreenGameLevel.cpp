// The play screen's tutorial text and the end of a level: won, lost, its statistics and
// the screen's close.

#include <cmath>

#include "foundation/CheckedMath.h"
#include "foundation/Params.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "screens/Tv2GameScreenGame.h"

// ---------------------------------------------------------------------------------------
// Tutorial

void TTavelor2GameScreenGame::ShowTutorial() {
  // With no tutorial factory, no tutorial is shown.
  if (tutorialFactory_.empty()) return;
  Ref<IParamCollection> params = NewParamCollection();
  // The text key joins the case and task names: case "c1" and task "t2" give
  // "%ingame_tutorial_c1_t2%". Without a current case the widget is still made, but with empty
  // params.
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
  f_.level.completion = true;
  const TLevelKind kind = LevelKind();
  // Every kind but FindIdentical leaves its approach before the level is marked won.
  if (kind != TLevelKind::FindIdentical) f_.approaches.Leave();
  task_->SetCompleted(true);
  if (scene_) scene_->SetCompleted(true);
  if (previousScene_) previousScene_->SetCompleted(true);
  std::string sound = taskParams_.Text("sound_complete_scene");
  // The task's own sound wins; otherwise the amulet's use picks between the two level sounds.
  if (sound.empty())
    sound = f_.amulet.WasEnabled() ? "sound_level_complete_voodoo" : "sound_level_complete";
  if (Ref<IParamCollection> params = task_->GetParams()) {
    f_.widgets.AddToAnimations(
        MakePlayWidget(*this, taskParams_.Text("ingame_win_factory"), nullptr));
    // A task that sets this to "no" skips the statistics screen and closes at once; a missing
    // value counts as "yes".
    if (taskParams_.Text("levelstat_after_task", "yes") == "no") {
      CloseGameScreen(params);
      PlaySound(sound);
      return;
    }
  }
  if (kind == TLevelKind::FindPlaces) {
    f_.widgets.AddToAnimations(MakePlayWidget(*this, "win_first_date_level_anim", nullptr));
    inputBlocked_ = true;
  } else {
    f_.widgets.AddToAnimations(MakePlayWidget(*this, "win_level_anim", nullptr));
    f_.level.obscuringSwitch = false;
    SetInputBlocked(true);
  }
  f_.level.noLevelRunning = true;
  PlaySound(sound);
  f_.cursor.Reselect();
}

void TTavelor2GameScreenGame::LevelFailed() {
  f_.timer.Set(0);
  f_.level.over = true;
  f_.level.completion = false;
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
  // What the level earned before it was left half-played, already in the player's stored
  // total: the statistics count it as the level's too.
  params->SetValue("level_scores_kept", Variant(taskParams_.Int("scores", 0)));
  const int64_t given = f_.timer.IsTimed() ? taskParams_.GivenTime() : 0;
  // Spent time is what was given (zero when untimed) plus what was banked, minus the timer's
  // value. The absolute value covers a negative difference. Example: untimed, value 95500 and
  // nothing banked gives -95500 ms; 95.5 s rounds half-to-even to 96.
  const int64_t spent = given + f_.timer.Banked() - f_.timer.Value();
  params->SetValue("time",
                   Variant(SaturateInt32(RoundHalfEven64(std::fabs(double(spent)) / 1000))));
  // Counts as complete only when the caller says so and LevelWon has run.
  params->SetValue("complete", Variant(complete && f_.level.completion));
  params->SetValue("level_statistic", Variant(taskParams_.Text("level_statistic")));
  params->SetValue("tasktype", Variant(int(task_->GetTaskType())));
  params->SetValue("task", Variant(task_->GetName()));
  if (scene_) params->SetValue("participant", scene_->GetParamValueDef("participant", Variant("")));
  params->SetValue("participant", Variant(participant_));
  if (scene_ && levelManager_)
    params->SetValue("scenename", scene_->GetParamValueDef("scenename", Variant("")));
  Ref<IPanelManager> manager = f_.widgets.PanelManager();
  // HiddenParts levels report the panel's item prefix; other kinds report the level manager's
  // activation sequence.
  if (LevelKind() == TLevelKind::HiddenParts && manager)
    params->SetValue("object_names", Variant(manager->GetItemPrefix()));
  else if (levelManager_)
    params->SetValue("object_names", Variant(levelManager_->GetActivateSequence(scene_)));
  if (previousScene_)
    params->SetValue("participant2", previousScene_->GetParamValueDef("participant", Variant("")));
  params->SetValue("hints_used", Variant(f_.hint.Used()));
  params->SetValue("wrong_clicks", Variant(f_.scores.WrongClicks()));
  f_.cursor.Reselect();
  // The results stand over the place just played, darkened under them.
  if (f_.widgets.obscuring) f_.widgets.obscuring->SetVisible(true);
  if (owner_ && owner_->ShowScreen("GS_LevelStat", params)) {
    // The statistics screen has the points now; refused, they stay with the level.
    f_.scores.SetShown(0);
    f_.scores.ClearPending();
    return;
  }
  // When the statistics screen is refused, the darkening is taken away again and the screen closes
  // with the points still on the level.
  if (f_.widgets.obscuring) f_.widgets.obscuring->SetVisible(false);
  CloseGameScreen(task_->GetParams());
}

void TTavelor2GameScreenGame::CloseGameScreen(const Ref<IParamCollection>& params) {
  // The first call only starts the closing animation and returns; the real close comes on a later
  // call.
  if (f_.level.firstClose) {
    f_.level.firstClose = false;
    if (Ref<IWidget> animation = MakePlayWidget(*this, "close_gamescreen_anim", params)) {
      f_.widgets.AddToAnimations(animation);
      f_.level.obscuringSwitch = false;
      inputBlocked_ = true;
      if (f_.widgets.obscuring) f_.widgets.obscuring->SetVisible(false);
      return;
    }
    // Without the animation nothing would call back: the screen closes at once.
  }
  // The task's own parameters are saved with the progress: the result is a copy.
  Ref<IParamCollection> result = params ? CloneParams(params) : NewParamCollection();
  if (task_) {
    // A completed task asks for the diary to be shown.
    if (task_->IsCompleted()) result->SetValue("show_diary", Variant(1));
    result->SetValue("end_screen_name", Variant(taskParams_.Text("end_screen_name")));
  }
  // The flag records whether Close succeeded. OnMouseDown checks it to stop after a find that
  // closed the screen.
  f_.level.closed = Close(result);
}
