#pragma once
// "Tavelor2GameScreenGame": the play screen. It plays one task of the player's progress
// as a level: it makes the level and panel managers of the task's kind, loads the scene
// through "GS_LevelLoading", judges presses through the level manager, and ends the level
// won or lost with "GS_LevelStat".
//
// Each feature keeps its state in a unit of its own (TPlayFeatures): the timer, the
// scores with the combo and the careless clicks, the hint, the amulet, the carried item,
// the mini-games and quest texts, the approaches and the delayed switches. The screen
// composes them: its life cycle and the screens it opens (this file's .cpp), presses
// (Clicks), the frame (Update), and the managers' operations and the level's end (Level).
//
// Fixed layout (1024 x 768): presses at y 675 or more belong to the item panel, scene
// presses count only above the top of "ui_group" + 56.

#include <cstdint>
#include <string>

#include "gameplay/Tv2GameplayScreen.h"
#include "screens/Tv2PlayFeatures.h"

class TTavelor2GameScreenGame : public TTv2GameplayScreen {
 public:
  static constexpr int32_t kPanelTop = 675;
  static constexpr int32_t kDefaultGivenTime = 600000;
  // The clock shows minutes in two digits: 99:59 is the most it can show.
  static constexpr int32_t kMaxGivenTime = 99 * 60000 + 59999;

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

  // IGameManagersOwner: the play screen's own
  void EnableAmulet(const Ref<IWidget>& target) override { f_.amulet.Enable(target); }
  bool IsAmuletActive() override { return f_.amulet.IsActive(); }
  void StartAmulet() override;
  void StopAmulet() override { f_.amulet.Stop(); }
  void DisableAmulet() override { f_.amulet.Disable(); }
  bool TakeSceneObject(const Ref<IWidget>& objectWidget, const Ref<IWidget>& source, bool force,
                       const TPoint& clickPoint, const TPoint& centre) override;
  void UpdateObjectsLeftCount() override;
  void AddScores(int32_t points) override { f_.scores.Add(points); }
  void TickTimer(int32_t elapsedMs) override;
  void SetInputBlocked(bool value) override;
  void SetBlackScreen(bool value) override;
  void LevelFailed() override;
  void LevelWon() override;
  void WriteLevelStatistics(bool complete) override;
  void CloseGameScreen(const Ref<IParamCollection>& params) override;
  void ShowTutorial() override;
  void EnableSceneObject(const Ref<ISceneObjectDef>& object, bool force) override;
  int32_t GetTimeSinceLastFind() override;
  void QueueDelayedAction(const Ref<IWidget>& widget, bool on, bool approach,
                          int32_t delay) override {
    f_.delayed.Queue(widget, on, approach, delay);
  }
  void OpenApproach(const std::string& name, int32_t delay) override {
    f_.approaches.Open(name, delay);
  }
  void ShowSceneWidget(const Ref<IWidget>& widget, bool on) override;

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

  // Presses
  bool OnMouseDown(const TPoint& point, uint32_t keys, int button);
  bool OnMouseUp(const TPoint& point, uint32_t keys, int button);
  bool OnMouseMove(const TPoint& point, uint32_t keys);
  void OnFound(const TPoint& point);
  void OnWrongClick(const TPoint& point);

  // The hint button pressed: an unsolved mini-game takes the hint first.
  void UseHint();

  // The feature units, for tests and the harness.
  TPlayFeatures& Features() { return f_; }
  bool IsLevelRunning() const { return !noLevelRunning_; }
  bool IsLevelOver() const { return levelOver_; }
  bool IsCompleted() const { return completion_; }

 protected:
  // The managers of a level kind, by their registered names (tests put their own in).
  virtual Ref<IPanelManager> MakePanelManager(int32_t kind);
  virtual Ref<ILevelManager> MakeLevelManager(int32_t kind);

 private:
  // Task parameters.
  Variant TaskParam(const std::string& name, const Variant& def);
  int32_t TaskInt(const std::string& name, int32_t def);
  // The task's "given_time", held to what the clock shows.
  int32_t GivenTime();
  // Tells the author about a task the level cannot play as it is written.
  void WarnAboutTask(const std::string& what);
  std::string TaskText(const std::string& name, const std::string& def = {});
  void SetTaskParam(const std::string& name, const Variant& value);
  // Writes the task's counters when the screen hides or goes.
  void WriteTaskCounters();
  void UpdateFades();
  Ref<IWidget> HitAt(const Ref<IWidget>& container, const TPoint& point, bool skipSelf);
  Ref<IWidget> HitWithRetries(const Ref<IWidget>& container, const TPoint& point, bool skipSelf);
  bool AnimationUnderMouse();
  void FindAttempt(const Ref<IWidget>& hit, const TPoint& point);
  bool PanelPress(const TPoint& point);

  TPlayFeatures f_{*this, openApproach_, carriedItem_, carriedObject_};
  // The screen has closed itself: what remains of a handler would act on the next one.
  bool closed_ = false;
  // The press under way missed, or took an item from the panel.
  bool missFlag_ = false;
  bool fromPanel_ = false;

  std::string participant_;
  Ref<IParamCollection> subScreenParams_;

  bool levelStarted_ = false;
  bool noLevelRunning_ = true;
  bool obscuringSwitch_ = false;
  bool firstClose_ = false;
  bool completion_ = true;
  bool completionPending_ = false;
  bool levelOver_ = false;
  Ref<IWidget> completionScenario_;
  std::string tutorialFactory_;
};
