/*
 * Runs the game headless so the tools can drive it. The constructor registers classes and creates
 * a temporary preference folder, which GAME_PREFERENCE_DIR is set to. It passes the program folder
 * as a relative "-changepath" argument, starts the engine on a headless platform and steps it
 * until loading ends. It then makes a "Player" profile the current one and records how many
 * screens were on the stack. Any failure fills failure_ and returns early, leaving ready_ false.
 * After that, StartStory, PlayTask and the screen methods move the engine forward only through
 * Wait and ProcessStep, timed by the platform's clock.
 */
#include "tools/layoutcheck/GameRun.h"

#include <cstdlib>
#include <memory>

#include "app/ProgramClasses.h"
#include "engine/EngineRoutines.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/MultiLanguages.h"
#include "foundation/Params.h"
#include "foundation/Random.h"
#include "foundation/ResourceReader.h"
#include "gameplay/Tv2DataFiles.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2Participants.h"
#include "gameplay/Tv2SceneDefs.h"
#include "platform/Folders.h"
#include "screens/Tv2GameScreenGame.h"

namespace {

// kLoadSteps limits the engine steps spent loading, kSettleMs is how long each shown screen runs,
// and kTaskStartMs limits how long PlayTask waits for the game screen to accept input.
constexpr int kLoadSteps = 20000;
constexpr uint32_t kSettleMs = 3000;
constexpr uint32_t kTaskStartMs = 15000;
const char* const kPlayerName = "Player";

std::filesystem::path MakePreferenceFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "layoutcheck-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place in pattern, which is why pattern is returned. On failure
  // the empty path tells the constructor that it failed.
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

}  // namespace

GameRun::GameRun(const std::filesystem::path& programFolder) {
  RegisterProgramClasses();
  preferences_ = MakePreferenceFolder();
  if (preferences_.empty()) {
    failure_ = "cannot make a preference folder";
    return;
  }
  // The variable is set before the engine routines start.
  setenv("GAME_PREFERENCE_DIR", preferences_.c_str(), 1);
  // "-changepath" names a folder relative to the program's own.
  std::error_code ignored;
  // Example: with the program in /opt/game/bin and the folder /opt/game/data, the argument becomes
  // "../data".
  const std::string relative =
      std::filesystem::relative(std::filesystem::absolute(programFolder, ignored),
                                platform::ProgramFolder(), ignored)
          .string();
  const char* arguments[] = {"layoutcheck", "-changepath", relative.c_str()};
  platform::SetProgramArguments(3, arguments);
  InitEngineRoutines();
  SetProgramFolder(GetProgramFolder());
  // A call that takes an error_code clears it when it succeeds, so this test sees only the outcome
  // of current_path.
  std::filesystem::current_path(GetProgramFolder(), ignored);
  if (ignored) {
    failure_ = "cannot enter the program folder " + programFolder.string();
    return;
  }
  // The language file the start-up parameters name, as the program reads it.
  ReadStartupParams();
  LoadLanguage("");
  engine_ = TAbstractObject::Create<TEngine>();
  // The engine takes ownership of the platform; platform_ is a borrowed pointer and is valid only
  // while engine_ lives.
  auto owned = std::make_unique<platform::HeadlessPlatform>();
  platform_ = owned.get();
  engine_->UsePlatform(std::move(owned));
  if (!engine_->Initialize(GameFileName)) {
    failure_ = "the game did not start: " + engine_->FailureMessage();
    return;
  }
  engine_->StartRunning();
  TGame* game = dynamic_cast<TGame*>(engine_->GetGame().get());
  // The loop stops after 20000 steps, when loading ends, or at once if the game object is missing;
  // the next test covers each case.
  for (int i = 0; i < kLoadSteps && game && game->IsLoading(); ++i) engine_->ProcessStep();
  if (!game || game->IsLoading()) {
    failure_ = "the game never finished loading";
    return;
  }
  // A player of one's own: the menu greets them and the diary keeps their story.
  if (Ref<IUserProfileCollection> profiles = game->GetUserProfiles()) {
    profiles->GetOrCreate(kPlayerName);
    profiles->SetCurrent(kPlayerName);
  }
  // baseScreens_ is the level that CloseShownScreens and CloseScreensAbove never close below.
  baseScreens_ = game->GetStack()->Count();
  ready_ = true;
}

GameRun::~GameRun() {
  // The story's links are released before the engine is finalised; the preference folder is
  // removed last.
  if (story_) story_->ReleaseLinks();
  if (engine_) engine_->Finalize();
  engine_ = nullptr;
  std::error_code ignored;
  if (!preferences_.empty()) std::filesystem::remove_all(preferences_, ignored);
}

TGame& GameRun::Game() const {
  return *dynamic_cast<TGame*>(engine_->GetGame().get());
}

void GameRun::Wait(uint32_t milliseconds) {
  const uint32_t end = platform_->Milliseconds() + milliseconds;
  while (platform_->Milliseconds() < end) engine_->ProcessStep();
}

void GameRun::StartStory() {
  TGame& game = Game();
  // A game without a story (not every game has one) lacks its documents: the game never
  // reads them, so neither does the check.
  const auto present = [](const std::string& file) { return bool(LoadDataDocument(file, false)); };
  if (present(ScenesFileName))
    game.SetParamValue("scene_defs",
                       Variant(Ref<IInterface>(LoadSceneDefRefs(ScenesFileName).get())));
  if (present(ParticipantsFileName))
    game.SetParamValue("participants",
                       Variant(Ref<IInterface>(LoadParticipants(ParticipantsFileName).get())));
  // Each call replaces the previous story after releasing its links, so every play starts from the
  // default scenario.
  if (story_) story_->ReleaseLinks();
  story_ = TAbstractObject::Create<TUserGameData>();
  if (present(DefaultScenarioFileName))
    story_->LoadCases(Ref<IHierStorage>(LoadDataDocument(DefaultScenarioFileName).get()));
  game.SetParamValue("user_game_data", Variant(Ref<IInterface>(story_.get())));
}

void GameRun::ShowAndSettle(const std::string& screen, const Ref<IParamCollection>& params) {
  Game().ShowScreen(screen, params);
  Wait(kSettleMs);
}

void GameRun::OfferCases(const std::string& offer) {
  if (story_) story_->SetParamValue("select_case_names", Variant(offer));
}

void GameRun::AddScenes(const TaskToPlay& play, const std::vector<std::string>& names) {
  // Each lookup runs only if the one before found something; a missing case, stage or task adds
  // nothing.
  Ref<IUGDCase> story = story_ ? story_->GetCases()->GetItem(Variant(play.caseName)) : nullptr;
  Ref<IUGDStage> stage = story ? story->GetStages()->GetItem(Variant(play.stageName)) : nullptr;
  Ref<IUGDTask> task = stage ? stage->GetTasks()->GetItem(Variant(play.taskName)) : nullptr;
  if (!task) return;
  for (const std::string& name : names) {
    // Scenes that already exist are skipped, so repeating a name adds it only once.
    if (story_->GetScenes()->GetItem(Variant(name))) continue;
    Ref<TUGDScene> scene = TAbstractObject::Create<TUGDScene>();
    scene->SetName(name);
    scene->SetParamValue("scenename", Variant(name));
    // Only the counts the task has set are copied; cleared values are left unset on the scene.
    for (const char* count : {"ho_count", "io_count", "do_count"})
      if (!task->GetParamValue(count).IsClear())
        scene->SetParamValue(count, task->GetParamValue(count));
    story_->GetScenes()->Add(Ref<IUGDScene>(scene.get()));
  }
}

void GameRun::CloseShownScreens() {
  TGame& game = Game();
  // A screen may show another as it closes; the count bounds the walk.
  for (int tries = 0; tries < 32 && game.GetStack()->Count() > baseScreens_; ++tries) {
    Ref<IGameScreenSlave> top = game.GetStack()->GetScreen(Variant(game.GetStack()->Count() - 1));
    if (!top || !game.CloseScreen(top.get(), nullptr)) break;
    Wait(500);
  }
}

void GameRun::CloseScreensAbove(const std::string& screen) {
  TGame& game = Game();
  bool closed = false;
  // The walk stops after 8 closes, at the base level, or when the named screen is on top. The
  // settling wait runs only if something was closed.
  for (int tries = 0;
       tries < 8 && game.GetStack()->Count() > baseScreens_ && game.GetTopScreenName() != screen;
       ++tries) {
    Ref<IGameScreenSlave> top = game.GetStack()->GetScreen(Variant(game.GetStack()->Count() - 1));
    if (!top || !game.CloseScreen(top.get(), nullptr)) break;
    Wait(500);
    closed = true;
  }
  if (closed) Wait(kSettleMs);
}

bool GameRun::PlayTask(const TaskToPlay& play) {
  StartStory();
  Ref<IUGDCase> story = story_->GetCases()->GetItem(Variant(play.caseName));
  Ref<IUGDStage> stage = story ? story->GetStages()->GetItem(Variant(play.stageName)) : nullptr;
  Ref<IUGDTask> task = stage ? stage->GetTasks()->GetItem(Variant(play.taskName)) : nullptr;
  if (!task) return false;
  AddScenes(play, play.scenes);
  // A fixed seed gives the same random draws on every play of the same task.
  SetRandomSeed(1);
  TGame& game = Game();
  // For case c1, stage s1, task t1 and participant p, the text is
  // "\case=c1\stage=s1\task=t1\participant=p".
  game.ShowScreen(
      "GS_Game", ParamsFromString("\\case=" + play.caseName + "\\stage=" + play.stageName +
                                  "\\task=" + play.taskName + "\\participant=" + play.participant));
  auto* screen = dynamic_cast<TTavelor2GameScreenGame*>(
      game.GetScreens()->GetScreen(Variant("GS_Game")).get());
  // The game counts as started when GS_Game is on top and no longer blocks input. It then runs for
  // kSettleMs and returns true; if that does not happen within kTaskStartMs, it returns false.
  const uint32_t end = platform_->Milliseconds() + kTaskStartMs;
  while (platform_->Milliseconds() < end) {
    if (screen && game.GetTopScreenName() == "GS_Game" && !screen->IsInputBlocked()) {
      Wait(kSettleMs);
      return true;
    }
    engine_->ProcessStep();
  }
  return false;
}
