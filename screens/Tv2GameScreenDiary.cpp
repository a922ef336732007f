/*
 * Runs the diary screen: tabs for tasks, participants, voodoo dolls and journal over the player's
 * story progress. SetOwner looks up the pages and groups that ReleaseOwner kills and clears.
 * ReadUserGameData attaches a fresh progress object to the current profile and publishes it as
 * kUserGameDataParam; ReleaseUserGameData stores it back and withdraws it. OnShow applies the gift
 * and place changes passed to it, picks the progress and the tab, and raises the black curtain;
 * OnShown lowers the curtain, rebuilds the voodoo and participant pages from the game file and
 * selects the next task. generation_ grows on every show, hide and close, and a flow that can open
 * screens passes the generation it read at its start to Stopped, ending early when that says so.
 */
#include "screens/Tv2GameScreenDiary.h"

#include "foundation/EngineDeclarations.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "gameplay/Tv2DataFiles.h"
#include "gameplay/Tv2UserGameData.h"
#include "platform/InputConstants.h"
#include "screens/Tv2DiaryPages.h"
#include "screens/Tv2ProgressRecords.h"
#include "shell/ControlReactions.h"

using namespace diary_text;

// ---------------------------------------------------------------------------------------
// Set-up and release

void TTavelor2GameScreenDiary::SetOwner(IGameScreenOwner* owner) {
  TGameScreen::SetOwner(owner);
  // -1 means no tab was asked for.
  requestedTab_ = -1;
  savedShine_ = "none";
  tasksPage_ = Widget("page_tasks");
  // Each page may be null when the screen has no such widget or it lacks the interface; every
  // later use checks before calling.
  participantPage_ = Supports<IDiaryPageParticipant>(Widget("page_participants"));
  journalPage_ = Supports<IDiaryJournal>(Widget("page_journal"));
  voodooPage_ = Supports<IDiaryPageVoodoo>(Widget("page_voodoo"));
  taskSceneGroup_ = Widget("page_tasks/SelectSceneGroup");
  participantSceneGroup_ = Widget("page_participants/SelectSceneGroup");
  labelGroup_ = Widget("page_tasks/labels_group");
  // The participant page calls back into this screen to pick tasks; ReleaseOwner and RebuildPages
  // cut this link before the page goes.
  if (participantPage_) participantPage_->SetSelectTask(this);
  SelectTab(0);
}

void TTavelor2GameScreenDiary::ReleaseOwner() {
  // Runs first, before the base release, while owner_ can still be set for withdrawing the param
  // and storing to the profile.
  ReleaseUserGameData();
  // The groups are killed so that they go with the screen; the page pointers below are only
  // dropped.
  for (const Ref<IWidget>& widget :
       {selectedLabel_, taskSceneGroup_, participantSceneGroup_, labelGroup_})
    if (widget) widget->SetDead(true);
  if (participantPage_) participantPage_->SetSelectTask(nullptr);
  selectedLabel_ = nullptr;
  tasksPage_ = nullptr;
  participantPage_ = nullptr;
  journalPage_ = nullptr;
  voodooPage_ = nullptr;
  taskSceneGroup_ = nullptr;
  participantSceneGroup_ = nullptr;
  labelGroup_ = nullptr;
  TGameScreen::ReleaseOwner();
}

// ---------------------------------------------------------------------------------------
// The player's progress

void TTavelor2GameScreenDiary::ReadUserGameData() {
  if (!owner_) return;
  Ref<IUserProfileCollection> profiles = owner_->GetUserProfiles();
  Ref<IUserProfile> profile = profiles ? profiles->GetCurrent() : nullptr;
  if (progress_) {
    // The held progress keeps the play mode stored in its profile (the new-player screen
    // and the users screen write it there).
    Ref<TUserGameData> stored = TAbstractObject::Create<TUserGameData>();
    stored->AttachProfile(profile);
    // The stored play mode is copied only when the stored profile is the held progress's own
    // player.
    if (stored->GetProfileName() == progress_->GetProfileName())
      progress_->SetPlayMode(stored->GetPlayMode());
    stored->ReleaseLinks();
    // Withdrawn by another screen (the town map plays the same story and stores it): the
    // held progress is older than the stored one and must not be written over it.
    if (PublishedProgress(owner_) == progress_)
      ReleaseUserGameData();
    else
      DropStaleProgress();
  }
  // Each read makes a new progress object rather than reloading the held one.
  Ref<TUserGameData> data = TAbstractObject::Create<TUserGameData>();
  progress_ = Ref<IUserGameData>(data.get());
  progress_->AttachProfile(profile);
  // A story that names no case and stage of its own (new, or left by a scenario that no
  // longer has its case) starts anew.
  if (!CurrentStage()) {
    ResetCases(progress_);
    progress_->StoreToProfile(owner_);
  }
  // Publishing the object lets other screens reach this very one; PublishedProgress is compared
  // against it above and in OnShow.
  owner_->SetParamValue(kUserGameDataParam, Variant(Ref<IInterface>(progress_.get())));
}

void TTavelor2GameScreenDiary::ResetCases(const Ref<IUserGameData>& progress) {
  Ref<IHierStorageRoot> scenario = LoadDataDocument(kScenarioFile);
  progress->LoadCases(Ref<IHierStorage>(scenario.get()));
  StartAtFirstCase(progress);
}

void TTavelor2GameScreenDiary::DropStaleProgress() {
  // Unlike ReleaseUserGameData, this neither stores nor withdraws the param, so the profile keeps
  // what another screen wrote.
  Ref<IUserGameData> stale = std::move(progress_);
  progress_ = nullptr;
  if (stale) stale->ReleaseLinks();
}

void TTavelor2GameScreenDiary::ReleaseUserGameData() {
  if (!progress_) return;
  // The param is withdrawn and progress_ cleared before storing, so a call made during
  // StoreToProfile finds nothing held and returns.
  if (owner_) owner_->SetParamValue(kUserGameDataParam, Variant::Null());
  Ref<IUserGameData> progress = std::move(progress_);
  progress_ = nullptr;
  progress->StoreToProfile(owner_);
  progress->ReleaseLinks();
}

// ---------------------------------------------------------------------------------------
// Showing and hiding

void TTavelor2GameScreenDiary::OnShow(const Ref<IParamCollection>& params) {
  TGameScreen::OnShow(params);
  // A flow still running from an earlier showing sees a new generation and stops.
  ++generation_;
  // The changes go to the progress held from before; with none held they are lost, even when
  // show_diary asks for a fresh read below.
  if (progress_) {
    if (std::string name = ParamText(params, "enable_gift_scene"); !name.empty())
      progress_->AddOpenGift(name);
    if (std::string name = ParamText(params, "disable_gift_scene"); !name.empty())
      progress_->RemoveOpenGift(name);
    if (std::string name = ParamText(params, "enable_place_scene"); !name.empty())
      progress_->AddOpenPlace(name);
    if (std::string name = ParamText(params, "disable_place_scene"); !name.empty())
      progress_->RemoveOpenPlace(name);
  }
  startScreenFlag_ = false;
  // show_diary=1 reads the stored progress again; any other value keeps the held one unless
  // another object is published.
  if (params && params->GetValue("show_diary", Variant(0)).ToInt() == 1) {
    ReadUserGameData();
  } else if (Ref<IUserGameData> playing = PublishedProgress(owner_); playing && playing != progress_) {
    // Opened over a level the town map started: the diary shows the story that level plays.
    DropStaleProgress();
    progress_ = playing;
  }
  pickedAnotherTask_ = false;
  if (Ref<IWidget> black = Widget("black_screen")) black->SetTransparentLevel(255);
  showEndScreen_ = ParamText(params, "end_screen_name");
  // False both when no end screen is named and when it cannot be opened.
  showEndScreenOpen_ = !showEndScreen_.empty() && OpenScreen(showEndScreen_, nullptr);
  // -1, or no params, keeps the tab already shown; SelectTab turns 3 with an empty journal into 0
  // and ignores 2 while no doll is found.
  requestedTab_ = params ? params->GetValue("tab", Variant(-1)).ToInt(-1) : -1;
  if (requestedTab_ != -1) SelectTab(requestedTab_);
  RaiseCurtain();
}

void TTavelor2GameScreenDiary::OnShown(const Ref<IParamCollection>& params) {
  TGameScreen::OnShown(params);
  // If the generation changes during RebuildPages, this showing is over and no task is selected.
  const int generation = generation_;
  LowerCurtain();
  if (Ref<ICursorCollection> cursors = owner_ ? owner_->GetCursors() : nullptr)
    if (Ref<ICursor> cursor = cursors->GetCurrentCursor()) cursors->SetCursor(cursor->GetName());
  RebuildPages();
  if (Stopped(generation)) return;
  SelectNextTask();
}

void TTavelor2GameScreenDiary::Hide() {
  // Any flow waiting from this showing stops once its generation is out of date.
  ++generation_;
  RestartWidget("hide_desktop_screen");
  RaiseCurtain();
  UnloadGroups("comics", "sound");
  TGameScreen::Hide();
}

void TTavelor2GameScreenDiary::CloseWithResult(const Ref<IParamCollection>& result) {
  RaiseCurtain();
  // Whether or not the game lets the diary go, this flow has ended.
  ++generation_;
  Close(result);
}

bool TTavelor2GameScreenDiary::OpenScreen(const std::string& name,
                                          const Ref<IParamCollection>& params) {
  // The curtain goes up before the request and comes down again when no screen is shown, so the
  // diary is not left black.
  RaiseCurtain();
  if (owner_ && owner_->ShowScreen(name, params)) return true;
  LowerCurtain();
  Warn(GameFileName,
       "screen \"" + name + "\" not shown: the game file has no such screen, or it is open");
  return false;
}

// ---------------------------------------------------------------------------------------
// The black curtain, tabs and pages

void TTavelor2GameScreenDiary::RaiseCurtain() {
  // Pausing hide_black keeps a lowering still in progress from taking the curtain away while
  // show_black plays.
  if (Ref<IWidget> hide = Widget("hide_black")) hide->SetPaused(true);
  if (Ref<IWidget> black = Widget("black_screen")) black->SetTransparentLevel(255);
  RestartWidget("show_black");
  UnloadGroups("diary", "participants");
}

void TTavelor2GameScreenDiary::LowerCurtain() {
  UnloadGroups("comics", "sound");
  RestartWidget("hide_black");
}

// Their pictures and sounds are freed and load again when next used: the groups stay the
// game's (a resource list may well be named "diary" or "sound").
void TTavelor2GameScreenDiary::UnloadGroups(const char* first, const char* second) {
  if (IEngine* engine = GetEngine()) {
    engine->UnloadResources(first);
    engine->UnloadResources(second);
  }
}

void TTavelor2GameScreenDiary::SelectTab(int tab) {
  // While tabLock_ is set every tab request is ignored.
  if (tabLock_) return;
  const bool voodooFound = progress_ && !progress_->GetFindedVoodoo().empty();
  const bool journalFilled = progress_ && !progress_->GetJournal().empty();
  // Worked cases: 2 with no doll found changes nothing; 3 with an empty journal shows tab 0; 5 or
  // -1 changes nothing.
  if (tab == 2 && !voodooFound) return;
  if (tab == 3 && !journalFilled) tab = 0;
  if (tab < 0 || tab > 3) return;
  currentTab_ = tab;
  // Index in this array is the tab number: 0 tasks, 1 participants, 2 voodoo, 3 journal.
  const Ref<IWidget> pages[] = {tasksPage_, participantPage_, voodooPage_, journalPage_};
  for (int i = 0; i < 4; ++i)
    if (pages[i]) pages[i]->SetVisible(i == tab);
}

void TTavelor2GameScreenDiary::UpdateTabButtons() {
  Ref<IWidget> buttons = Widget("tab_buttons");
  if (!buttons) return;
  auto show = [&](std::string_view name, bool visible) {
    if (Ref<IWidget> button = buttons->FindWidget(name)) button->SetVisible(visible);
  };
  show("button_journal", progress_ && !progress_->GetJournal().empty());
  show("button_voodoo", progress_ && !progress_->GetFindedVoodoo().empty());
  show("button_participant", participantPage_ && !participantPage_->IsEmpty());
  CloseUpTabs(*buttons);
}

// A hidden tab would leave a gap in the row: the shown tabs take, in order, the places the
// data gives the four tabs (read once, before any is moved).
void TTavelor2GameScreenDiary::CloseUpTabs(IWidget& buttons) {
  static constexpr std::string_view kTabs[] = {"button_tasks", "button_participant",
                                               "button_voodoo", "button_journal"};
  Ref<IWidget> tabs[std::size(kTabs)];
  for (size_t i = 0; i < std::size(kTabs); ++i) {
    tabs[i] = buttons.FindWidget(kTabs[i]);
    // Read on the first call only, before any button has been moved; a missing button leaves place
    // 0. Example: places 10, 110, 210, 310 with the participant button hidden give tasks 10,
    // voodoo 110, journal 210.
    if (!tabPlacesRead_) tabPlaces_[i] = tabs[i] ? tabs[i]->GetAnchorLeft() : 0;
  }
  tabPlacesRead_ = true;
  size_t place = 0;
  for (size_t i = 0; i < std::size(kTabs); ++i)
    if (tabs[i] && tabs[i]->IsVisible()) tabs[i]->SetAnchorLeft(tabPlaces_[place++]);
}

void TTavelor2GameScreenDiary::RebuildPages() {
  Ref<IWidgetCollection> children = root_ ? root_->GetChildren() : nullptr;
  if (!children) return;
  Ref<IParamCollection> empty = NewParamCollection();
  // The old page is killed and swept out before the new one is made from the game file, so the
  // root never holds two voodoo pages.
  if (voodooPage_) voodooPage_->SetDead(true);
  children->RemoveDead();
  voodooPage_ = nullptr;
  if (Ref<IWidget> page = CreateWidget("page_voodoo", empty)) {
    children->Add(page);
    voodooPage_ = Supports<IDiaryPageVoodoo>(page);
  }
  if (participantPage_) {
    // The link back to this screen is cut before the page dies, so the old page no longer reaches
    // this screen.
    participantPage_->SetSelectTask(nullptr);
    participantPage_->SetDead(true);
  }
  children->RemoveDead();
  participantPage_ = nullptr;
  participantSceneGroup_ = nullptr;
  if (Ref<IWidget> page = CreateWidget("page_participants", empty)) {
    children->Add(page);
    participantPage_ = Supports<IDiaryPageParticipant>(page);
  }
  if (participantPage_) {
    participantPage_->SetSelectTask(this);
    participantSceneGroup_ = participantPage_->FindWidget("SelectSceneGroup");
    Ref<IUGDStage> stage = CurrentStage();
    // The stage's "participant_page" value, "page1" when it gives none or there is no stage.
    participantPage_->SetPageName(stage ? Text(stage, "participant_page", "page1") : "page1");
    if (Ref<IUGDCase> gameCase = CurrentCase()) participantPage_->ShowParticipants(gameCase);
  }
  // The map is built and its task selected once the task just played is settled
  // (SelectNextTask): selecting now would move the current task off it.
  SelectTab(0);
}

// ---------------------------------------------------------------------------------------
// Input

bool TTavelor2GameScreenDiary::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  if (TGameScreen::HandleMouse(message, point, keys)) return true;
  // Only a left-button press on the tasks tab with a label group reaches the labels.
  if (message != input::kLeftButtonDown || currentTab_ != 0 || !labelGroup_) return false;
  Ref<IWidgetCollection> labels = labelGroup_->GetChildren();
  if (!labels || !labelGroup_->IsVisible()) return false;
  // The top label under the point, whether or not labels take the mouse themselves.
  for (int i = labels->Count() - 1; i >= 0; --i) {
    Ref<IWidget> label = labels->GetByIndex(i);
    if (!label || label->IsDead() || !label->ContainsPoint(label->ScreenToLocalPoint(point), false))
      continue;
    // The label's "task" property names the task it opens.
    ClickTask(label->GetProperty("task").ToString());
    return true;
  }
  return false;
}

void TTavelor2GameScreenDiary::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TGameScreen::OnWidgetEvent(sender, code, param);
  if (!sender) return;
  // keep holds the sender alive for the rest of this handler, even if a reaction drops the
  // screen's own reference to it.
  Ref<IWidget> keep(sender);
  using Screen = TTavelor2GameScreenDiary;
  // Participant cards name their task under "task", the match choices under "taskname".
  static constexpr auto kStartParticipantTask = [](Screen& screen, IWidget& card) {
    screen.StartNamedTask(card.GetProperty("task").ToString(), false);
  };
  static constexpr auto kStartChoiceTask = [](Screen& screen, IWidget& choice) {
    // Tab 0 is selected only if starting the task did not move the screen on.
    const int generation = screen.generation_;
    screen.StartNamedTask(choice.GetProperty("taskname").ToString(), true);
    if (!screen.Stopped(generation)) screen.SelectTab(0);
  };
  static constexpr ControlReaction<Screen> kControls[] = {
      {"button_start", true, [](Screen& screen, IWidget&) { screen.StartTask(); }},
      {"button_next", true,
       [](Screen& screen, IWidget&) {
         if (screen.journalPage_) screen.journalPage_->NextPage();
       }},
      {"button_prev", true,
       [](Screen& screen, IWidget&) {
         if (screen.journalPage_) screen.journalPage_->PrevPage();
       }},
      {"set_play_mode_timed", true,
       [](Screen& screen, IWidget&) {
         // Play mode 0 is timed, 1 untimed, as the two control names say.
         if (screen.progress_) screen.progress_->SetPlayMode(0);
       }},
      {"set_play_mode_untimed", true,
       [](Screen& screen, IWidget&) {
         if (screen.progress_) screen.progress_->SetPlayMode(1);
       }},
      {"client", true, kStartParticipantTask},
      {"candidate1", true, kStartParticipantTask},
      {"candidate2", true, kStartParticipantTask},
      {"candidate3", true, kStartParticipantTask},
      {"match_compare", true,
       [](Screen& screen, IWidget&) {
         screen.SelectTab(0);
         screen.StartTask();
       }},
      {"match_gift", false, kStartChoiceTask},
      {"match_place", true, kStartChoiceTask},
      {"button_tasks", true, [](Screen& screen, IWidget&) { screen.SelectTab(0); }},
      {"button_participant", true, [](Screen& screen, IWidget&) { screen.SelectTab(1); }},
      {"button_voodoo", true, [](Screen& screen, IWidget&) { screen.SelectTab(2); }},
      {"button_skip_voodoo", true, [](Screen& screen, IWidget&) { screen.SkipVoodooGame(); }},
      {"button_journal", false, [](Screen& screen, IWidget&) { screen.SelectTab(3); }},
  };
  const std::string name = sender->GetName();
  // A control matched in the table ends handling here; only other senders are checked for scene
  // choices.
  if (ReactToControl(*this, *sender, name, code, kControls)) return;
  // The scene choices are made from a factory, one button per offered scene.
  if (code == control_event::kButtonClick && name.find("select_scene_") != std::string::npos) {
    const int generation = generation_;
    ChooseScene(sender->GetProperty("scenename").ToString());
    StartTask();
    // The choice is hidden only while this screen's flow has not moved on.
    if (!Stopped(generation)) HideSceneChoice();
  }
}

// ---------------------------------------------------------------------------------------
// Widgets

Ref<IWidget> TTavelor2GameScreenDiary::Widget(std::string_view path) {
  // Paths such as "page_tasks/labels_group" go through the root; before set-up every lookup gives
  // null.
  return root_ ? root_->FindWidget(path) : nullptr;
}
