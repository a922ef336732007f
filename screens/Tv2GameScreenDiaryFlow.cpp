// The story flow of the diary: starting the current task, settling a finished one, the
// stages' and tasks' start and end screens, the next stage and case, the reset of the
// story, and what the screens the diary opened say when they close.

#include "foundation/CheckedMath.h"
#include "foundation/NameChecks.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2UserGameData.h"
#include "screens/Tv2DiaryPages.h"
#include "screens/Tv2GameScreenDiary.h"
#include "screens/Tv2ProgressRecords.h"

using namespace diary_text;

namespace {

// ResolveOutParam compares only the start of the text with this prefix, then splits what follows
// on '/'.
constexpr std::string_view kOutParamPrefix = "out_param:";

// Null items are skipped. SelectNextTask uses the count to derive how many tasks are done, and
// OnTaskFinished uses it to start a task by itself when exactly one is left open.
int OpenTaskCount(const Ref<IUGDTaskCollection>& tasks) {
  int count = 0;
  for (int i = 0; i < tasks->Count(); ++i)
    if (Ref<IUGDTask> task = tasks->GetItem(Variant(i)); task && !task->IsCompleted()) ++count;
  return count;
}

// Tasks are checked in collection order. The result is nullptr when the collection is empty or
// every task is completed.
Ref<IUGDTask> FirstOpenTask(const Ref<IUGDTaskCollection>& tasks) {
  for (int i = 0; i < tasks->Count(); ++i)
    if (Ref<IUGDTask> task = tasks->GetItem(Variant(i)); task && !task->IsCompleted()) return task;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Texts of records and parameters

namespace diary_text {

// A missing collection and a missing value both give '', because the lookup defaults to an empty
// Variant text.
std::string ParamText(const Ref<IParamCollection>& params, const std::string& name) {
  return params ? params->GetValue(name, Variant("")).ToString() : std::string();
}

}  // namespace diary_text

// Example: level 23 gives 2, then 3, then 30. Level 30 gives 40, so a level already on a boundary
// still moves on. The sum is taken in 64 bits so that +1 and ×10 cannot overflow before
// saturating.
int32_t TTavelor2GameScreenDiary::NextCaseLevel(int32_t level) {
  return SaturateInt32((int64_t(DivSafe(level, 10)) + 1) * 10);
}

// The depth is raised even when the scope is refused, and the destructor always lowers it, so the
// count stays balanced. Past the limit, raising generation_ makes every step up the chain that
// compares its saved generation stop as well.
TTavelor2GameScreenDiary::TFlowScope::TFlowScope(TTavelor2GameScreenDiary& diary)
    : diary_(diary), ok_(++diary.flowDepth_ <= kMaxFlowDepth) {
  if (ok_) return;
  // Data that keeps settling and starting tasks without end: this flow stops here.
  Warn(DefaultScenarioFileName, "the diary's story flow goes round without end; stopped");
  ++diary_.generation_;
}

// ---------------------------------------------------------------------------------------
// Records

Ref<IUGDTask> TTavelor2GameScreenDiary::CurrentTask() {
  // The task is looked up by name in the current stage only. It is nullptr when no stage is
  // current or no name is held.
  Ref<IUGDStage> stage = CurrentStage();
  if (!stage || currentTaskName_.empty()) return nullptr;
  return stage->GetTasks()->GetItem(Variant(currentTaskName_));
}

Ref<IParticipantCollection> TTavelor2GameScreenDiary::GetParticipants() {
  // The participants come from the owner's "participants" parameter. The result is nullptr without
  // an owner or when that value does not support the collection interface.
  if (!owner_) return nullptr;
  return Supports<IParticipantCollection>(owner_->GetParamValue("participants").RawInterface());
}

// ---------------------------------------------------------------------------------------
// Starting a task

void TTavelor2GameScreenDiary::StartTask() {
  TFlowScope scope(*this);
  if (!scope) return;
  // The generation is captured before any call that can re-enter the flow.
  const int generation = generation_;
  // Case and stage are filled in at once; task, participant and play mode are added only on the
  // path that plays.
  Ref<IParamCollection> result = NewParamCollection();
  Ref<IUGDCase> gameCase = CurrentCase();
  Ref<IUGDStage> stage = CurrentStage();
  result->SetValue("case", Variant(gameCase ? gameCase->GetName() : std::string()));
  result->SetValue("stage", Variant(stage ? stage->GetName() : std::string()));
  Ref<IUGDTask> task = CurrentTask();
  // A done task is current only while nothing is selected; a task whose scene the player
  // picks on the map waits for the pick.
  if (!task || task->IsCompleted()) return;
  // The pick arrives through the scene choice on the map, which starts the task again.
  if (Text(task, "scenename").empty() && !Text(task, "select_scene").empty()) return;
  RaiseCurtain();
  // The shine saved by EnterStage moves from the stage to this task once. Resetting it to "none"
  // keeps later tasks from inheriting it.
  if (savedShine_ != "none") {
    SetText(stage, "shine_diary_button", "none");
    SetText(task, "shine_diary_button", savedShine_);
    savedShine_ = "none";
  }
  // The flag defaults to "yes" and is written to "no" before the screen opens. When
  // PendingScreenClosed re-enters StartTask (startScreenFlag_ set), the task therefore takes the
  // else branch and goes on to play.
  if (Text(task, "show_start_screen", "yes") == "yes") {
    SetText(task, "show_start_screen", "no");
    // A task that names no start screen starts at once.
    const std::string name = Text(task, "start_screen_name");
    pendingScreen_ = name;
    // startScreenFlag_ makes PendingScreenClosed start this task again instead of settling it.
    startScreenFlag_ = !name.empty();
    if (!name.empty()) return OpenPendingScreen(name, nullptr);
  } else {
    pendingScreen_.clear();
    startScreenFlag_ = false;
  }
  // The player picks the place, then starts the task again.
  if (!Text(task, "select_scene_names").empty()) {
    // The selection screen gets the task's own parameters. Its closing comes back through
    // ChildClosed.
    OpenScreen("GS_SelectScene", task->GetParams());
    return;
  }
  LowerCurtain();
  result->SetValue("task", Variant(task->GetName()));
  result->SetValue("participant",
                   Variant(participantPage_ ? participantPage_->GetTaskParticipant(task->GetName())
                                            : std::string()));
  result->SetValue("play_mode", Variant(0));
  // TaskSceneReady may add an own scene record to the progress as a side effect.
  if (TaskSceneReady(task)) {
    if (std::string note = Text(task, "journal_note_on_start_task"); !note.empty() && progress_)
      progress_->AddToJournal(note);
    return CloseWithResult(result);
  }
  // A task whose scene cannot be played is done without play.
  task->SetCompleted(true);
  if (!Stopped(generation)) ChildClosed("GS_Game", task->GetParams());
}

// The scene name is resolved in this order: the task's scenename, then a progress scene of that
// name, which maps it to its own scenename (defaulting to the same name). Without such a scene,
// one is created when enable_own_scene allows it (default yes). Example: task scene "a" whose
// record says "b" means "b" must be among the owner's scene_defs.
bool TTavelor2GameScreenDiary::TaskSceneReady(const Ref<IUGDTask>& task) {
  if (!progress_ || !owner_) return false;
  std::string name = Text(task, "scenename");
  if (name.empty()) {
    WarnAboutTaskWithoutScene(task->GetName());
    return false;
  }
  Ref<IUGDSceneCollection> scenes = progress_->GetScenes();
  if (Ref<IUGDScene> scene = scenes->GetItem(Variant(name))) {
    name = Text(scene, "scenename", name);
  } else if (Text(task, "enable_own_scene", "yes") == "yes") {
    Ref<TUGDScene> own = TAbstractObject::Create<TUGDScene>();
    own->SetName(name);
    own->SetParamValue("scenename", Variant(name));
    // The hidden-object count is copied from the task, 0 when the task has none.
    own->SetParamValue("ho_count", task->GetParamValueDef("ho_count", Variant(0)));
    scenes->Add(Ref<IUGDScene>(own.get()));
  } else {
    WarnAboutUnplayableTask(task->GetName(), name, true);
    return false;
  }
  Ref<ISceneDefRefCollection> defs =
      Supports<ISceneDefRefCollection>(owner_->GetParamValue("scene_defs").RawInterface());
  if (defs && !name.empty() && defs->GetItem(Variant(name))) return true;
  // Without any scene list, its own file was said to be missing.
  if (!defs) return false;
  // Every listed definition name is gathered, so the warning can suggest the nearest one.
  std::vector<std::string> listed;
  for (int i = 0; i < defs->Count(); ++i)
    if (Ref<ISceneDefRef> def = defs->GetItem(Variant(i))) listed.push_back(def->GetName());
  WarnAboutUnplayableTask(
      task->GetName(), name, false,
      DidYouMean(name, std::vector<std::string_view>(listed.begin(), listed.end())));
  return false;
}

// ---------------------------------------------------------------------------------------
// Settling a task

void TTavelor2GameScreenDiary::SelectNextTask() {
  TFlowScope scope(*this);
  if (!scope) return;
  const int generation = generation_;
  // Settling may open a screen, close the diary or reset the story, hence the check that follows.
  OnTaskFinished();
  if (Stopped(generation)) return;
  ClearMap();
  Ref<IUGDStage> stage = CurrentStage();
  if (!stage) return;
  Ref<IUGDTaskCollection> tasks = stage->GetTasks();
  // Example: 5 tasks with 2 open gives completed = 3, so an open task whose pos_in_stage is 4 is
  // started next.
  const int completed = tasks->Count() - OpenTaskCount(tasks);
  for (int i = 0; i < tasks->Count(); ++i) {
    Ref<IUGDTask> task = tasks->GetItem(Variant(i));
    if (!task || task->IsCompleted()) continue;
    // The default -1 never matches, since completed + 1 is at least 1.
    if (task->GetParamValueDef("pos_in_stage", Variant(-1)).ToInt(-1) != completed + 1) continue;
    // The position is cleared, so the task is forced only once.
    task->SetParamValue("pos_in_stage", Variant(-1));
    currentTaskName_ = task->GetName();
    SelectOnMap();
    if (!Stopped(generation)) StartTask();
    return;
  }
  // With no positioned task left, a case naming a selection opens it. Otherwise the current stage
  // is entered again.
  Ref<IUGDCase> gameCase = CurrentCase();
  if (!Text(gameCase, "select_case_names").empty()) return OpenCaseSelection(gameCase);
  EnterStage();
  if (!Stopped(generation)) pickedAnotherTask_ = false;
}

void TTavelor2GameScreenDiary::OnTaskFinished() {
  TFlowScope scope(*this);
  if (!scope) return;
  const int generation = generation_;
  Ref<IUGDCase> gameCase = CurrentCase();
  Ref<IUGDStage> stage = CurrentStage();
  Ref<IUGDTask> task = CurrentTask();
  if (!gameCase || !stage || !task || !progress_) return;
  // The task's found dolls are added even when the task is not completed. VoodooMiniGameStarts may
  // then switch to the dolls tab.
  progress_->AddFindedVoodoo(Text(task, "finded_voodoo"));
  VoodooMiniGameStarts();
  // An unfinished task, for instance after a task selection closed, stops the settling here.
  if (!task->IsCompleted()) return;
  if (std::string end = Text(task, "end_screen_name"); !end.empty()) {
    // The name is cleared before opening, so the re-entry through PendingScreenClosed gets past
    // this block.
    SetText(task, "end_screen_name", "");
    if (!showEndScreen_.empty() && SameText(end, showEndScreen_)) {
      // Opened already when the diary was shown: wait for it, or go on when it has closed.
      showEndScreen_.clear();
      if (showEndScreenOpen_) {
        pendingScreen_ = end;
        // settlingTask_ lets PendingScreenClosed make this task current again once the screen
        // closes.
        settlingTask_ = task->GetName();
        return;
      }
    } else {
      pendingScreen_ = end;
      settlingTask_ = task->GetName();
      return OpenPendingScreen(end, nullptr);
    }
  }
  // A stage counts as done when it is flagged or when all its tasks are completed.
  if (stage->IsCompleted() || AllCompleted(stage->GetTasks())) {
    stage->SetCompleted(true);
    // settlingTask_ is set in case StageFinale opens a screen, and it is cleared when StageFinale
    // does not.
    settlingTask_ = task->GetName();
    // True means a client match or the stage's end screen now carries the flow on.
    if (StageFinale(stage)) return;
    settlingTask_.clear();
    if (gameCase->IsCompleted() || AllCompleted(gameCase->GetStages())) {
      gameCase->SetCompleted(true);
      Ref<IUGDCase> next = NextCase();
      if (!next) {
        // A game offered now would be lost with the reset: the new story hides the dolls
        // again.
        return ResetGameData();
      } else if (!Text(next, "select_case_names").empty()) {
        return OpenCaseSelection(next);
      } else if (!EnterNextStage()) {
        return;
      }
    } else if (!EnterNextStage()) {
      return;
    }
    if (Stopped(generation)) return;
  }
  // The level grows by one for each settled task. Example: level 23 finishing a case has NextCase
  // set 30, then this line makes it 31.
  progress_->SetLevel(SaturateInt32(int64_t(progress_->GetLevel()) + 1));
  SelectOnMap();
  if (Stopped(generation)) return;
  Ref<IUGDStage> current = CurrentStage();
  Ref<IUGDTask> selected = CurrentTask();
  // The task starts by itself only when it is the stage's last open task and does not set
  // forsed_show_diary.
  if (current && selected && Text(selected, "forsed_show_diary", "no") == "no" &&
      OpenTaskCount(current->GetTasks()) == 1)
    StartTask();
}

Ref<IUGDCase> TTavelor2GameScreenDiary::NextCase() {
  Ref<IUGDCaseCollection> cases = progress_->GetCases();
  // The search starts at index 1, so the first case is never chosen here. A candidate must be open
  // and have a first stage, and that stage becomes current.
  for (int i = 1; i < cases->Count(); ++i) {
    Ref<IUGDCase> candidate = cases->GetItem(Variant(i));
    if (!candidate || candidate->IsCompleted()) continue;
    Ref<IUGDStage> first = candidate->GetStages()->GetItem(Variant(0));
    if (!first) continue;
    progress_->SetParamValue("currentcase", Variant(candidate->GetName()));
    candidate->SetParamValue("currentstage", Variant(first->GetName()));
    progress_->SetLevel(NextCaseLevel(progress_->GetLevel()));
    return candidate;
  }
  return nullptr;
}

bool TTavelor2GameScreenDiary::EnterNextStage() {
  Ref<IUGDCase> gameCase = CurrentCase();
  if (!gameCase) return false;
  Ref<IUGDStage> stage = gameCase->CurrentStage();
  // An open current stage is kept. Otherwise the first open stage in order becomes current.
  if (!stage || stage->IsCompleted()) {
    stage = nullptr;
    Ref<IUGDStageCollection> stages = gameCase->GetStages();
    for (int i = 0; i < stages->Count() && !stage; ++i)
      if (Ref<IUGDStage> candidate = stages->GetItem(Variant(i));
          candidate && !candidate->IsCompleted())
        stage = candidate;
    if (!stage) return false;
    gameCase->SetParamValue("currentstage", Variant(stage->GetName()));
  }
  EnterStage();
  return true;
}

bool TTavelor2GameScreenDiary::StageFinale(const Ref<IUGDStage>& stage) {
  // A client match ready to be made takes precedence: the participants tab is shown, the dolls tab
  // is requested for the next EnterStage, and the tabs stay locked while the page matches.
  if (participantPage_ && progress_ &&
      participantPage_->IsMatchReady(progress_->GetMatchedClients())) {
    SelectTab(1);
    requestedTab_ = 2;
    tabLock_ = true;
    participantPage_->MatchClient();
    return true;
  }
  // The end screen is opened only when show_end_screen is "yes" (the default) and a name is given.
  // The name is then cleared, so the screen shows once.
  if (Text(stage, "show_end_screen", "yes") != "yes") return false;
  const std::string end = Text(stage, "end_screen_name");
  if (end.empty()) return false;
  pendingScreen_ = end;
  SetText(stage, "end_screen_name", "");
  OpenPendingScreen(end, nullptr);
  return true;
}

void TTavelor2GameScreenDiary::OpenCaseSelection(const Ref<IUGDCase>& gameCase) {
  if (!gameCase || !progress_) return;
  const std::string names = Text(gameCase, "select_case_names");
  if (participantPage_) participantPage_->ShowParticipants(gameCase);
  // The names are copied into the progress under the same parameter name before the selection
  // screen opens.
  progress_->SetParamValue("select_case_names", Variant(names));
  // Without the selection screen the current case goes on.
  if (!OpenScreen("GS_SelectCase", nullptr)) EnterStage();
}

// It returns true only when it switched to the dolls tab.
bool TTavelor2GameScreenDiary::VoodooMiniGameStarts() {
  if (!voodooPage_ || !progress_) return false;
  // Played once: the page shows how it ended instead.
  if (!Text(progress_, kVoodooResult).empty()) return false;
  Ref<IUGDTask> task = CurrentTask();
  const bool pushed = Text(task, "push_minigame_voodoo", "no") == "yes";
  const int32_t need = voodooPage_->GetProperty("voodoo_count_need").ToInt(0);
  // Example: a need of 3 requires exactly 4 items in the found list. A need of 0 or less never
  // counts as all found.
  const bool allFound =
      need > 0 && int64_t(SplitListItems(progress_->GetFindedVoodoo()).size()) == int64_t(need) + 1;
  if (!pushed && !allFound) return false;
  SelectTab(2);
  if (Ref<IWidget> start = voodooPage_->FindWidget("start_minigame")) start->Restart();
  return true;
}

void TTavelor2GameScreenDiary::Update(int32_t dt) {
  TGameScreen::Update(dt);
  // Once the result is kept, the per-frame check stops.
  if (voodooResultKept_ || !voodooPage_ || !progress_) return;
  Ref<IWidget> game = voodooPage_->FindWidget("minigame");
  if (game && game->GetProperty("win").ToBool()) KeepVoodooResult("won");
}

void TTavelor2GameScreenDiary::KeepVoodooResult(const std::string& result) {
  // The result is kept only once. StoreToProfile then writes the progress out at once.
  if (!progress_ || voodooResultKept_) return;
  voodooResultKept_ = true;
  SetText(progress_, kVoodooResult, result);
  if (voodooPage_) {
    voodooPage_->SetProperty("minigame_result", Variant(result));
    // The page's own way of saying how its game ended, as on every later visit.
    if (Ref<IWidget> shown = voodooPage_->FindWidget("show_" + result)) shown->Restart();
  }
  progress_->StoreToProfile(owner_);
}

void TTavelor2GameScreenDiary::SkipVoodooGame() {
  Ref<IWidget> game = voodooPage_ ? voodooPage_->FindWidget("minigame") : nullptr;
  // A skip is recorded only while a game exists, has no kept result and is not won.
  if (!game || voodooResultKept_ || game->GetProperty("win").ToBool()) return;
  KeepVoodooResult("skipped");
  // A skip is a win: the game shows itself done.
  game->SetProperty("need_skip", Variant(true));
}

// ---------------------------------------------------------------------------------------
// Stages

void TTavelor2GameScreenDiary::EnterStage() {
  Ref<IUGDStage> stage = CurrentStage();
  if (!stage) return;
  const int generation = generation_;
  if (participantPage_) {
    // All participants are hidden, then the stage's page (default "page1") is named and shown.
    if (Ref<IWidget> hideAll = participantPage_->FindWidget("hide_all")) hideAll->Restart();
    const std::string pageName = Text(stage, "participant_page", "page1");
    participantPage_->SetPageName(pageName);
    if (Ref<IWidget> page = participantPage_->FindWidget(pageName)) page->SetVisible(true);
  }
  // The shine is held until StartTask moves it onto the task it starts.
  savedShine_ = Text(stage, "shine_diary_button", "none");
  const std::string showTab = Text(stage, "show_tab");
  if (showTab == "participant") SelectTab(1);
  if (showTab == "tasks") SelectTab(0);
  // A tab requested by StageFinale overrides show_tab. Afterwards it is set to 0, not -1, so later
  // stages select tab 0 here.
  if (requestedTab_ == -1) {
    if (participantPage_ && participantPage_->FindWidget("show_mached_twain")) SelectTab(1);
  } else {
    SelectTab(requestedTab_);
    requestedTab_ = 0;
  }
  // The stage's start screen is shown once. Its name may be taken from another record through
  // ResolveOutParam, and no_map_after_screen decides whether its closing starts a task or settles
  // one.
  if (Text(stage, "show_start_screen", "yes") == "yes") {
    SetText(stage, "show_start_screen", "no");
    pendingScreen_ = Text(stage, "start_screen_name");
    if (!pendingScreen_.empty()) {
      pendingScreen_ = ResolveOutParam(pendingScreen_);
      startScreenFlag_ = Text(stage, "no_map_after_screen", "no") == "yes";
      OpenPendingScreen(pendingScreen_, nullptr);
      if (Stopped(generation)) return;
    }
  }
  // An empty pendingScreen_ here means no start screen is waiting.
  if (pendingScreen_.empty() && Text(stage, "no_map_on_stage", "no") == "yes" &&
      Text(stage, "forsed_show_diary", "no") == "no") {
    SetText(stage, "no_map_on_stage", "no");
    // The map is not built yet: the stage's first open task is the one to start.
    if (Ref<IUGDTask> first = FirstOpenTask(stage->GetTasks())) currentTaskName_ = first->GetName();
    return StartTask();
  }
  RefreshMapAndPages();
}

std::string TTavelor2GameScreenDiary::ResolveOutParam(const std::string& text) {
  // Example: "out_param:c1/s2/end" splits into c1, s2 and end, giving parameter "end" of stage s2
  // in case c1. Fewer than 2 or more than 4 parts return the text unchanged.
  if (text.compare(0, kOutParamPrefix.size(), kOutParamPrefix) != 0 || !progress_) return text;
  std::vector<std::string> parts;
  std::string rest = text.substr(kOutParamPrefix.size());
  for (size_t start = 0;;) {
    size_t slash = rest.find('/', start);
    parts.push_back(
        rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) return text;
  Ref<IUGDCase> gameCase = progress_->GetCases()->GetItem(Variant(parts[0]));
  if (!gameCase) return text;
  if (parts.size() == 2) return Text(gameCase, parts[1], text);
  Ref<IUGDStage> stage = gameCase->GetStages()->GetItem(Variant(parts[1]));
  if (!stage) return text;
  if (parts.size() == 3) return Text(stage, parts[2], text);
  Ref<IUGDTask> task = stage->GetTasks()->GetItem(Variant(parts[2]));
  return task ? Text(task, parts[3], text) : text;
}

// ---------------------------------------------------------------------------------------
// Screens the diary opened, and their closing

void TTavelor2GameScreenDiary::OpenPendingScreen(const std::string& name,
                                                 const Ref<IParamCollection>& params) {
  // The story's own screens may tell the player's score (the end of the story does),
  // grouped as the score line and the results group it.
  TellPlayerScore(progress_);
  if (OpenScreen(name, params)) return;
  // The story goes on as if the screen had been shown and closed.
  pendingScreen_.clear();
  PendingScreenClosed();
}

void TTavelor2GameScreenDiary::PendingScreenClosed() {
  // An end screen interrupted the settling of a task: it goes on with that task, whatever
  // the map selected meanwhile.
  if (!startScreenFlag_ && !settlingTask_.empty()) currentTaskName_ = settlingTask_;
  settlingTask_.clear();
  // The voodoo game waits on its page: nothing would take the story up again after it,
  // so it does not stop the story.
  VoodooMiniGameStarts();
  // A start screen leads back to StartTask, an end screen back to settling.
  if (startScreenFlag_)
    StartTask();
  else
    OnTaskFinished();
}

void TTavelor2GameScreenDiary::OnChildClosed(const std::string& name,
                                             const Ref<IParamCollection>& result) {
  // The base class handles the closing first, then the story flow.
  TGameScreen::OnChildClosed(name, result);
  ChildClosed(name, result);
}

void TTavelor2GameScreenDiary::ChildClosed(const std::string& name,
                                           const Ref<IParamCollection>& result) {
  TFlowScope scope(*this);
  if (!scope) return;
  const int generation = generation_;
  RaiseCurtain();
  LowerCurtain();
  // Once the screen opened from the show parameters closes, OnTaskFinished no longer waits for it.
  if (showEndScreenOpen_ && SameText(name, showEndScreen_)) showEndScreenOpen_ = false;
  // A quitting child passes its own result on, and the diary closes with it.
  if (result && SameText(ParamText(result, "user_quit"), "yes")) return CloseWithResult(result);
  if (!pendingScreen_.empty() && SameText(name, pendingScreen_)) {
    pendingScreen_.clear();
    // The count is compared afterwards to see whether PendingScreenClosed reset the story.
    const int resets = resets_;
    PendingScreenClosed();
    // After a reset the story starts anew: nothing of the old one goes on.
    if (resets != resets_) return;
  }
  // The final comics end the story: a reset follows.
  if (SameText(name, "GS_Comics_final")) return ResetGameData();
  // A closing screen may enable a scene. It is added only when the progress lacks it and the owner
  // has scene definitions.
  if (std::string scene = ParamText(result, "enable_scene_name");
      !scene.empty() && progress_ && owner_ && !progress_->GetScenes()->GetItem(Variant(scene)) &&
      !owner_->GetParamValue("scene_defs").IsClear()) {
    Ref<TUGDScene> added = TAbstractObject::Create<TUGDScene>();
    added->SetName(scene);
    added->SetParamValue("scenename", Variant(scene));
    progress_->GetScenes()->Add(Ref<IUGDScene>(added.get()));
  }
  if (Stopped(generation)) return;
  // The closing screen's result may ask for an end screen, and that result becomes the new
  // screen's parameters.
  if (result && SameText(ParamText(result, "show_end_screen"), "yes")) {
    pendingScreen_ = ParamText(result, "end_screen_name");
    return OpenPendingScreen(pendingScreen_, result);
  }
  // After the case selection, the next task is chosen. A task selection or a game that closed is
  // settled instead.
  if (SameText(name, "GS_SelectCase")) return SelectNextTask();
  if (SameText(name, "GS_SelectTask") || SameText(name, "GS_Game")) OnTaskFinished();
}

void TTavelor2GameScreenDiary::ClientMatched(const std::string& clients) {
  // Only the first item of the ";" list is recorded before the task is settled.
  if (progress_) progress_->AddMatchedClient(SplitListItems(clients).front());
  OnTaskFinished();
}

// ---------------------------------------------------------------------------------------
// A new story

void TTavelor2GameScreenDiary::ResetGameData() {
  // Only progress that has cases is reset. The kept flag is cleared so Update can record a new
  // game result, and the progress is stored before its scenes and cases are reset.
  if (progress_ && progress_->GetCases()->Count() > 0) {
    // A new story hides its dolls again, and their game with them.
    ForgetStoryGatherings(progress_);
    voodooResultKept_ = false;
    progress_->StoreToProfile(owner_);
    progress_->ResetScenes();
    ResetCases(progress_);
  }
  // The count grows even without cases, so ChildClosed still sees the reset.
  ++resets_;
  CloseWithResult(nullptr);
}
