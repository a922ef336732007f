// The diary's task map: one label per task of the current case up to the current stage,
// the selected task's label, and the choice of a gift or place scene for it.

#include "foundation/Routines.h"
#include "screens/Tv2DiaryPages.h"
#include "screens/Tv2GameScreenDiary.h"

using namespace diary_text;

namespace {

// One map row is 50 units down the label group unless the task gives its own anchor_top; row 3
// lands at 150.
constexpr int kLabelRowHeight = 50;
// Scene choices are stacked by their item index: index 2 sits at y 540.
constexpr int kSceneChoiceSpacing = 270;

// The scene of the task's entry ("task:scene") in a chosen list; the entry's name must be
// the whole task name ("t1" does not take "t10:x").
bool FindChosenScene(const std::string& list, const std::string& taskName, std::string& scene) {
  for (const std::string& entry : SplitListItems(list)) {
    size_t colon = entry.find(':');
    // Entries without a colon are skipped. Only the first matching entry counts, so a later
    // duplicate for the same task is never read.
    if (colon == std::string::npos || entry.compare(0, colon, taskName) != 0) continue;
    // An entry that ends at its colon yields an empty scene but still counts as found.
    scene = entry.substr(colon + 1);
    return true;
  }
  return false;
}

bool IsGiftOrPlace(const std::string& selectScene) {
  return selectScene == "gift" || selectScene == "place";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Building and clearing

void TTavelor2GameScreenDiary::RefreshMapAndPages() {
  // BuildMap can start a task through SelectOnMap and OfferSceneChoice. Stopped, checked against
  // the generation taken here, then ends the refresh before the pages are touched.
  const int generation = generation_;
  ClearMap();
  UpdateTabButtons();
  BuildMap();
  if (Stopped(generation)) return;
  if (participantPage_) participantPage_->ShowCandidates(CurrentStage(), progress_);
  if (progress_) {
    if (journalPage_) journalPage_->SetNotes(progress_->GetJournal());
    if (voodooPage_) {
      const std::string result = Text(progress_, kVoodooResult);
      // Records whether the voodoo result text was non-empty when the map was rebuilt.
      voodooResultKept_ = !result.empty();
      voodooPage_->SetProperty("minigame_result", Variant(result));
      voodooPage_->UpdateCounter(progress_->GetFindedVoodoo());
    }
  }
  // On the early return above, tabLock_ keeps whatever value it had.
  tabLock_ = false;
}

void TTavelor2GameScreenDiary::ClearMap() {
  // Marks the choice widgets dead and shows the start button again before the labels go, so a
  // rebuilt map starts without a pending choice.
  HideSceneChoice();
  RemoveAllChildren(labelGroup_.get());
  if (participantPage_) participantPage_->RemoveMatchedTwain();
}

// Sets rows in order: every task of each stage before the current one, then the current stage's
// tasks. With 3 and 2 tasks in two earlier stages, mapRowOffset_ ends at 5, so the current stage's
// first task gets row 5 and anchor_top 250.
void TTavelor2GameScreenDiary::BuildMap() {
  mapRowOffset_ = 0;
  Ref<IUGDCase> gameCase = CurrentCase();
  Ref<IUGDStage> stage = CurrentStage();
  if (!gameCase || !stage) return;
  Ref<IUGDStageCollection> stages = gameCase->GetStages();
  for (int s = 0; s < stages->Count(); ++s) {
    Ref<IUGDStage> earlier = stages->GetItem(Variant(s));
    // The walk stops at the current stage or at the first null item. If the current stage is not
    // in the collection, every stage up to a null item is drawn.
    if (!earlier || earlier == stage) break;
    Ref<IUGDTaskCollection> tasks = earlier->GetTasks();
    for (int t = 0; t < tasks->Count(); ++t)
      MakeTaskLabel(tasks->GetItem(Variant(t)), mapRowOffset_++, false, true);
  }
  Ref<IUGDTaskCollection> tasks = stage->GetTasks();
  for (int t = 0; t < tasks->Count(); ++t)
    MakeTaskLabel(tasks->GetItem(Variant(t)), t + mapRowOffset_, false, true);
  // An empty current stage leaves currentTaskName_ unchanged and no selected label.
  if (tasks->Count() == 0) return;
  // The first task becomes current, and SelectOnMap moves on to the first open task if this one is
  // completed.
  if (Ref<IUGDTask> first = tasks->GetItem(Variant(0))) currentTaskName_ = first->GetName();
  SelectOnMap();
}

Ref<IWidget> TTavelor2GameScreenDiary::MakeTaskLabel(const Ref<IUGDTask>& task, int row,
                                                     bool selected, bool putOnMap) {
  if (!task) return nullptr;
  Ref<IParamCollection> params = NewParamCollection();
  const std::string sceneName = Text(task, "scenename");
  params->SetValue("scenename", Variant(sceneName));
  params->SetValue("name", Variant(task->GetName()));
  params->SetValue("complete", Variant(task->IsCompleted()));
  params->SetValue("caption", Variant(Text(task, "caption", sceneName)));
  params->SetValue("description", Variant(Text(task, "description")));
  params->SetValue("task_icon", Variant(Text(task, "task_icon")));
  // Every label built clears flipCard_, so a flip asked for by ClickTask reaches only the next
  // label made, and only when that task is still open.
  const bool flip = pickedAnotherTask_ && flipCard_ && !task->IsCompleted();
  params->SetValue("switch_card", Variant(flip ? -1 : 0));
  flipCard_ = false;
  params->SetValue("anchor_left", Variant(task->GetParamValueDef("anchor_left", Variant(0))));
  // The saturating multiply keeps a huge row from overflowing int; a task's own anchor_top wins
  // over the row position.
  params->SetValue("anchor_top",
                   Variant(task->GetParamValueDef(
                       "anchor_top", Variant(SaturateInt32(int64_t(row) * kLabelRowHeight)))));
  const std::string selectScene = Text(task, "select_scene");
  // A gift or place task with no scene yet lists every open item on its label: items ["a","b"]
  // give name "a" and name1 "b".
  if (sceneName.empty() && IsGiftOrPlace(selectScene)) {
    std::vector<std::string> items = SplitListItems(
        selectScene == "gift" ? (progress_ ? progress_->GetOpenGifts() : std::string())
                              : (progress_ ? progress_->GetOpenPlaces() : std::string()));
    for (size_t i = 0; i < items.size(); ++i)
      params->SetValue(i == 0 ? "name" : "name" + std::to_string(i), Variant(items[i]));
  } else if (IsGiftOrPlace(selectScene)) {
    params->SetValue("name", Variant(Text(task, "scenename", "noname")));
  }
  // The start button's top is set again for every label, so the last label built decides between
  // 300 and 620.
  Ref<IWidget> startButton = tasksPage_ ? tasksPage_->FindWidget("button_start") : nullptr;
  if (startButton) startButton->SetAnchorTop(300);
  if (LevelKindOf(task.get()) == TLevelKind::FindIdentical) {
    params->SetValue("name", Variant(sceneName));
    params->SetValue("name1", Variant(Text(task, "scenename2")));
    if (startButton) startButton->SetAnchorTop(620);
  }
  // Selected and plain labels come from different widget templates with the same parameters.
  Ref<IWidget> label = CreateWidget(selected ? "selected_task_label" : "task_label", params);
  if (!label) return nullptr;
  // A label without a "task" property of its own keeps the name as an extra parameter.
  label->SetProperty("task", Variant(task->GetName()));
  if (label->GetProperty("task").ToString() != task->GetName())
    label->SetExtraParam("task", Variant(task->GetName()));
  Ref<IWidgetCollection> children = labelGroup_ ? labelGroup_->GetChildren() : nullptr;
  if (putOnMap && children) {
    // Dead labels, such as a replaced selected label, are dropped first. A label whose name is
    // already present is not added again, but it is still returned.
    children->RemoveDead();
    if (!children->GetByName(label->GetName())) children->Add(label);
    label->SetVisible(IsShown());
  }
  return label;
}

// ---------------------------------------------------------------------------------------
// Selection

int TTavelor2GameScreenDiary::TaskRow(const std::string& taskName) {
  Ref<IUGDStage> stage = CurrentStage();
  // A name not in the current stage gives -1, clamped to 0, so its label sits on the stage's first
  // row.
  int index = stage ? stage->GetTasks()->IndexOf(taskName) : -1;
  return std::max(index, 0) + mapRowOffset_;
}

void TTavelor2GameScreenDiary::SelectOnMap() {
  Ref<IUGDStage> stage = CurrentStage();
  if (!stage) return;
  const int generation = generation_;
  Ref<IUGDTaskCollection> tasks = stage->GetTasks();
  Ref<IUGDTask> task = CurrentTask();
  // A missing or completed current task hands the selection to the first open task in stage order.
  if (!task || task->IsCompleted()) {
    task = nullptr;
    for (int i = 0; i < tasks->Count() && !task; ++i)
      if (Ref<IUGDTask> candidate = tasks->GetItem(Variant(i));
          candidate && !candidate->IsCompleted())
        task = candidate;
    // With every task done nothing is selected; the current task stays, for the stage's
    // settlement to find.
    if (task) currentTaskName_ = task->GetName();
  }
  if (task) {
    const std::string selectScene = Text(task, "select_scene");
    std::string scene;
    if (selectScene == "gift" || selectScene == "place") {
      const bool place = selectScene == "place";
      const std::string chosen =
          progress_ ? (place ? progress_->GetChosenPlaces() : progress_->GetChosenGifts())
                    : std::string();
      // A scene already chosen for this task is applied at once. Otherwise the open list is
      // offered, and a list holding a single scene starts the task right away.
      if (FindChosenScene(chosen, task->GetName(), scene))
        ApplyChosenScene(task, place);
      else
        OfferSceneChoice(progress_
                             ? (place ? progress_->GetOpenPlaces() : progress_->GetOpenGifts())
                             : std::string());
      if (Stopped(generation)) return;
    } else {
      HideSceneChoice();
    }
  }
  // The old selected label is marked dead and removed before a new one is made. With no open task,
  // no selected label remains.
  if (selectedLabel_) selectedLabel_->SetDead(true);
  if (Ref<IWidgetCollection> labels = labelGroup_ ? labelGroup_->GetChildren() : nullptr)
    labels->RemoveDead();
  selectedLabel_ = nullptr;
  // The selected label is drawn at the same row as the task's plain label.
  if (task) selectedLabel_ = MakeTaskLabel(task, TaskRow(task->GetName()), true, true);
}

void TTavelor2GameScreenDiary::ClickTask(const std::string& taskName) {
  Ref<IUGDStage> stage = CurrentStage();
  Ref<IUGDTask> task =
      stage && !taskName.empty() ? stage->GetTasks()->GetItem(Variant(taskName)) : nullptr;
  if (!task) return;
  // Clicking the task that is already current starts it instead of selecting it again.
  if (task->GetName() == currentTaskName_) return StartTask();
  pickedAnotherTask_ = true;
  // Only an open task's card flips when it is picked.
  flipCard_ = !task->IsCompleted();
  currentTaskName_ = task->GetName();
  const int generation = generation_;
  SelectOnMap();
  // The select sound plays only if selecting did not stop the screen.
  if (!Stopped(generation)) PlaySound("sound_maplabel_select");
}

void TTavelor2GameScreenDiary::StartNamedTask(const std::string& taskName, bool needScene) {
  Ref<IUGDStage> stage = CurrentStage();
  Ref<IUGDTask> task =
      stage && !taskName.empty() ? stage->GetTasks()->GetItem(Variant(taskName)) : nullptr;
  if (!task) return;
  // The page's buttons start only open tasks; the matched pair's picks select any task.
  if (!needScene && task->IsCompleted()) return;
  currentTaskName_ = task->GetName();
  const int generation = generation_;
  SelectOnMap();
  if (Stopped(generation)) return;
  // A task still waiting for its gift or place scene stays selected with its choices shown rather
  // than starting.
  if (needScene && Text(task, "scenename").empty()) return;
  StartTask();
}

// ---------------------------------------------------------------------------------------
// The scene of a gift or place task

void TTavelor2GameScreenDiary::OfferSceneChoice(const std::string& list) {
  // Both choice groups are emptied and shown before the list is read.
  for (const Ref<IWidget>& group : {taskSceneGroup_, participantSceneGroup_}) {
    if (!group) continue;
    RemoveAllChildren(group.get());
    group->SetVisible(true);
  }
  std::vector<std::string> items = SplitListItems(list);
  // When the list splits into one name followed by an empty item, that scene is chosen and the
  // task starts without any choice being shown.
  if (items.size() == 2 && !items[0].empty() && items[1].empty()) {
    const int generation = generation_;
    ChooseScene(items[0]);
    StartTask();
    // Hiding happens only if starting the task did not stop the screen.
    if (!Stopped(generation)) HideSceneChoice();
    return;
  }
  for (size_t k = 0; k < items.size(); ++k) {
    if (items[k].empty()) continue;
    Ref<IParamCollection> params = NewParamCollection();
    params->SetValue("scenename", Variant(items[k]));
    // id and y use the item's index in the full list, so skipped empty items leave gaps in the ids
    // and blank slots in the stack.
    params->SetValue("id", Variant(int(k)));
    params->SetValue("y", Variant(SaturateInt32(int64_t(k) * kSceneChoiceSpacing)));
    for (const Ref<IWidget>& group : {taskSceneGroup_, participantSceneGroup_}) {
      Ref<IWidgetCollection> children = group ? group->GetChildren() : nullptr;
      if (!children) continue;
      if (Ref<IWidget> choice = CreateWidget("select_scene", params)) children->Add(choice);
    }
  }
  // The start button stays hidden until a scene is picked.
  ShowWidget("task_group/button_start", false);
}

void TTavelor2GameScreenDiary::HideSceneChoice() {
  for (const Ref<IWidget>& group : {taskSceneGroup_, participantSceneGroup_}) {
    if (!group) continue;
    if (Ref<IWidgetCollection> children = group->GetChildren())
      for (int i = 0; i < children->Count(); ++i)
        if (IWidget* child = children->ItemAt(i)) child->SetDead(true);
    group->SetVisible(false);
  }
  ShowWidget("task_group/button_start", true);
}

void TTavelor2GameScreenDiary::ChooseScene(const std::string& sceneName) {
  Ref<IUGDTask> task = CurrentTask();
  if (!task) return;
  // For scene "well", the quest key becomes "hint_well_task".
  SetText(task, "scenename", sceneName);
  SetText(task, "task_quest", "hint_" + sceneName + "_task");
  if (!progress_) return;
  const std::string selectScene = Text(task, "select_scene");
  if (selectScene == "gift") {
    // The scene moves from the open list to the chosen list under the task's name, which is where
    // FindChosenScene finds it on the next selection.
    progress_->ChooseGift(sceneName, task->GetName());
    progress_->RemoveOpenGift(sceneName);
  } else if (selectScene == "place") {
    progress_->ChoosePlace(sceneName, task->GetName());
    progress_->RemoveOpenPlace(sceneName);
  }
}

// Copies the scene chosen earlier for this task into its scenename. The choices are hidden even
// when no entry is found.
void TTavelor2GameScreenDiary::ApplyChosenScene(const Ref<IUGDTask>& task, bool place) {
  std::string scene;
  if (task && progress_ &&
      FindChosenScene(place ? progress_->GetChosenPlaces() : progress_->GetChosenGifts(),
                      task->GetName(), scene))
    SetText(task, "scenename", scene);
  HideSceneChoice();
}
