/*
 * Runs one task's level. OnShow reads the case, stage and task named in the parameters, clears the
 * previous scene and sets up the task's interface. OnShown builds the panel and level managers for
 * the level kind and opens the loading screen, and OnChildClosed starts the level once that screen
 * closes. The shared state is the feature bundle f_, task_, taskParams_ and levelManager_. Hide
 * and ReleaseOwner write the task's counters back before ClearScene drops the scene. The diary,
 * menu and level-statistics screens open over this one, and OnChildClosed decides whether to
 * resume, restart or close.
 */
#include "screens/Tv2GameScreenGame.h"

#include <algorithm>

#include "engine/EngineRoutines.h"
#include "foundation/CheckedMath.h"
#include "foundation/MultiLanguages.h"
#include "foundation/Params.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2SceneGenerator.h"
#include "platform/InputConstants.h"
#include "screens/Tv2ProgressRecords.h"
#include "shell/ControlReactions.h"
#include "shell/WidgetClasses.h"

namespace {

// Keys of a ";"-list, each entry compared whole: the first entry has no ";" before it.
std::string WithoutEntry(const std::string& list, const std::string& key) {
  // Walks the ";"-separated entries, dropping empty ones and exact matches and ending every kept
  // entry with ";". For example, "a;key;b" without "key" becomes "a;b;", and "keyx;key" becomes
  // "keyx;".
  std::string result;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string_view entry(list.data() + start, end - start);
    if (!entry.empty() && entry != key) {
      result.append(entry);
      result += ';';
    }
    // Past the last entry, start moves beyond the list's size and the loop ends.
    start = end + 1;
  }
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The managers

Ref<IPanelManager> TTavelor2GameScreenGame::MakePanelManager(TLevelKind kind) {
  std::string_view name = PanelManagerName(kind);
  // A level kind with no manager name gets no panel manager at all.
  if (name.empty()) return nullptr;
  return Supports<IPanelManager>(CreateNamedObject(name, "Panel"));
}

Ref<ILevelManager> TTavelor2GameScreenGame::MakeLevelManager(TLevelKind kind) {
  std::string_view name = LevelManagerName(kind);
  if (name.empty()) return nullptr;
  return Supports<ILevelManager>(CreateNamedObject(name, "LevelManager"));
}

// ---------------------------------------------------------------------------------------
// Attachment, showing, hiding

void TTavelor2GameScreenGame::SetOwner(IGameScreenOwner* owner) {
  TPlayFeatureScreen::SetOwner(owner);
  // Widgets are looked up and the timer attached only after the base class has taken the owner.
  f_.widgets.Find(*this);
  f_.timer.Attach();
  openApproach_ = nullptr;
}

void TTavelor2GameScreenGame::OnShow(const Ref<IParamCollection>& params) {
  TPlayFeatureScreen::OnShow(params);
  f_.level.closed = false;
  f_.level.started = false;
  // subScreenParams_ is never null after OnShow, and OpenGameMenu reads it without a check.
  subScreenParams_ = params ? params : NewParamCollection();
  // With show_diary 1, the parameters go straight on to the diary and the scene is neither cleared
  // nor set up.
  if (params && params->GetValue("show_diary").ToInt() == 1) {
    f_.cursor.Reselect();
    if (owner_) owner_->ShowScreen("GS_Diary", params);
    return;
  }
  f_.level.firstClose = true;
  ClearScene();
  // SetupTaskUi reads the timed mode that ReadUserGameData has just set, so this order is needed.
  ReadUserGameData(params);
  SetupTaskUi();
  ShowTaskLabel(params);
}

void TTavelor2GameScreenGame::OnShown(const Ref<IParamCollection>& params) {
  TPlayFeatureScreen::OnShown(params);
  if (params && params->GetValue("show_diary").ToInt() != 0) return;
  SetupLevel();
  if (Ref<IWidget> amulet = f_.widgets.Ui("button_amulet")) amulet->SetEnabled(false);
}

void TTavelor2GameScreenGame::ReadUserGameData(const Ref<IParamCollection>& params) {
  userGameData_ = PublishedProgress(owner_);
  case_ = nullptr;
  stage_ = nullptr;
  task_ = nullptr;
  if (!userGameData_) return;
  auto param = [&](const char* name) {
    return params ? params->GetValue(name).ToString() : std::string();
  };
  // Case, stage and task are looked up by name, each inside the one before it. A name that is not
  // found leaves that item and every later one null.
  if (Ref<IUGDCaseCollection> cases = userGameData_->GetCases())
    case_ = cases->GetItem(Variant(param("case")));
  if (case_)
    if (Ref<IUGDStageCollection> stages = case_->GetStages())
      stage_ = stages->GetItem(Variant(param("stage")));
  if (stage_)
    if (Ref<IUGDTaskCollection> tasks = stage_->GetTasks())
      task_ = tasks->GetItem(Variant(param("task")));
  // Play mode 0 is the timed mode.
  f_.timer.SetTimed(userGameData_->GetPlayMode() == 0);
  participant_ = param("participant");
  f_.scores.SetShown(userGameData_->GetScores());
  f_.scores.ShowText();
  const bool halves = LevelKind() == TLevelKind::FindIdentical;
  if (f_.widgets.leftPart) f_.widgets.leftPart->SetVisible(halves);
  if (f_.widgets.rightPart) f_.widgets.rightPart->SetVisible(halves);
}

void TTavelor2GameScreenGame::SetupTaskUi() {
  f_.miniGames.HideSkipButtons();
  const TLevelKind kind = LevelKind();
  // A kind without a level has no name either.
  if (Ref<IWidget> text = f_.widgets.Ui("ui_task_type_text"))
    text->SetProperty("text", Variant(LevelManagerName(kind).empty()
                                          ? std::string()
                                          : "%task_type_" + std::to_string(int(kind)) + "%"));
  if (Ref<IWidget> hideClock = f_.widgets.Ui("ui_hide_clock_group"))
    hideClock->SetVisible(!f_.timer.IsTimed());
  f_.widgets.menuButton = f_.widgets.Ui("buttons/button_menu");
  if (f_.widgets.menuButton) f_.widgets.menuButton->SetVisible(true);
  const bool timedMode = userGameData_ && userGameData_->GetPlayMode() == 0;
  if (Ref<IWidget> timer = f_.widgets.Ui("ui_level_timer")) timer->SetVisible(timedMode);
  ShowWidget("interface_middle_line", kind == TLevelKind::FindIdentical);
  if (Ref<IWidget> back = f_.widgets.Ui("panel_complete_part_back"))
    back->SetVisible(kind == TLevelKind::HiddenParts);
  if (f_.widgets.Ui("panel_scrollarea"))
    if (Ref<IWidget> left = f_.widgets.Ui("button_inventory_scroll_left")) left->SetVisible(false);
  if (Ref<IWidget> right = f_.widgets.Ui("button_inventory_scroll_right")) right->SetVisible(false);
}

void TTavelor2GameScreenGame::ShowTaskLabel(const Ref<IParamCollection>& params) {
  // The loading screen gets the text parameter. Any old selected_task_label is removed, and a new
  // one is built only when a caption is given.
  if (!f_.widgets.loadingScreen) return;
  f_.widgets.loadingScreen->SetProperty(
      "text", params ? params->GetValue("text", Variant("")) : Variant(""));
  Ref<IWidget> inner = f_.widgets.loadingScreen->FindWidget("inner_widget");
  Ref<IWidgetCollection> children = inner ? inner->GetChildren() : nullptr;
  if (!children) return;
  if (Ref<IWidget> old = children->GetByName("selected_task_label")) {
    old->SetDead(true);
    children->RemoveDead();
  }
  if (params && !params->GetValue("caption").ToString().empty())
    if (Ref<IWidget> label = MakePlayWidget(*this, "selected_task_label", params))
      children->Add(label);
}

// ---------------------------------------------------------------------------------------
// Set-up and start of a level

void TTavelor2GameScreenGame::SetupLevel() {
  if (!task_) return;
  // Input stays blocked until the level is running.
  inputBlocked_ = true;
  f_.level.obscuringSwitch = true;
  f_.amulet.NewLevel();
  f_.miniGames.Reset();
  const TLevelKind kind = LevelKind();
  if (f_.widgets.panel) {
    f_.widgets.panel->SetPanelManager(MakePanelManager(kind));
    // The new panel manager is bound to this screen before the level manager is made.
    if (Ref<IPanelManager> manager = f_.widgets.panel->GetPanelManager()) manager->Bind(this, -1);
  }
  levelManager_ = MakeLevelManager(kind);
  StopAmulet();
  if (LevelManagerName(kind).empty())
    taskParams_.Warn("tasktype " + std::to_string(task_->GetTaskType()) +
                     " is no level kind (0 to 5); its level has nothing to play");
  if (!levelManager_) return;
  levelManager_->Init(this);
  Ref<IParamCollection> params = NewParamCollection();
  // The scene the level manager loads is handed to the loading screen. When that screen closes,
  // OnChildClosed calls StartLevel.
  params->SetValue("resource_defs", Variant(Ref<IInterface>(levelManager_->LoadScene().get())));
  f_.cursor.Reselect();
  levelManager_->PlaySceneMusic();
  if (owner_) owner_->ShowScreen("GS_LevelLoading", params);
}

void TTavelor2GameScreenGame::StartLevel() {
  f_.level.started = true;
  // A task asking for the shine "at_start" gets it, and ShineDiaryButton then sets the parameter
  // to "none".
  if (task_ && taskParams_.Text("shine_diary_button", "none") == "at_start") ShineDiaryButton();
  if (levelManager_) {
    levelManager_->StartLevel();
    UpdateObjectsLeftCount();
    // With nothing left to find, the level is won as soon as it starts, so a warning is logged.
    if (levelManager_->RemainingCount() == 0)
      taskParams_.Warn("no object of scene \"" + taskParams_.Text("scenename") +
                       "\" that a level of kind " + std::to_string(int(LevelKind())) +
                       " wants has a location; the level is won at once");
  }
  PlaySound("sound_level_start");
  if (task_) {
    // The clock of a level played on: kept only in the play mode it was kept in.
    int32_t time = taskParams_.Int("task_time", 0);
    if (userGameData_ &&
        taskParams_.Int("play_mode", userGameData_->GetPlayMode()) != userGameData_->GetPlayMode())
      time = 0;
    // A timed level with no saved time gets the task's given time. A given_time above
    // kMaxGivenTime is warned about as capped at 99:59.
    if (f_.timer.IsTimed() && time < 1) {
      time = taskParams_.GivenTime();
      if (taskParams_.Int("given_time", TPlayTask::kDefaultGivenTime) > TPlayTask::kMaxGivenTime)
        taskParams_.Warn("given_time " + taskParams_.Text("given_time") +
                         " is more than the clock shows (99:59); 99:59 is given");
      else if (time < 1)
        taskParams_.Warn("given_time " + taskParams_.Text("given_time") +
                         " is no time: the level is lost at once");
    }
    f_.timer.Start(time);
    f_.hint.SetUsed(taskParams_.Int("hints_used", 0));
    f_.scores.SetClicks(taskParams_.Int("success_clicks", 0), taskParams_.Int("wrong_clicks", 0));
    // The start factory runs only on the first play: activate_start_factory becomes "no" just
    // below.
    tutorialFactory_ = taskParams_.Text("activate_start_factory", "yes") == "yes"
                           ? taskParams_.Text("ingame_start_factory")
                           : std::string();
    taskParams_.Set("activate_start_factory", Variant("no"));
    // The play mode is stored so the check above can compare it on the next play.
    if (userGameData_) taskParams_.Set("play_mode", Variant(int(userGameData_->GetPlayMode())));
    f_.widgets.AddToAnimations(MakePlayWidget(*this, "start_level_anim", task_->GetParams()));
  }
  f_.timer.StartClock();
  f_.hint.Start();
  f_.hint.Update();
  f_.level.noLevelRunning = false;
  ShowTaskQuest();
}

void TTavelor2GameScreenGame::ShowTaskQuest() {
  // A task with a start factory shows no quest here. A quest key such as "hint_well_task" is shown
  // as "%hint_well_task%".
  if (!task_ || !taskParams_.Text("ingame_start_factory").empty()) return;
  std::string quest = taskParams_.Text("task_quest");
  if (quest.empty()) return;
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("text", Variant("%" + quest + "%"));
  f_.miniGames.ShowQuest(MakePlayWidget(*this, "task_quest", params));
}

void TTavelor2GameScreenGame::ShineDiaryButton() {
  if (Ref<IWidget> shine = MakePlayWidget(*this, "diary_shine", nullptr)) {
    if (Ref<IWidgetCollection> children = f_.widgets.ui ? f_.widgets.ui->GetChildren() : nullptr) {
      // A shine with the same name is replaced, not added a second time.
      if (Ref<IWidget> old = children->GetByName(shine->GetName())) {
        old->SetDead(true);
        children->RemoveDead();
      }
      children->Add(shine);
    }
  }
  taskParams_.Set("shine_diary_button", Variant("none"));
}

// ---------------------------------------------------------------------------------------
// Clearing

void TTavelor2GameScreenGame::ClearScene() {
  // Unloads the scene's resources, empties the widget groups and resets every feature, so
  // SetupLevel starts from nothing.
  if (IEngine* engine = GetEngine()) engine->UnloadResources("scene");
  const TPlayWidgets& w = f_.widgets;
  for (IWidget* group : {w.objects.get(), w.leftObjects.get(), w.rightObjects.get()})
    RemoveAllChildren(group);
  f_.approaches.Reset();
  for (IWidget* group : {w.animations.get(), w.background.get(), w.loadingScreen.get(),
                         static_cast<IWidget*>(w.panel.get())})
    RemoveAllChildren(group);
  f_.scores.Reset();
  f_.carried.Reset();
  f_.timer.Reset();
  scene_ = nullptr;
  previousScene_ = nullptr;
  w.CoverScene();
  // The manager is moved out, gets Done, and levelManager_ is left null.
  if (Ref<ILevelManager> manager = std::move(levelManager_)) manager->Done();
  levelManager_ = nullptr;
  blackScreen_ = false;
  inputBlocked_ = true;
  f_.level.Clear();
  f_.hint.Reset();
  f_.delayed.Reset();
  f_.amulet.Reset();
  // The panel manager is unbound before it is detached from the panel.
  if (w.panel) {
    if (Ref<IPanelManager> manager = w.panel->GetPanelManager()) manager->Unbind();
    w.panel->SetPanelManager(nullptr);
  }
}

// ---------------------------------------------------------------------------------------
// Hiding and release

void TTavelor2GameScreenGame::WriteTaskCounters() {
  // A negative clock is clamped to 0.
  if (f_.timer.Value() < 0) f_.timer.Set(0);
  if (!task_ || !task_->GetParams()) return;
  // The scores are settled before they are read, so points still counting up are included.
  f_.scores.Settle();
  const int32_t shown = f_.scores.Shown();
  if (shown > 0 && userGameData_) {
    // The task's scores take the growth of the shown total. A task at 100 with a global 500 and
    // 650 shown ends at 250, and the global total becomes 650.
    int64_t scores = int64_t(taskParams_.Int("scores", 0)) + shown - userGameData_->GetScores();
    taskParams_.Set("scores", Variant(SaturateInt32(scores)));
    userGameData_->SetScores(shown);
  } else {
    taskParams_.Set("scores", Variant(0));
  }
  // The map tells what the level's own counter told: the dolls count once nothing else is
  // left.
  if (levelManager_) {
    const int32_t left = levelManager_->LeftToFindCount();
    taskParams_.Set("objects_left_count", Variant(left));
    // Only dolls left (nothing else counts): the map says dolls, not objects.
    const bool dolls =
        left > 0 && left == levelManager_->RemainingCount() && f_.amulet.HasWaitingDoll();
    taskParams_.Set("objects_left_dolls", Variant(dolls ? "yes" : "no"));
  }
  // KeepUnfinishedLevel reads task_, which the check above has already proved non-null.
  KeepUnfinishedLevel();
  taskParams_.Set("hints_used", Variant(f_.hint.Used()));
  taskParams_.Set("success_clicks", Variant(f_.scores.SuccessClicks()));
  taskParams_.Set("wrong_clicks", Variant(f_.scores.WrongClicks()));
  // With task_ null, a second call, as from Hide and then ReleaseOwner, only clamps the clock.
  task_ = nullptr;
}

void TTavelor2GameScreenGame::KeepUnfinishedLevel() {
  // A level left half-played is played on next time: its scenes keep their finds for this
  // task, and the clock goes on from where it stood.
  const bool unfinished = f_.level.started && levelManager_ && !task_->IsCompleted() &&
                          !f_.level.over && f_.level.completion;
  // Both scenes get the task's name as the mark, or an empty name that clears an old mark.
  const Variant mark(unfinished ? task_->GetName() : std::string());
  for (const Ref<IUGDScene>& scene : {scene_, previousScene_})
    if (scene) scene->SetParamValue(ILevelManager::kUnfinishedTaskParam, mark);
  // The saved clock is never negative.
  if (unfinished) taskParams_.Set("task_time", Variant(std::max(f_.timer.Value(), 0)));
}

void TTavelor2GameScreenGame::Hide() {
  // Counters are written before ClearScene drops the level manager and the points still counting
  // up.
  WriteTaskCounters();
  f_.cursor.Select("default");
  ClearScene();
  TPlayFeatureScreen::Hide();
}

void TTavelor2GameScreenGame::ReleaseOwner() {
  // The counters are written before the scene goes: clearing drops the points still
  // counting up and the level manager that knows the objects left.
  WriteTaskCounters();
  ClearScene();
  // Drops every reference to the player's data and scene so nothing outlives the owner.
  userGameData_ = nullptr;
  case_ = nullptr;
  stage_ = nullptr;
  scene_ = nullptr;
  previousScene_ = nullptr;
  levelManager_ = nullptr;
  subScreenParams_ = nullptr;
  openApproach_ = nullptr;
  f_.widgets.Release();
  f_.timer.Release();
  f_.delayed.Release();
  TPlayFeatureScreen::ReleaseOwner();
}

void TTavelor2GameScreenGame::Deactivate() {
  TPlayFeatureScreen::Deactivate();
  // A deactivated screen blocks input and counts as having no level running.
  inputBlocked_ = true;
  f_.level.noLevelRunning = true;
}

void TTavelor2GameScreenGame::OnActivateApp(bool active) {
  TPlayFeatureScreen::OnActivateApp(active);
  // Input follows the application's focus.
  SetInputBlocked(!active);
}

// ---------------------------------------------------------------------------------------
// Restart, menu, diary

void TTavelor2GameScreenGame::ResetTaskProgress() {
  // Without a task, the shown score is 0 and the global total below stays the same.
  f_.scores.SetShown(0);
  if (task_) {
    taskParams_.Set("task_time", Variant(0));
    for (const Ref<IUGDScene>& scene : {scene_, previousScene_})
      if (scene) scene->SetParamValue(ILevelManager::kUnfinishedTaskParam, Variant(""));
    // Shows the task's earned scores so the total below can take them off: a global 650 with a
    // task at 250 becomes 400.
    f_.scores.SetShown(taskParams_.Int("scores", 0));
    taskParams_.Set("scores", Variant(0));
    if (userGameData_) {
      // Each key leaves the list as a whole entry, the first one included, so that every
      // mini-game's quest shows again on the next play.
      std::string list = userGameData_->GetTempList();
      auto forget = [&](const Ref<IWidget>& group) {
        Ref<IWidgetCollection> children = group ? group->GetChildren() : nullptr;
        if (!children) return;
        for (int i = 0; i < children->Count(); ++i) {
          Ref<IWidget> child = children->GetByIndex(i);
          // Only children whose names contain "minigame" give up their instance_hint keys.
          if (!child || child->GetName().find("minigame") == std::string::npos) continue;
          std::string key = child->GetPropertyDef("instance_hint", Variant("")).ToString();
          if (!key.empty()) list = WithoutEntry(list, key);
        }
      };
      forget(f_.widgets.objects);
      if (Ref<IWidgetCollection> approaches =
              f_.widgets.approaches ? f_.widgets.approaches->GetChildren() : nullptr)
        for (int i = 0; i < approaches->Count(); ++i) forget(approaches->GetByIndex(i));
      userGameData_->SetTempList(list);
    }
    taskParams_.Set("hints_used", Variant(0));
    taskParams_.Set("success_clicks", Variant(0));
    taskParams_.Set("wrong_clicks", Variant(0));
    // Both scenes are generated again for the level kind and marked not completed, so the level
    // starts fresh.
    Ref<ISceneGenerator> generator = MakeSceneGenerator();
    if (generator) {
      generator->Init(this);
      const int32_t kind = int32_t(LevelKind());
      if (scene_) generator->GenerateLevel(scene_, kind);
      if (previousScene_) generator->GenerateLevel(previousScene_, kind);
      generator->Done();
    }
    if (scene_) scene_->SetCompleted(false);
    if (previousScene_) previousScene_->SetCompleted(false);
  }
  if (userGameData_) {
    int32_t total = SaturateInt32(int64_t(userGameData_->GetScores()) - f_.scores.Shown());
    userGameData_->SetScores(total);
    f_.scores.SetShown(total);
  }
  if (levelManager_) {
    // Activation sequences are reset for both scenes, null ones included.
    levelManager_->ResetActivateSequence(scene_);
    levelManager_->ResetActivateSequence(previousScene_);
  }
}

void TTavelor2GameScreenGame::Restart() {
  if (f_.widgets.menuButton) f_.widgets.menuButton->SetVisible(true);
  // Progress is reset before ClearScene, because the reset needs levelManager_, scene_ and
  // previousScene_, which ClearScene drops.
  ResetTaskProgress();
  ClearScene();
  f_.scores.ShowText();
  SetupLevel();
}

void TTavelor2GameScreenGame::QuitToMenu() {
  if (levelManager_) levelManager_->StopSceneMusic();
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("user_quit", Variant("yes"));
  if (task_) {
    // The task's exit factory widget is added to the animations and processed once with 0 before
    // the screen closes.
    if (Ref<IWidget> exit =
            MakePlayWidget(*this, taskParams_.Text("ingame_exit_menu_factory"), nullptr)) {
      f_.widgets.AddToAnimations(exit);
      exit->Process(0);
    }
  }
  // From now on, the level-statistics close path no longer counts as the first close.
  f_.level.firstClose = false;
  CloseGameScreen(params);
}

void TTavelor2GameScreenGame::OpenGameMenu() {
  // obscuringSwitch is off only while the menu is being shown.
  f_.level.obscuringSwitch = false;
  f_.cursor.Reselect();
  // The diary gives no caption with the task it starts: the menu names the level by the
  // task's own.
  Ref<IParamCollection> params = subScreenParams_;
  // The stored parameters are cloned before the caption is set, so subScreenParams_ keeps no text.
  if (params->GetValue("text", Variant("")).ToString().empty()) {
    params = CloneParams(subScreenParams_);
    params->SetValue("text", Variant(TranslateText(taskParams_.Text("caption"))));
  }
  if (owner_) owner_->ShowScreen("GS_GameMenu", params);
  f_.level.obscuringSwitch = true;
}

void TTavelor2GameScreenGame::OpenDiary() {
  if (!subScreenParams_) subScreenParams_ = NewParamCollection();
  subScreenParams_->SetValue("tab", Variant(-1));
  subScreenParams_->SetValue("tab", Variant(3));
  f_.level.obscuringSwitch = false;
  f_.cursor.Reselect();
  if (owner_) owner_->ShowScreen("GS_Diary", subScreenParams_);
  // The tab is set back so the stored parameters do not carry tab 3 to later screens shown with
  // them, such as the game menu.
  subScreenParams_->SetValue("tab", Variant(-1));
  f_.level.obscuringSwitch = true;
}

// ---------------------------------------------------------------------------------------
// Input, controls and the screens above

bool TTavelor2GameScreenGame::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool handled = TPlayFeatureScreen::HandleMouse(message, point, keys);
  // The base screen answers first. A blocked screen ignores the rest.
  if (handled || inputBlocked_) return handled;
  // A left press is offered to the amulet before the ordinary press handling.
  if (message == input::kLeftButtonDown && f_.amulet.QueuePress(point)) return true;
  return f_.presses.Handle(message, point, keys, handled);
}

bool TTavelor2GameScreenGame::HandleKey(uint32_t message, uintptr_t keyCode, intptr_t) {
  if (message == input::kKeyDown && keyCode == input::kVkEscape) {
    // The menu may restart or quit the level: amulet mode must not outlive it.
    StopAmulet();
    OpenGameMenu();
  }
  // The key is reported as unhandled even when Escape opened the menu.
  return false;
}

void TTavelor2GameScreenGame::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TPlayFeatureScreen::OnWidgetEvent(sender, code, param);
  // Only event code 1 with a sender counts as a control press.
  if (code != 1 || !sender) return;
  std::string name = sender->GetName();
  std::string skipGroup;
  // A mini-game's skip press is dispatched under its group's name.
  if (f_.miniGames.SkipPress(sender, skipGroup)) name = skipGroup;
  using Screen = TTavelor2GameScreenGame;
  // The reactions are stateless lambdas kept in one static table and matched by control name.
  static constexpr ControlReaction<Screen> kControls[] = {
      {"button_hint", false,
       [](Screen& screen, IWidget&) {
         if (!screen.IsAmuletActive()) {
           screen.UseHint();
           return;
         }
         // The hint does not look for dolls: a press while the amulet is at work says so
         // rather than going unanswered.
         if (screen.levelManager_) screen.levelManager_->ShowHintText("hint_amulet_lit");
       }},
      {"button_menu", false,
       [](Screen& screen, IWidget&) {
         screen.StopAmulet();
         if (screen.f_.widgets.menuButton) screen.f_.widgets.menuButton->SetVisible(false);
         screen.OpenGameMenu();
       }},
      {"button_diary", false,
       [](Screen& screen, IWidget&) {
         screen.StopAmulet();
         if (screen.f_.widgets.menuButton) screen.f_.widgets.menuButton->SetVisible(false);
         screen.OpenDiary();
       }},
      {"button_amulet", false,
       [](Screen& screen, IWidget&) {
         // The amulet cannot be toggled while something is being carried.
         if (screen.f_.carried.IsCarrying()) return;
         if (screen.IsAmuletActive())
           screen.StopAmulet();
         else
           screen.StartAmulet();
       }},
      {"button_amulet_return", false, [](Screen& screen, IWidget&) { screen.StopAmulet(); }},
      {"button_skip", false,
       [](Screen& screen, IWidget&) { screen.f_.miniGames.HideSkipButtons(); }},
      {"button_skip_level", false,
       [](Screen& screen, IWidget&) {
         if (!screen.levelManager_) return;
         // Skipping activates every mini-game and then wins the level, but only when a level
         // manager exists.
         screen.f_.miniGames.ActivateAll();
         screen.LevelWon();
       }},
      {"button_inventory_scroll_left", false,
       [](Screen& screen, IWidget&) {
         if (Ref<IPanelManager> manager = screen.f_.widgets.PanelManager())
           manager->ScrollLeft(nullptr);
       }},
      {"button_inventory_scroll_right", false,
       [](Screen& screen, IWidget&) {
         if (Ref<IPanelManager> manager = screen.f_.widgets.PanelManager())
           manager->ScrollRight(nullptr);
       }},
  };
  // The press is dispatched to the matching reaction in the table.
  ReactToControl(*this, *sender, name, code, kControls);
}

void TTavelor2GameScreenGame::OnChildClosed(const std::string& name,
                                            const Ref<IParamCollection>& result) {
  TPlayFeatureScreen::OnChildClosed(name, result);
  // Each child's close begins with the screen not closed, and closing can set it again below.
  f_.level.closed = false;
  if (SameText(name, "GS_Diary")) {
    if (result) {
      const bool hasTask = bool(result->FindParam(Variant("task")));
      // A diary that returns a task when none is playing, or a different task, closes this screen.
      // A result without "task" falls back to "!@#", which never matches the task's name.
      if ((hasTask && !task_) ||
          (task_ && result->GetValue("task", Variant("!@#")).ToString() != task_->GetName())) {
        f_.level.closed = Close(result);
        if (f_.level.closed) return;
      }
    }
    // With no task playing, returning from the diary closes the screen.
    if (!task_) {
      f_.level.closed = Close(result);
      if (f_.level.closed) return;
    }
    if (f_.widgets.obscuring) f_.widgets.obscuring->SetVisible(false);
    // Covering the screen stopped the level: it runs again, or input could never come back.
    if (f_.level.started && task_ && !task_->IsCompleted()) f_.level.noLevelRunning = false;
    // Input opens here when there is no result, or when the diary returned the task already being
    // played.
    if (!result || (f_.level.started && task_ &&
                    result->GetValue("task", Variant("")).ToString() == task_->GetName()))
      SetInputBlocked(false);
  } else if (SameText(name, "GS_LevelLoading")) {
    // Returns before the common tail, so the menu button and the input block are left as they are.
    StartLevel();
    f_.level.noLevelRunning = false;
    if (Ref<IPanelManager> manager = f_.widgets.PanelManager()) manager->ResetScroll();
    f_.miniGames.UpdateSkipButtons();
    return;
  } else if (SameText(name, "GS_LevelStat")) {
    if (f_.widgets.obscuring) f_.widgets.obscuring->SetVisible(false);
    f_.cursor.Reselect();
    f_.level.firstClose = false;
    if (task_) {
      if (levelManager_) levelManager_->StopSceneMusic();
      // A completed task adds its journal note, shines the diary button and empties the whole
      // chosen gift or place list before closing with the task's parameters. An open task
      // restarts.
      if (task_->IsCompleted()) {
        std::string note = taskParams_.Text("journal_note_on_end_task");
        if (!note.empty() && userGameData_) userGameData_->AddToJournal(note);
        ShineDiaryButton();
        std::string select = taskParams_.Text("select_scene");
        if (userGameData_ && select == "gift") userGameData_->SetChosenGifts("");
        if (userGameData_ && select == "place") userGameData_->SetChosenPlaces("");
        CloseGameScreen(task_->GetParams());
        if (f_.level.closed) return;
      } else {
        Restart();
      }
    }
    if (IEngine* engine = GetEngine()) engine->HideSystemCursor();
  } else if (SameText(name, "GS_GameMenu")) {
    if (result && result->FindParam(Variant("Button"))) {
      std::string button = result->GetValue("Button").ToString();
      // Quitting may close the screen, and the check below then stops further handling.
      if (button == "GS_QueryMainMenu") QuitToMenu();
      if (f_.level.closed) return;
      if (button == "GS_QueryRestart") Restart();
    }
    f_.level.noLevelRunning = false;
  } else if (SameText(name, "GS_Quit")) {
    f_.level.noLevelRunning = false;
  }
  // Every path that did not close the screen shows the menu button and opens input.
  if (f_.level.closed) return;
  if (f_.widgets.menuButton) f_.widgets.menuButton->SetVisible(true);
  SetInputBlocked(false);
}
