// The play screen's frame: the level clock, delayed switches, fades, the timer, the score
// count-up, the hint button, the quest text, the completion of the level and the idle
// shine; the screen's input blocking and black screen.

#include "foundation/CheckedMath.h"
#include "foundation/Params.h"
#include "screens/Tv2GameScreenGame.h"

namespace {

constexpr int32_t kLoadingFadeStep = 30;
constexpr int32_t kBlackFadeStep = 40;

}  // namespace

// ---------------------------------------------------------------------------------------
// The frame

void TTavelor2GameScreenGame::Update(int32_t dt) {
  TTv2GameplayScreen::Update(dt);
  // A close-up hidden by its own data (a won game's feedback) is closed, so that the
  // presses go to the scene the player sees again.
  if (openApproach_ && !openApproach_->IsVisible()) f_.approaches.Close();
  f_.timer.Advance(dt);
  f_.delayed.Process(dt, [this](const TPlayDelayedSwitches::TEntry& entry) {
    if (entry.approach)
      f_.approaches.Open(entry.widget->GetName(), 0);
    else
      ShowSceneWidget(entry.widget, entry.on);
    return !closed_;
  });
  UpdateFades();
  TickTimer(dt);
  if (closed_) return;
  f_.scores.Add(0);
  if (!f_.amulet.IsMode()) f_.hint.Update();
  f_.miniGames.WatchQuest();
  if (levelManager_) levelManager_->Update();
  if (closed_) return;
  if (!userGameData_ || userGameData_->GetDebugMode() == 0) {
    if (completionPending_ && (!completionScenario_ || completionScenario_->IsDead())) {
      completionPending_ = false;
      levelOver_ = true;
      f_.cursor.Reselect();
      LevelWon();
      if (closed_) return;
    }
    if (levelManager_ && levelManager_->AllObjectsFound() && !levelOver_ &&
        !(completionScenario_ && !completionScenario_->IsDead())) {
      completionPending_ = true;
      completionScenario_ = levelManager_->RunSceneAction("complete_scene", NewParamCollection());
      f_.widgets.AddToAnimations(completionScenario_);
    }
  }
  f_.hint.Idle(dt, f_.amulet.IsMode());
}

void TTavelor2GameScreenGame::TickTimer(int32_t elapsed) {
  if (inputBlocked_ || f_.miniGames.IsQuestShowing()) return;
  std::optional<int32_t> charge = f_.timer.Step(elapsed);
  if (!charge) {
    LevelFailed();
    return;
  }
  f_.scores.Decay(*charge, f_.timer.Clock());
  f_.hint.Charge(*charge);
  f_.timer.Show();
}

void TTavelor2GameScreenGame::UpdateObjectsLeftCount() {
  if (levelManager_) f_.scores.ShowObjectsLeft(levelManager_->LeftToFindCount());
}

int32_t TTavelor2GameScreenGame::GetTimeSinceLastFind() {
  return f_.scores.SinceLastFind(f_.timer.Clock());
}

void TTavelor2GameScreenGame::UseHint() {
  if (!f_.miniGames.Hint()) f_.hint.Use();
}

// ---------------------------------------------------------------------------------------
// Input blocking, black screen, fades

void TTavelor2GameScreenGame::SetInputBlocked(bool value) {
  if (noLevelRunning_) return;
  inputBlocked_ = value;
  if (f_.widgets.obscuring) f_.widgets.obscuring->SetVisible(obscuringSwitch_ && value);
  if (Ref<IWidget> activation = ChildNamed(f_.widgets.animations, "hint_activation"))
    activation->SetPaused(value);
}

void TTavelor2GameScreenGame::SetBlackScreen(bool value) {
  blackScreen_ = value;
  const Ref<IWidget>& black = f_.widgets.blackScreen;
  if (value && black && !black->IsVisible()) {
    black->SetTransparentLevel(0);
    black->SetVisible(true);
  }
}

void TTavelor2GameScreenGame::UpdateFades() {
  if (inputBlocked_) return;
  const Ref<IWidget>& loading = f_.widgets.loadingScreen;
  if (loading && loading->IsVisible()) {
    int32_t level = loading->GetTransparentLevel();
    if (level <= kLoadingFadeStep)
      loading->SetVisible(false);
    else
      loading->SetTransparentLevel(level - kLoadingFadeStep);
  }
  const Ref<IWidget>& black = f_.widgets.blackScreen;
  if (black && black->IsVisible()) {
    int32_t level = black->GetTransparentLevel();
    if (blackScreen_ && level < 255) {
      black->SetTransparentLevel(std::min(255, level + kBlackFadeStep));
    } else if (!blackScreen_ && level > 0) {
      if (level <= kBlackFadeStep) {
        black->SetTransparentLevel(0);
        black->SetVisible(false);
      } else {
        black->SetTransparentLevel(level - kBlackFadeStep);
      }
    }
  }
}
