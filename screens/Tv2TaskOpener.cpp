/*
 * Opens one task of the scenario for play, given as "case/task". It builds a fresh story from the
 * scenario file, finds the case and the first stage that holds the task, and adds the task's
 * scenes. It then makes that case and stage current and publishes the story as the game's progress
 * before showing the play screen. Any failure leaves a reason in Error, apart from a game that is
 * still loading.
 */
#include "screens/Tv2TaskOpener.h"

#include "foundation/NameChecks.h"
#include "foundation/Params.h"
#include "gameplay/Tv2DataFiles.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2UserGameData.h"
#include "screens/Tv2ProgressRecords.h"
#include "shell/Game.h"

namespace {

const char* const kTesterName = "Tester";

// The story a script opened last: kept while the game may hold it, its links released when
// the next one replaces it.
Ref<TUserGameData>& OpenedStory() {
  // A function-local static, so the story outlives the call until the next open replaces it.
  static Ref<TUserGameData> story;
  return story;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

template <class Collection>
std::vector<std::string> NamesOf(const Ref<Collection>& items) {
  std::vector<std::string> names;
  // A missing collection gives no names, and missing items are skipped.
  for (int i = 0; items && i < items->Count(); ++i)
    if (auto item = items->GetItem(Variant(i))) names.push_back(item->GetName());
  return names;
}

void AddScene(TUserGameData& story, IUGDTask& task, const std::string& name) {
  // Empty names and scenes the story already holds are skipped, so a missing or repeated second
  // scene adds nothing.
  if (name.empty() || story.GetScenes()->GetItem(Variant(name))) return;
  Ref<TUGDScene> scene = TAbstractObject::Create<TUGDScene>();
  scene->SetName(name);
  scene->SetParamValue("scenename", Variant(name));
  // The three object counts are copied from the task only where it sets them.
  for (const char* count : {"ho_count", "io_count", "do_count"})
    if (!task.GetParamValue(count).IsClear())
      scene->SetParamValue(count, task.GetParamValue(count));
  story.GetScenes()->Add(Ref<IUGDScene>(scene.get()));
}

}  // namespace

bool OpenTaskLevel(IGame& anyGame, const std::string& name, std::string& error) {
  auto* game = dynamic_cast<TGame*>(&anyGame);
  if (!game) {
    error = "the game plays no tasks";
    return false;
  }
  // A loading game refuses without setting Error.
  if (game->IsLoading()) return false;
  // "c1/t2" gives case "c1" and task "t2"; without a slash the task name is empty.
  const size_t slash = name.find('/');
  const std::string caseName = name.substr(0, slash);
  const std::string taskName = slash == std::string::npos ? std::string() : name.substr(slash + 1);

  Ref<TUserGameData> story = TAbstractObject::Create<TUserGameData>();
  story->LoadCases(Ref<IHierStorage>(LoadDataDocument(DefaultScenarioFileName).get()));
  Ref<IUGDCase> found = story->GetCases()->GetItem(Variant(caseName));
  if (!found) {
    error = "no case " + Quoted(caseName) + " in " + DefaultScenarioFileName +
            DidYouMean(caseName, NameViews(NamesOf(story->GetCases())));
    // Each failure releases the links of the story it built, since that story is never published.
    story->ReleaseLinks();
    return false;
  }
  Ref<IUGDStage> stage;
  Ref<IUGDTask> task;
  std::vector<std::string> taskNames;
  Ref<IUGDStageCollection> stages = found->GetStages();
  // The loop stops at the first stage holding the task and leaves Stage on it. When no stage holds
  // it, taskNames has gathered every stage's names for the suggestion.
  for (int i = 0; stages && i < stages->Count() && !task; ++i) {
    stage = stages->GetItem(Variant(i));
    if (!stage) continue;
    task = stage->GetTasks()->GetItem(Variant(taskName));
    for (const std::string& one : NamesOf(stage->GetTasks())) taskNames.push_back(one);
  }
  if (!task) {
    error = "no task " + Quoted(taskName) + " in case " + Quoted(caseName) +
            DidYouMean(taskName, NameViews(taskNames));
    story->ReleaseLinks();
    return false;
  }
  const std::string scene = RecordText(task.get(), "scenename");
  if (scene.empty()) {
    error = "task " + Quoted(taskName) + " names no scene (\"scenename\")";
    story->ReleaseLinks();
    return false;
  }
  AddScene(*story, *task, scene);
  AddScene(*story, *task, RecordText(task.get(), "scenename2"));
  found->SetParamValue("currentstage", Variant(stage->GetName()));
  story->SetParamValue("currentcase", Variant(caseName));

  // The story stays apart from the player's own: attached, it would be read over by the
  // player's progress and then stored over it.
  if (Ref<IUserProfileCollection> profiles = game->GetUserProfiles();
      profiles && !profiles->GetCurrent()) {
    // With no current profile, a profile of this name is created or reused and made current.
    profiles->GetOrCreate(kTesterName);
    profiles->SetCurrent(kTesterName);
  }
  // The story opened before loses its links before the new one takes its place.
  if (Ref<TUserGameData>& previous = OpenedStory()) previous->ReleaseLinks();
  OpenedStory() = story;
  game->SetParamValue(kUserGameDataParam, Variant(Ref<IInterface>(story.get())));
  game->ShowScreen(
      "GS_Game",
      ParamsFromString("\\case=" + caseName + "\\stage=" + stage->GetName() + "\\task=" + taskName +
                       "\\participant=" + RecordText(task.get(), "participant")));
  return true;
}
