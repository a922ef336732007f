/*
 * The story map. Each showing loads the current player's progress from the profile and publishes
 * it under kUserGameDataParam, and hiding stores it back. The current stage's tasks appear as
 * labels built from one reused parameter collection, shared_. A click selects a task, and clicking
 * it again or pressing the start button starts it. A start may pass through a start screen or the
 * scene picker before the play screen opens with shared_. Each closed child returns to
 * OnChildClosed and AfterChildClosed, which mark progress through task, stage and case. When the
 * last case is done, the scenario is reloaded and the map closes.
 */
#include "screens/Tv2GameScreenSelectTask.h"

#include "foundation/CheckedMath.h"
#include "foundation/MultiLanguages.h"
#include "foundation/Params.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "gameplay/Tv2DataFiles.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2UserGameData.h"
#include "platform/InputConstants.h"
#include "screens/Tv2GameScreenSelectCase.h"
#include "screens/Tv2ProgressRecords.h"
#include "shell/WidgetClasses.h"

namespace {

const char* const kSelectCaseNames = "select_case_names";
const char* const kShowStartScreen = "show_start_screen";
const char* const kStartScreenName = "start_screen_name";
const char* const kShowEndScreen = "show_end_screen";
const char* const kEndScreenName = "end_screen_name";
const char* const kSceneName = "scenename";
const char* const kObjectsLeftCount = "objects_left_count";
const char* const kLabelCountKey = "label_objects_left_count";
// Set by the play screen when the level's count is of voodoo dolls only.
const char* const kObjectsLeftDolls = "objects_left_dolls";
const char* const kLabelDollsKey = "label_dolls_left_count";
const char* const kGameScreen = "GS_Game";
// Default label grid when a task has no anchors of its own: index 2 sits at left 500, top 100.
constexpr int64_t kLabelStepX = 250;
constexpr int64_t kLabelStepY = 50;

// A case's or stage's name as a player reads it: its "caption" (a text or a language key),
// else the record's own name.
std::string ReadableName(IAbstractUGDObject* record) {
  std::string caption = TranslateText(RecordText(record, "caption"));
  // An empty translation, or no caption, falls back to the record's name.
  return caption.empty() ? record->GetName() : caption;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Set-up, showing and hiding

void TTavelor2GameScreenSelectTask::SetOwner(IGameScreenOwner* owner) {
  TGameScreen::SetOwner(owner);
  labelGroup_ = FindWidget("labels_group");
  animationGroup_ = FindWidget("animation_group");
  // Made once per owner; keys written for one label stay in it for the next label and for the play
  // screen unless they are overwritten.
  shared_ = NewParamCollection();
}

void TTavelor2GameScreenSelectTask::ReleaseOwner() {
  ClearLabels();
  // The animation group's children are cleared, not removed one by one as the labels are.
  if (Ref<IWidget> animations = animationGroup_)
    if (Ref<IWidgetCollection> children = animations->GetChildren()) children->Clear();
  // Stores and unpublishes the progress before the widget references are dropped.
  DropProgress();
  labelGroup_ = nullptr;
  animationGroup_ = nullptr;
  selectedLabel_ = nullptr;
  TGameScreen::ReleaseOwner();
}

void TTavelor2GameScreenSelectTask::OnShow(const Ref<IParamCollection>& params) {
  TGameScreen::OnShow(params);
  // Each showing starts with no pending start-screen restart and no given mode.
  startScreen_ = false;
  givenPlayMode_.reset();
  if (params && params->FindParam(Variant("play_mode")))
    givenPlayMode_ = uint8_t(params->GetValue("play_mode").ToInt(0));
  LoadProgress();
}

void TTavelor2GameScreenSelectTask::OnShown(const Ref<IParamCollection>& params) {
  TGameScreen::OnShown(params);
  Ref<IUGDCase> gameCase = CurrentCase();
  // A pending case offer opens the case picker, and the map waits for that screen to close.
  if (OfferCaseSelection(gameCase)) return;
  EnterStage(CurrentStage());
  // False: this is not the return from a child, so "no_map_on_stage" cannot close the map here.
  AfterChildClosed(false);
}

void TTavelor2GameScreenSelectTask::Hide() {
  ClearLabels();
  // Hiding stores the progress to the profile and unpublishes it.
  DropProgress();
  RestartWidget("hide_desktop_screen");
  TGameScreen::Hide();
}

void TTavelor2GameScreenSelectTask::LoadProgress() {
  // The diary's progress, still published when its player left a level for the menu, holds
  // the latest counters: stored first, so the map reads them.
  if (Ref<IUserGameData> other = PublishedProgress(owner_); other && other != progress_)
    other->StoreToProfile(owner_);
  // Any progress this screen already held is stored and released before the fresh copy is made.
  DropProgress();
  Ref<IUserProfileCollection> profiles = owner_ ? owner_->GetUserProfiles() : nullptr;
  Ref<IUserProfile> current = profiles ? profiles->GetCurrent() : nullptr;
  if (!current) return;
  // A fresh progress object is attached to the current profile on each load.
  Ref<TUserGameData> progress = TAbstractObject::Create<TUserGameData>();
  progress->AttachProfile(current);
  progress_ = Ref<IUserGameData>(progress.get());
  // A new player's storage already holds the play mode they chose, so an empty storage
  // does not tell a player without a story: the missing case and stage do.
  if (!CurrentStageOf(progress_)) LoadScenario(true);
  // Opened without a play mode (the main menu's map), the map plays the story in the mode
  // the player chose: a mode of its own would be stored over the player's choice.
  playMode_ = givenPlayMode_.value_or(progress_->GetPlayMode());
  progress_->SetPlayMode(playMode_);
  // Published so that other screens find this progress through the owner.
  owner_->SetParamValue(kUserGameDataParam, Variant(Ref<IInterface>(progress_.get())));
}

void TTavelor2GameScreenSelectTask::LoadScenario(bool bothModes) {
  Ref<IHierStorageRoot> scenario = LoadDataDocument(DefaultScenarioFileName);
  // With bothModes, cases are loaded and started at their first case for mode 0 and then mode 1;
  // otherwise only for the play mode already set.
  for (uint8_t mode = 0; mode <= 1; ++mode) {
    if (bothModes) progress_->SetPlayMode(mode);
    // A scenario that fails to load is passed on as null.
    progress_->LoadCases(scenario ? Ref<IHierStorage>(scenario.get()) : nullptr);
    StartAtFirstCase(progress_);
    if (!bothModes) break;
  }
  // Stored once, after all the modes are loaded.
  progress_->StoreToProfile(owner_);
}

void TTavelor2GameScreenSelectTask::DropProgress() {
  // Unpublished first, and progress_ is cleared before storing; with no progress only the
  // parameter is cleared.
  if (owner_) owner_->SetParamValue(kUserGameDataParam, Variant::Null());
  Ref<IUserGameData> progress = progress_;
  progress_ = nullptr;
  if (!progress) return;
  progress->StoreToProfile(owner_);
  progress->ReleaseLinks();
}

// ---------------------------------------------------------------------------------------
// The progress

Ref<IUGDTaskCollection> TTavelor2GameScreenSelectTask::StageTasks() {
  Ref<IUGDStage> stage = CurrentStage();
  return stage ? stage->GetTasks() : nullptr;
}

int32_t TTavelor2GameScreenSelectTask::CountObjectsLeft(const Ref<IUGDTask>& task) {
  if (!task) return -1;
  // A stored count of 0 or more wins; only a missing or negative count falls back to the scene's
  // counts, and only when the scene exists.
  int32_t count = RecordInt(task.get(), kObjectsLeftCount, -1);
  Ref<IUGDSceneCollection> scenes = progress_ ? progress_->GetScenes() : nullptr;
  Ref<IUGDScene> scene =
      scenes ? scenes->GetItem(Variant(RecordText(task.get(), kSceneName))) : nullptr;
  if (!scene || count >= 0) return count;
  switch (LevelKindOf(task.get())) {
    // Both hidden-object kinds read "ho_count": a HiddenNames task without its own count shows the
    // scene's "ho_count".
    case TLevelKind::HiddenShapes:
    case TLevelKind::HiddenNames:
      return RecordInt(scene.get(), "ho_count", -1);
    case TLevelKind::FindIdentical:
      return RecordInt(scene.get(), "io_count", -1);
    case TLevelKind::FindPlaces:
      return RecordInt(scene.get(), "do_count", -1);
    default:
      return -1;
  }
}

std::string TTavelor2GameScreenSelectTask::ObjectsLeftText(int32_t count, bool dolls) {
  // Nothing left or nothing known: the label hides its count, and no language has a key
  // for it.
  if (count <= 0) return std::string();
  const std::string key = dolls ? kLabelDollsKey : kLabelCountKey;
  // Counts over 20 use their last digit for the word form: 23 uses the "3" key, and 21 reaches the
  // single form below.
  if (count > 20) count %= 10;
  // One is the bare key wrapped in percent signs, returned untranslated.
  if (count == 1) return "%" + key + "%";
  std::string text = TranslateText("%" + std::to_string(count) + "_" + key + "%");
  // When no numbered form exists, e.g. "%7_label_objects_left_count%", the generic "%n_...%" form
  // is used.
  if (text.empty()) text = TranslateText("%n_" + key + "%");
  return text;
}

bool TTavelor2GameScreenSelectTask::EnsureTaskScene(const Ref<IUGDTask>& task) {
  Ref<IParamCollection> params = task ? task->GetParams() : nullptr;
  Ref<IUGDSceneCollection> scenes = progress_ ? progress_->GetScenes() : nullptr;
  Ref<ISceneDefRefCollection> defs =
      owner_ ? Supports<ISceneDefRefCollection>(owner_->GetParamValue("scene_defs").RawInterface())
             : nullptr;
  // Without params, scenes or a scene list it returns false and gives no warning.
  if (!params || !scenes || !defs) return false;
  std::string name = RecordText(task.get(), kSceneName);
  // A scene the progress already has may name another scene in its own "scenename", and that name
  // is checked.
  if (Ref<IUGDScene> scene = scenes->GetItem(Variant(name))) {
    name = RecordText(scene.get(), kSceneName);
  } else {
    // A missing "enable_own_scene" counts as yes.
    if (!RecordYes(task.get(), "enable_own_scene", "yes")) {
      WarnAboutUnplayableTask(task->GetName(), name, true);
      return false;
    }
    // The new scene is named after itself, so the lookup above finds it next time.
    Ref<TUGDScene> own = TAbstractObject::Create<TUGDScene>();
    own->SetName(name);
    own->SetParamValue(kSceneName, Variant(name));
    scenes->Add(Ref<IUGDScene>(own.get()));
  }
  // The scene must also be in the shared scene list; anything else warns and makes the task
  // unplayable.
  if (!name.empty() && defs->GetItem(Variant(name))) return true;
  WarnAboutUnplayableTask(task->GetName(), name, false);
  return false;
}

bool TTavelor2GameScreenSelectTask::OfferCaseSelection(const Ref<IUGDCase>& gameCase) {
  std::string offer = RecordText(gameCase.get(), kSelectCaseNames);
  // An empty offer offers nothing, so the caller goes on with the stage.
  if (offer.empty() || !progress_ || !owner_) return false;
  progress_->SetParamValue(kSelectCaseNames, Variant(offer));
  owner_->ShowScreen("GS_SelectCase", nullptr);
  // The case's own offer is cleared after the picker opens, so it is offered only once.
  gameCase->SetParamValue(kSelectCaseNames, Variant(""));
  return true;
}

void TTavelor2GameScreenSelectTask::RaiseLevel(int64_t level) {
  progress_->SetLevel(SaturateInt32(level));
}

// ---------------------------------------------------------------------------------------
// The map

void TTavelor2GameScreenSelectTask::ClearLabels() {
  RemoveAllChildren(labelGroup_.get());
}

Ref<IWidget> TTavelor2GameScreenSelectTask::MakeLabel(const Ref<IUGDTask>& task, int index,
                                                      bool selected, bool add) {
  // Each key is rewritten for every label, except "objects_left_count" and the count text, which
  // are set only in some cases.
  shared_->SetValue("name", Variant(task->GetName()));
  shared_->SetValue("text", Variant(" - " + RecordText(task.get(), kSceneName)));
  // A task's own anchors win over the index grid.
  shared_->SetValue("anchor_left", Variant(RecordInt(task.get(), "anchor_left",
                                                     SaturateInt32(kLabelStepX * index))));
  shared_->SetValue("anchor_top", Variant(RecordInt(task.get(), "anchor_top",
                                                    SaturateInt32(kLabelStepY * index))));
  // A place played stays on the map, marked done as the diary's list marks it.
  shared_->SetValue("complete", Variant(task->IsCompleted()));
  int32_t count = CountObjectsLeft(task);
  shared_->SetValue("objects_left_visible", Variant(count > 0 ? "yes" : "no"));
  if (count > 0) shared_->SetValue(kObjectsLeftCount, Variant(count));
  // Only the selected label gets the count text, read as dolls when the task says
  // "objects_left_dolls".
  if (selected)
    shared_->SetValue(kLabelCountKey, Variant(ObjectsLeftText(
                                          count, RecordYes(task.get(), kObjectsLeftDolls, "no"))));
  Ref<IWidget> label = CreateWidget(selected ? "selected_task_label" : "task_label", shared_);
  if (!label) return nullptr;
  label->SetExtraParam("task", Variant(task->GetName()));
  Ref<IWidget> group = labelGroup_;
  Ref<IWidgetCollection> labels = group ? group->GetChildren() : nullptr;
  // The label is returned even when it is not put into the group.
  if (!add || !labels) return label;
  // Dead labels are swept first, so a dead label with the same name does not block the new one.
  labels->RemoveDead();
  // A live child of the same name keeps its place, and the new label stays out.
  if (!labels->GetByName(label->GetName())) labels->Add(label);
  // A label made while the screen is hidden stays hidden.
  label->SetVisible(IsShown());
  return label;
}

void TTavelor2GameScreenSelectTask::RebuildTaskLabels() {
  Ref<IUGDCase> gameCase = CurrentCase();
  Ref<IUGDStage> stage = CurrentStage();
  Ref<IUGDTaskCollection> tasks = StageTasks();
  // A stage without tasks leaves the map as it was.
  if (!gameCase || !stage || !tasks || tasks->Count() == 0) return;
  for (int i = 0; i < tasks->Count(); ++i)
    if (Ref<IUGDTask> task = tasks->GetItem(Variant(i))) MakeLabel(task, i, false, true);
  if (Ref<IWidget> captionWidget = FindWidget("current_level_caption")) {
    Ref<IUGDTask> first = tasks->GetItem(Variant(0));
    // A stage whose first task is "tutorial_task" gets the tutorial caption and an empty
    // "level_start_string".
    if (first && first->GetName() == "tutorial_task") {
      caption_ = TranslateText("%tutorial_level%");
      SetLanguageVariable("level_start_string", "");
    } else {
      caption_ = ReadableName(gameCase.get()) + " - " + ReadableName(stage.get());
      SetLanguageVariable("level_start_string", caption_);
    }
    if (captionWidget) captionWidget->SetProperty("text_utf8", Variant(caption_));
    // Stored in shared_ so the selected label and the play screen receive this caption.
    shared_->SetValue("text", Variant(caption_));
  }
  Ref<IUGDTask> first = tasks->GetItem(Variant(0));
  // The selection restarts at the first task; SelectMapTask moves it on to the first open one.
  selectedTask_ = first ? first->GetName() : std::string();
  SelectMapTask();
}

void TTavelor2GameScreenSelectTask::SelectMapTask() {
  Ref<IUGDTaskCollection> tasks = StageTasks();
  if (!tasks) return;
  Ref<IUGDTask> task = tasks->GetItem(Variant(selectedTask_));
  // With tasks a (done), b and c and "a" selected, the loop picks b; when none is open the
  // selection is emptied and the map is left as it is.
  if (!task || task->IsCompleted()) {
    task = nullptr;
    for (int i = 0; i < tasks->Count() && !task; ++i)
      if (Ref<IUGDTask> open = tasks->GetItem(Variant(i)); open && !open->IsCompleted())
        task = open;
    // Every task done: the map offers none.
    selectedTask_ = task ? task->GetName() : std::string();
  }
  if (!task) return;
  if (Ref<IWidget> previous = selectedLabel_) {
    // The old selected label is marked dead and swept before the new one is made.
    previous->SetDead(true);
    if (Ref<IWidget> group = labelGroup_) group->GetChildren()->RemoveDead();
  }
  RefreshLabels();
  // The selected label is placed at the task's index, so it lands on the task's grid spot.
  selectedLabel_ = MakeLabel(task, tasks->IndexOf(task->GetName()), true, true);
}

void TTavelor2GameScreenSelectTask::RefreshLabels() {
  Ref<IWidget> group = labelGroup_;
  Ref<IWidgetCollection> labels = group ? group->GetChildren() : nullptr;
  Ref<IUGDTaskCollection> tasks = StageTasks();
  if (!labels || !tasks) return;
  for (int i = 0; i < labels->Count(); ++i) {
    Ref<IWidget> label = labels->GetByIndex(i);
    Ref<IUGDTask> task = label ? tasks->GetItem(label->GetProperty("task")) : nullptr;
    // Only open tasks with a playable scene are shown here; EnsureTaskScene may add the task's own
    // scene while checking.
    if (!task || !EnsureTaskScene(task) || task->IsCompleted()) continue;
    label->SetVisible(true);
    // Only the task's stored count is used here, never the scene's counts.
    int32_t count = RecordInt(task.get(), kObjectsLeftCount, -1);
    if (count <= 0) continue;
    if (Ref<IWidget> active = label->FindWidget("task_label_active")) active->SetVisible(true);
    if (Ref<IWidget> text = label->FindWidget("task_label_active/count_text")) {
      text->SetProperty("text", Variant(std::to_string(count)));
      text->SetVisible(true);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Picking and starting

bool TTavelor2GameScreenSelectTask::HandleMouse(uint32_t message, const TPoint& point,
                                                uint32_t keys) {
  bool handled = TGameScreen::HandleMouse(message, point, keys);
  if (handled || message != input::kLeftButtonDown) return handled;
  Ref<IWidget> label = LabelUnder(labelGroup_, point);
  if (!label) return handled;
  std::string task = label->GetProperty("task").ToString();
  // A click on another label selects it with a sound; a click on the selected one starts it.
  if (task != selectedTask_) {
    selectedTask_ = task;
    SelectMapTask();
    PlaySound("sound_maplabel_select");
  } else {
    StartSelectedTask();
  }
  return true;
}

void TTavelor2GameScreenSelectTask::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TGameScreen::OnWidgetEvent(sender, code, param);
  if (sender && code == control_event::kButtonClick && sender->GetName() == "button_start")
    StartSelectedTask();
}

void TTavelor2GameScreenSelectTask::StartSelectedTask() {
  Ref<IUGDCase> gameCase = CurrentCase();
  Ref<IUGDStage> stage = CurrentStage();
  Ref<IUGDTaskCollection> tasks = StageTasks();
  // Nothing starts without stage tasks or an owner, or when the selected task is missing.
  if (!tasks || !owner_) return;
  shared_->SetValue("case", Variant(gameCase->GetName()));
  shared_->SetValue("stage", Variant(stage->GetName()));
  Ref<IUGDTask> task = tasks->GetItem(Variant(selectedTask_));
  Ref<IParamCollection> taskParams = task ? task->GetParams() : nullptr;
  if (!taskParams) return;
  // A missing "show_start_screen" counts as yes; it is set to "no" first, so the start screen
  // opens only once for each task.
  if (RecordYes(task.get(), kShowStartScreen, "yes")) {
    task->SetParamValue(kShowStartScreen, Variant("no"));
    pendingScreen_ = RecordText(task.get(), kStartScreenName);
    startScreen_ = !pendingScreen_.empty();
    // The task starts again when its start screen closes; one that cannot be shown does
    // not hold the task back.
    if (startScreen_ && OpenStoryScreen(pendingScreen_, nullptr)) return;
    pendingScreen_.clear();
    startScreen_ = false;
  } else {
    startScreen_ = false;
  }
  if (IEngine* engine = GetEngine()) {
    // Comic and speech resources are unloaded before another screen takes over.
    engine->UnloadResources("comics");
    engine->UnloadResources("speech");
  }
  // The player picks the place, then starts the task again.
  if (!RecordText(task.get(), "select_scene_names").empty()) {
    // The scene picker gets the task's own parameters, not shared_.
    owner_->ShowScreen("GS_SelectScene", taskParams);
    return;
  }
  shared_->SetValue("task", Variant(task->GetName()));
  shared_->SetValue("play_mode", Variant(int(playMode_)));
  // The person the task is played for, as the diary names it, so that the level's results
  // show the same card whichever way the player came.
  shared_->SetValue("participant", Variant(RecordText(task.get(), "participant")));
  // The labels lent "text" to each other: the play screen gets the level caption the map
  // shows.
  shared_->SetValue("text", Variant(caption_));
  if (EnsureTaskScene(task)) {
    // shared_ carries case, stage, task, play mode, participant and caption.
    owner_->ShowScreen(kGameScreen, shared_);
    return;
  }
  // Without any scene list nothing can be told about the task: it waits, unplayed.
  if (owner_->GetParamValue("scene_defs").IsClear()) {
    Warn(ScenesFileName, "no scene list: task \"" + task->GetName() + "\" not started");
    return;
  }
  // A task whose scene cannot be played counts as played.
  task->SetCompleted(true);
  // The task's parameters stand in for a game result, so AfterChildClosed moves the story on past
  // it.
  OnChildClosed(kGameScreen, taskParams);
}

// ---------------------------------------------------------------------------------------
// The story

void TTavelor2GameScreenSelectTask::EnterStage(const Ref<IUGDStage>& stage) {
  // A stage's start screen opens only the first time the stage is entered.
  if (stage && RecordYes(stage.get(), kShowStartScreen, "yes")) {
    pendingScreen_ = RecordText(stage.get(), kStartScreenName);
    if (!pendingScreen_.empty()) {
      // When "no_map_after_screen" is yes, the screen's closing starts the selected task;
      // otherwise it just returns to the map.
      startScreen_ = RecordYes(stage.get(), "no_map_after_screen", "no");
      OpenStoryScreen(pendingScreen_, nullptr);
    }
    stage->SetParamValue(kShowStartScreen, Variant("no"));
  }
  RebuildTaskLabels();
  // Only with no screen pending can "no_map_on_stage" start the first task straight away.
  if (stage && pendingScreen_.empty() && RecordYes(stage.get(), "no_map_on_stage", "no"))
    StartSelectedTask();
}

bool TTavelor2GameScreenSelectTask::OpenStoryScreen(const std::string& name,
                                                    const Ref<IParamCollection>& params) {
  // The player's score is told before any story screen; false without an owner or when the screen
  // cannot be shown.
  TellPlayerScore(progress_);
  return owner_ && owner_->ShowScreen(name, params);
}

void TTavelor2GameScreenSelectTask::OnChildClosed(const std::string& name,
                                                  const Ref<IParamCollection>& result) {
  TGameScreen::OnChildClosed(name, result);
  // A player quitting from a child closes the map with that result and skips everything below.
  if (result && SameText(result->GetValue("user_quit", Variant("no")).ToString(), "yes")) {
    Close(result);
    return;
  }
  // The closed screen is the start or end screen this map is waiting for.
  if (!pendingScreen_.empty() && SameText(name, pendingScreen_)) {
    pendingScreen_.clear();
    if (startScreen_)
      StartSelectedTask();
    else
      AfterChildClosed(true);
  }
  if (result && progress_) {
    std::string enabled = result->GetValue("enable_scene_name", Variant("")).ToString();
    Ref<IUGDSceneCollection> scenes = progress_->GetScenes();
    // A result may unlock a scene by name; it is added only when the progress lacks it and a scene
    // list is loaded.
    if (!enabled.empty() && scenes && !scenes->GetItem(Variant(enabled)) && owner_ &&
        !owner_->GetParamValue("scene_defs").IsClear()) {
      Ref<TUGDScene> scene = TAbstractObject::Create<TUGDScene>();
      scene->SetName(enabled);
      scene->SetParamValue(kSceneName, Variant(enabled));
      scenes->Add(Ref<IUGDScene>(scene.get()));
    }
    if (SameText(result->GetValue(kShowEndScreen, Variant("no")).ToString(), "yes")) {
      pendingScreen_ = result->GetValue(kEndScreenName, Variant("")).ToString();
      // The end screen named in the result becomes the pending screen, and the rest waits for it
      // to close.
      OpenStoryScreen(pendingScreen_, result);
      return;
    }
  }
  if (SameText(name, "GS_SelectCase")) {
    // After the case picker closes, a further offer opens it again; otherwise the chosen case's
    // stage is entered.
    if (!OfferCaseSelection(CurrentCase())) {
      EnterStage(CurrentStage());
      AfterChildClosed(false);
    }
  } else if (SameText(name, "GS_SelectTask") || SameText(name, kGameScreen)) {
    // Returning from the play screen, or from a screen named "GS_SelectTask", settles the finished
    // task.
    AfterChildClosed(true);
  }
  // Back on top: nothing above covers the map any more.
  if (IsActive()) {
    ShowWidget("black_screen", false);
    if (Ref<IWidget> curtain = FindWidget("hide_desktop_screen")) curtain->Pause();
  }
}

void TTavelor2GameScreenSelectTask::AfterChildClosed(bool afterChild) {
  Ref<IUGDCase> gameCase = CurrentCase();
  Ref<IUGDStage> stage = CurrentStage();
  Ref<IUGDTaskCollection> tasks = StageTasks();
  if (!gameCase || !stage || !tasks) return;
  Ref<IUGDTask> task = tasks->GetItem(Variant(selectedTask_));
  // When the selected task is still open, the map is only rebuilt; after a child,
  // "no_map_on_stage" also closes the map.
  if (!task || !task->IsCompleted()) {
    if (afterChild && RecordYes(stage.get(), "no_map_on_stage", "no")) Close(nullptr);
    RebuildTaskLabels();
    return;
  }
  if (Ref<IWidget> group = labelGroup_)
    if (Ref<IWidget> label = group->GetChildren()->GetByName(task->GetName())) label->SetDead(true);
  bool stageDone = false;
  // A stage counts as done when it is marked so or every one of its tasks is.
  if (stage->IsCompleted() || AllCompleted(tasks)) {
    stageDone = true;
    stage->SetCompleted(true);
    ClearLabels();
    if (RecordYes(stage.get(), kShowEndScreen, "no")) {
      stage->SetParamValue(kShowEndScreen, Variant("no"));
      // The story waits for the stage's end screen (the end of the story shows the
      // player's score on it): its closing goes on from here, once.
      pendingScreen_ = RecordText(stage.get(), kEndScreenName);
      startScreen_ = false;
      // When the end screen opens, the rest of this method waits; that screen's closing calls it
      // again with afterChild true.
      if (!pendingScreen_.empty() && OpenStoryScreen(pendingScreen_, nullptr)) return;
      pendingScreen_.clear();
    }
  }
  if (gameCase->IsCompleted() || AllCompleted(gameCase->GetStages())) {
    gameCase->SetCompleted(true);
    // NextCase also moves the level up to the next multiple of ten.
    gameCase = NextCase();
    if (!gameCase) {
      // The story is over: it starts anew, with nothing of the old one.
      ForgetStoryGatherings(progress_);
      progress_->ResetScenes();
      LoadScenario(false);
      Close(nullptr);
      return;
    }
    // A case that offers a choice hands over to the case picker before any stage is entered.
    if (OfferCaseSelection(gameCase)) return;
  }
  if (stageDone) {
    Ref<IUGDStage> next = NextStage(gameCase);
    // With no open stage left the level is not raised.
    if (!next) return;
    EnterStage(next);
  }
  // Each finished task raises the level by one: 5 becomes 6, or 20 becomes 21 right after a new
  // case.
  RaiseLevel(int64_t(progress_->GetLevel()) + 1);
  SelectMapTask();
  RebuildTaskLabels();
}

Ref<IUGDCase> TTavelor2GameScreenSelectTask::NextCase() {
  Ref<IUGDCaseCollection> cases = progress_->GetCases();
  // The scan starts at index 1, so the first case in the collection is never picked here.
  for (int i = 1; cases && i < cases->Count(); ++i) {
    Ref<IUGDCase> next = cases->GetItem(Variant(i));
    Ref<IUGDStageCollection> stages = next ? next->GetStages() : nullptr;
    Ref<IUGDStage> first = stages ? stages->GetItem(Variant(0)) : nullptr;
    if (!next || next->IsCompleted() || !first) continue;
    progress_->SetParamValue("currentcase", Variant(next->GetName()));
    next->SetParamValue("currentstage", Variant(first->GetName()));
    // The level moves to the next multiple of ten: 17 becomes 20, and 20 becomes 30.
    RaiseLevel((int64_t(progress_->GetLevel()) / 10 + 1) * 10);
    return next;
  }
  return nullptr;
}

Ref<IUGDStage> TTavelor2GameScreenSelectTask::NextStage(const Ref<IUGDCase>& gameCase) {
  Ref<IUGDStage> current = gameCase->CurrentStage();
  // An open current stage is kept; otherwise the first open stage in order becomes current.
  if (current && !current->IsCompleted()) return current;
  Ref<IUGDStageCollection> stages = gameCase->GetStages();
  for (int i = 0; stages && i < stages->Count(); ++i) {
    Ref<IUGDStage> stage = stages->GetItem(Variant(i));
    if (!stage || stage->IsCompleted()) continue;
    gameCase->SetParamValue("currentstage", Variant(stage->GetName()));
    return stage;
  }
  return nullptr;
}
