// The play screen's frame: the level clock, delayed switches, fades, the timer, the score
// count-up, the hint button, the quest text, the completion of the level and the idle
// shine; the screen's input blocking.

#include "foundation/CheckedMath.h"
#include "foundation/Params.h"
#include "screens/Tv2GameScreenGame.h"

namespace {

constexpr int32_t kLoadingFadeStep = 30;
constexpr int32_t kBlackFadeStep = 40;

// The loading picture fades out after the start; the black screen fades in and out.
void UpdateFades(const TPlayWidgets& widgets, bool blackScreen) {
  const Ref<IWidget>& loading = widgets.loadingScreen;
  if (loading && loading->IsVisible()) {
    int32_t level = loading->GetTransparentLevel();
    if (level <= kLoadingFadeStep)
      loading->SetVisible(false);
    else
      loading->SetTransparentLevel(level - kLoadingFadeStep);
  }
  const Ref<IWidget>& black = widgets.blackScreen;
  if (black && black->IsVisible()) {
    int32_t level = black->GetTransparentLevel();
    if (blackScreen && level < 255) {
      black->SetTransparentLevel(std::min(255, level + kBlackFadeStep));
    } else if (!blackScreen && level > 0) {
      if (level <= kBlackFadeStep) {
        black->SetTransparentLevel(0);
        black->SetVisible(false);
      } else {
        black->SetTransparentLevel(level - kBlackFadeStep);
      }
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The frame

void TTavelor2GameScreenGame::Update(int32_t dt) {
  TPlayFeatureScreen::Update(dt);
  // A close-up hidden by its own data (a won game's feedback) is closed, so that the
  // presses go to the scene the player sees again.
  if (openApproach_ && !openApproach_->IsVisible()) f_.approaches.Close();
  f_.timer.Advance(dt);
  f_.delayed.Process(dt, [this](const TPlayDelayedSwitches::TEntry& entry) {
    if (entry.approach)
      f_.approaches.Open(entry.widget->GetName(), 0);
    else
      ShowSceneWidget(entry.widget, entry.on);
    return !f_.level.closed;
  });
  if (!inputBlocked_) UpdateFades(f_.widgets, blackScreen_);
  TickTimer(dt);
  if (f_.level.closed) return;
  f_.scores.Add(0);
  if (!f_.amulet.IsMode()) f_.hint.Update();
  f_.miniGames.WatchQuest();
  if (levelManager_) levelManager_->Update();
  if (f_.level.closed) return;
  if (!userGameData_ || userGameData_->GetDebugMode() == 0) {
    if (f_.level.completionPending &&
        (!f_.level.completionScenario || f_.level.completionScenario->IsDead())) {
      f_.level.completionPending = false;
      f_.level.over = true;
      f_.cursor.Reselect();
      LevelWon();
      if (f_.level.closed) return;
    }
    if (levelManager_ && levelManager_->AllObjectsFound() && !f_.level.over &&
        !(f_.level.completionScenario && !f_.level.completionScenario->IsDead())) {
      // The level's ending shows over the scene, not over the close-up where the last
      // thing was found.
      f_.approaches.CloseAll();
      f_.level.completionPending = true;
      f_.level.completionScenario =
          levelManager_->RunSceneAction("complete_scene", NewParamCollection());
      f_.widgets.AddToAnimations(f_.level.completionScenario);
    }
  }
  f_.hint.Idle(dt, f_.amulet.IsMode());
}

void TTavelor2GameScreenGame::TickTimer(int32_t elapsed) {
  if (inputBlocked_ || f_.miniGames.IsQuestShowing()) return;
  // Everything is found: the level is won, whatever the clock says while the scene's own
  // ending (a letter the player reads at leisure) still shows.
  if (f_.level.completionPending) return;
  std::optional<int32_t> charge = f_.timer.Step(elapsed);
  if (!charge) {
    LevelFailed();
    return;
  }
  f_.scores.Decay(*charge, f_.timer.Clock());
  f_.hint.Charge(*charge);
  f_.timer.Show();
}

// ---------------------------------------------------------------------------------------
// Input blocking

void TTavelor2GameScreenGame::SetInputBlocked(bool value) {
  if (f_.level.noLevelRunning) return;
  inputBlocked_ = value;
  if (f_.widgets.obscuring) f_.widgets.obscuring->SetVisible(f_.level.obscuringSwitch && value);
  if (Ref<IWidget> activation = ChildNamed(f_.widgets.animations, "hint_activation"))
    activation->SetPaused(value);
}
