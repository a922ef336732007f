#pragma once
// "Tavelor2GameScreenGame": the play screen. It plays one task of the player's progress
// as a level: it makes the level and panel managers of the task's kind, loads the scene
// through "GS_LevelLoading", judges presses through the level manager, and ends the level
// won or lost with "GS_LevelStat".
//
// Each feature keeps its state in a unit of its own (TPlayFeatures, beneath): the timer,
// the scores with the combo and the careless clicks, the hint, the amulet, the carried
// item, the mini-games and quest texts, the approaches, the delayed switches and the
// presses. The screen composes them: its life cycle and the screens it opens (this file's
// .cpp), the frame (Update), and the level's end (Level).

#include <cstdint>
#include <string>

#include "screens/Tv2PlayFeatureScreen.h"

class TTavelor2GameScreenGame : public TPlayFeatureScreen {
 public:
  // TGameScreen
  void SetOwner(IGameScreenOwner* owner) override;
  void OnShow(const Ref<IParamCollection>& params) override;
  void OnShown(const Ref<IParamCollection>& params) override;
  void Hide() override;
  void ReleaseOwner() override;
  void Deactivate() override;
  void OnActivateApp(bool active) override;
  bool HandleKey(uint32_t message, uintptr_t keyCode, intptr_t keyData) override;
  bool HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) override;
  void OnChildClosed(const std::string& name, const Ref<IParamCollection>& result) override;
  void OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) override;
  void Update(int32_t dt) override;

  // IGameManagersOwner: what takes the whole screen
  void TickTimer(int32_t elapsedMs) override;
  void SetInputBlocked(bool value) override;
  void LevelFailed() override;
  void LevelWon() override;
  void WriteLevelStatistics(bool complete) override;
  void CloseGameScreen(const Ref<IParamCollection>& params) override;
  void ShowTutorial() override;

  // Set-up and start
  void ReadUserGameData(const Ref<IParamCollection>& params);
  void SetupTaskUi();
  void ShowTaskLabel(const Ref<IParamCollection>& params);
  void SetupLevel();
  void StartLevel();
  void ShowTaskQuest();
  void ClearScene();
  void ResetTaskProgress();
  void Restart();
  void QuitToMenu();
  void OpenGameMenu();
  void OpenDiary();
  void ShineDiaryButton();

 protected:
  // The managers of a level kind, by their registered names (tests put their own in).
  virtual Ref<IPanelManager> MakePanelManager(TLevelKind kind);
  virtual Ref<ILevelManager> MakeLevelManager(TLevelKind kind);

 private:
  // Writes the task's counters when the screen hides or goes.
  void WriteTaskCounters();
  // Marks the level's scenes as left half-played by the task (or not), and keeps its clock.
  void KeepUnfinishedLevel();

  TPlayTask taskParams_{task_};
  std::string participant_;
  Ref<IParamCollection> subScreenParams_;
  std::string tutorialFactory_;
};
