/*
 * Runs the sample game for tests on a real engine over the headless platform, and plays a task the
 * way the diary starts one. The constructor registers the program's classes, points the program at
 * the built folder through "-changepath", enters that folder, reads the language file and starts
 * the engine. The destructor undoes those steps so that a later engine in the same process starts
 * from the same state. Time moves only through Step; Wait, WaitFor and StepFrame repeat it against
 * the headless clock or the present count, and the input helpers post events and then step.
 */
#include "tests/support/SampleGameEngine.h"

#include <memory>

#include "app/ProgramClasses.h"
#include "engine/Engine.h"
#include "engine/EngineRoutines.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/GameDeclarations.h"
#include "foundation/MultiLanguages.h"
#include "foundation/Params.h"
#include "foundation/Random.h"
#include "foundation/ResourceReader.h"
#include "gameplay/Tv2Participants.h"
#include "gameplay/Tv2SceneDefs.h"
#include "platform/Events.h"
#include "platform/Folders.h"
#include "platform/InputConstants.h"
#include "screens/Tv2GameScreenGame.h"

// Scene defs and participants are loaded from the program folder's files on each call. The story
// is returned unpublished: the caller sets "user_game_data", as StartTask does.
Ref<TUserGameData> PublishDocumentsAndNewStory(TGame& game) {
  game.SetParamValue("scene_defs",
                     Variant(Ref<IInterface>(LoadSceneDefRefs(ScenesFileName).get())));
  game.SetParamValue("participants",
                     Variant(Ref<IInterface>(LoadParticipants(ParticipantsFileName).get())));
  Ref<TUserGameData> story = TAbstractObject::Create<TUserGameData>();
  story->LoadCases(Ref<IHierStorage>(LoadDataDocument(DefaultScenarioFileName).get()));
  return story;
}

Ref<TUGDScene> AddTaskScene(TUserGameData& story, IUGDTask& task, const std::string& sceneName) {
  Ref<TUGDScene> scene = TAbstractObject::Create<TUGDScene>();
  scene->SetName(sceneName);
  scene->SetParamValue("scenename", Variant(sceneName));
  // Only counts the task sets are copied; a count the task leaves clear is not set on the scene at
  // all.
  for (const char* count : {"ho_count", "io_count", "do_count"})
    if (!task.GetParamValue(count).IsClear())
      scene->SetParamValue(count, task.GetParamValue(count));
  story.GetScenes()->Add(Ref<IUGDScene>(scene.get()));
  return scene;
}

// preferences_ is declared before preferenceEnv_, so the temporary folder exists when its path is
// put in GAME_PREFERENCE_DIR.
SampleGameEngine::SampleGameEngine(const std::string& programFolder, const std::string& engineKey,
                                   std::unique_ptr<IAudio> audio)
    : preferenceEnv_("GAME_PREFERENCE_DIR", preferences_.Path().string()) {
  RegisterProgramClasses();
  std::error_code ignored;
  // Restored by the destructor. When this fails the path is empty and nothing is restored there.
  previousFolder_ = std::filesystem::current_path(ignored);
  keys_.emplace();
  keys_->keys.engine = engineKey;
  // "-changepath" names a folder relative to the program's own.
  const std::string relative =
      std::filesystem::relative(programFolder, platform::ProgramFolder(), ignored).string();
  // For example, with the program folder at /p/bin and ProgramFolder at /p/data, the argument is
  // "../data".
  const char* arguments[] = {"tavelor2", "-changepath", relative.c_str()};
  platform::SetProgramArguments(3, arguments);
  InitEngineRoutines();
  // The folder of the engine's files, for what reads them before the engine enters it. The
  // program enters it once per process; an engine made after another was destroyed (which
  // went back to the folder before) must enter it again, or it reads no language file.
  SetProgramFolder(GetProgramFolder());
  std::filesystem::current_path(GetProgramFolder(), ignored);
  LoadLanguage("");
  engine_ = TAbstractObject::Create<TEngine>();
  // The engine owns the platform. platform_ stays valid until engine_ is released in the
  // destructor.
  auto owned = std::make_unique<platform::HeadlessPlatform>();
  platform_ = owned.get();
  engine_->UsePlatform(std::move(owned));
  if (audio) engine_->UseAudio(std::move(audio));
  // On failure ok_ is false and the engine is not started. StartTask then returns null.
  ok_ = engine_->Initialize(GameFileName);
  if (ok_) engine_->StartRunning();
}

SampleGameEngine::~SampleGameEngine() {
  if (progress) progress->ReleaseLinks();
  engine_->Finalize();
  engine_ = nullptr;
  MultiLanguages()->ClearStrings();
  // Only the program name is left, so a later engine sees no "-changepath".
  const char* arguments[] = {"tavelor2"};
  platform::SetProgramArguments(1, arguments);
  // An empty folder makes the next engine enter its folder again; see the constructor.
  SetProgramFolder("");
  keys_.reset();
  std::error_code ignored;
  if (!previousFolder_.empty()) std::filesystem::current_path(previousFolder_, ignored);
}

std::string SampleGameEngine::Failure() const {
  return "the sample game did not start: " + engine_->FailureMessage();
}

bool SampleGameEngine::StepUntilLoaded(int limit) {
  TGame* game = Game();
  // Limit counts steps, not milliseconds. A null game returns false without stepping.
  for (int i = 0; i < limit && game && game->IsLoading(); ++i) Step();
  return game && !game->IsLoading();
}

TTavelor2GameScreenGame* SampleGameEngine::StartTask(const std::string& caseName,
                                                     const std::string& taskName,
                                                     const std::string& participant,
                                                     const std::string& givenTime) {
  // StepUntilLoaded runs only when the engine started.
  TGame* game = ok_ && StepUntilLoaded() ? Game() : nullptr;
  if (!game) return nullptr;
  progress = PublishDocumentsAndNewStory(*game);
  game->SetParamValue("user_game_data", Variant(Ref<IInterface>(progress.get())));
  // A missing case, stage or task returns null before anything is shown. The documents and the
  // story are already published by then.
  Ref<IUGDCase> story = progress->GetCases()->GetItem(Variant(caseName));
  Ref<IUGDStage> stage = story ? story->CurrentStage() : nullptr;
  task = stage ? stage->GetTasks()->GetItem(Variant(taskName)) : nullptr;
  if (!task) return nullptr;
  if (!givenTime.empty()) task->SetParamValue("given_time", Variant(givenTime));
  // Both halves of a two-scene task, as the diary makes them the player's.
  for (const char* param : {"scenename", "scenename2"}) {
    const std::string name = task->GetParamValueDef(param, Variant("")).ToString();
    if (!name.empty()) AddTaskScene(*progress, *task, name);
  }
  if (beforeTask) beforeTask(*game);

  // Seeding just before "GS_Game" is shown makes the level's random choices repeat from run to
  // run.
  SetRandomSeed(1);
  // With case c1_lantern, stage S, task t1 and participant odile, the string is
  // "\case=c1_lantern\stage=S\task=t1\participant=odile".
  game->ShowScreen("GS_Game",
                   ParamsFromString("\\case=" + caseName + "\\stage=" + stage->GetName() +
                                    "\\task=" + taskName + "\\participant=" + participant));
  auto* screen = dynamic_cast<TTavelor2GameScreenGame*>(
      game->GetScreens()->GetScreen(Variant("GS_Game")).get());
  // Each wait has its own 10000 ms of headless clock. The screen must first reach the top, then
  // the start scenario must unblock input.
  if (!screen || !WaitFor([&] { return TopScreen() == "GS_Game"; }, 10000) ||
      !WaitFor([&] { return !screen->IsInputBlocked(); }, 10000))
    return nullptr;
  return screen;
}

void SampleGameEngine::Step() {
  engine_->ProcessStep();
}

void SampleGameEngine::Wait(uint32_t milliseconds) {
  const uint32_t end = platform_->Milliseconds() + milliseconds;
  while (platform_->Milliseconds() < end) Step();
}

void SampleGameEngine::StepFrame() {
  const uint32_t before = platform_->PresentCount();
  // At most 64 steps. If 64 queued events are dispatched before any frame is presented, it returns
  // without a frame.
  for (int i = 0; i < 64 && platform_->PresentCount() == before; ++i) Step();
}

void SampleGameEngine::Post(const platform::Event& event) {
  platform_->PostEvent(event);
  // A step dispatches one event and draws no frame.
  Step();
}

void SampleGameEngine::Move(const TPoint& point) {
  platform_->WarpCursor(point);
  Post(platform::MouseEvent(input::kMouseMove, point.X, point.Y, 0));
  StepFrame();
}

void SampleGameEngine::Click(const TPoint& point, bool right) {
  // Only the press carries the button flag; the release posts 0 because no button is held after
  // it.
  const uint32_t flag = right ? platform::kMouseFlagRight : platform::kMouseFlagLeft;
  platform_->WarpCursor(point);
  Post(platform::MouseEvent(input::kMouseMove, point.X, point.Y, 0));
  Post(platform::MouseEvent(right ? input::kRightButtonDown : input::kLeftButtonDown, point.X,
                            point.Y, flag));
  Post(platform::MouseEvent(right ? input::kRightButtonUp : input::kLeftButtonUp, point.X, point.Y,
                            0));
  StepFrame();
}

uint32_t SampleGameEngine::Pixel(int32_t x, int32_t y) const {
  return platform_->ShownPixel(x, y);
}

TGame* SampleGameEngine::Game() const {
  // Null when the engine's game is not a TGame.
  return dynamic_cast<TGame*>(engine_->GetGame().get());
}

std::string SampleGameEngine::TopScreen() const {
  TGame* game = Game();
  return game ? game->GetTopScreenName() : std::string();
}
