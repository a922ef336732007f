/*
 * Reads and resets the player's progress. A null owner, record, progress, case or stage falls
 * through to a default or to nothing rather than failing. The record readers fall back to Def. The
 * warnings tell the scenario's author why a task is done without play. ForgetStoryGatherings and
 * StartAtFirstCase prepare the progress for a new story.
 */
#include "screens/Tv2ProgressRecords.h"

#include "engine/EngineRoutines.h"
#include "foundation/MultiLanguages.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2StoryParams.h"

const char* const kUserGameDataParam = "user_game_data";

Ref<IUserGameData> PublishedProgress(IGameScreenOwner* owner) {
  // Keeps the owner's shared parameter only when it supports the progress interface.
  return owner ? Supports<IUserGameData>(owner->GetParamValue(kUserGameDataParam).RawInterface())
               : nullptr;
}

void WarnAboutUnplayableTask(const std::string& task, const std::string& scene,
                             bool ownSceneRefused, const std::string& closest) {
  // The reason opens with the quote that closes the scene's name. Task "t1" with scene "park"
  // reads: task "t1": scene "park" is not in the scene list (...); the task is done without play.
  const std::string why = ownSceneRefused
                              ? "\" is no scene of the player's and \"enable_own_scene\" makes none"
                              : "\" is not in the scene list (" + ScenesFileName + ")";
  Warn(DefaultScenarioFileName, ScenarioTaskPosition(task) + "task \"" + task + "\": scene \"" +
                                    scene + why + "; the task is done without play" + closest);
}

void WarnAboutTaskWithoutScene(const std::string& task) {
  Warn(DefaultScenarioFileName, ScenarioTaskPosition(task) + "task \"" + task +
                                    "\": no \"scenename\" names its scene; the task is done "
                                    "without play");
}

std::string RecordText(IPersistParamsObject* record, const std::string& name,
                       const std::string& def) {
  if (!record) return def;
  // A value that is present but clear also gives Def.
  Variant value = record->GetParamValueDef(name, Variant(def));
  return value.IsClear() ? def : value.ToString();
}

int32_t RecordInt(IPersistParamsObject* record, const std::string& name, int32_t def) {
  // ToInt(def) gives Def when the value reads as no number.
  return record ? record->GetParamValueDef(name, Variant(def)).ToInt(def) : def;
}

bool RecordYes(IPersistParamsObject* record, const std::string& name, const char* def) {
  // Without a record this is false even when Def is "yes"; with one, an absent value is read as
  // Def.
  return record && SameText(record->GetParamValueDef(name, Variant(def)).ToString(), "yes");
}

void ForgetStoryGatherings(const Ref<IUserGameData>& progress) {
  if (!progress) return;
  // Each of the eight setters is called through a member pointer with an empty list; the cases
  // themselves are left untouched.
  for (auto set : {&IUserGameData::SetJournal, &IUserGameData::SetMatchedClients,
                   &IUserGameData::SetFindedVoodoo, &IUserGameData::SetOpenGifts,
                   &IUserGameData::SetChosenGifts, &IUserGameData::SetOpenPlaces,
                   &IUserGameData::SetChosenPlaces, &IUserGameData::SetTempList})
    (progress.get()->*set)(std::string());
  progress->SetParamValue(kVoodooResultParam, Variant(""));
  // The end card has told the old story's score; points the new story did not earn would
  // stand in its results and in the high scores.
  progress->SetScores(0);
  // The level reached starts again from 1, as for a first story.
  progress->SetLevel(1);
}

void TellPlayerScore(const Ref<IUserGameData>& progress) {
  if (progress) SetLanguageVariable("player_scores", FormatThousands(progress->GetScores()));
}

void StartAtFirstCase(const Ref<IUserGameData>& progress) {
  Ref<IUGDCaseCollection> cases = progress ? progress->GetCases() : nullptr;
  Ref<IUGDCase> first = cases ? cases->GetItem(Variant(0)) : nullptr;
  if (!first) return;
  Ref<IUGDStageCollection> stages = first->GetStages();
  // A first case without stages still becomes current, keeping whatever current stage it held.
  if (Ref<IUGDStage> stage = stages ? stages->GetItem(Variant(0)) : nullptr)
    first->SetParamValue("currentstage", Variant(stage->GetName()));
  // The stage is set on the case before the case is made current.
  progress->SetParamValue("currentcase", Variant(first->GetName()));
}

Ref<IUGDCase> CurrentCaseOf(const Ref<IUserGameData>& progress) {
  return progress ? progress->CurrentCase() : nullptr;
}

Ref<IUGDStage> CurrentStageOf(const Ref<IUserGameData>& progress) {
  Ref<IUGDCase> gameCase = CurrentCaseOf(progress);
  return gameCase ? gameCase->CurrentStage() : nullptr;
}
