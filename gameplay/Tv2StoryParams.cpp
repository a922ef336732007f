/*
 * Declares the parameter names that each kind of story record (case, stage, task) takes, and
 * checks a scenario tree against them. CheckStoryParams walks case, then "stages" and "stage",
 * then "tasks" and "task", and hands each record to CheckParams with the list for its kind. Child
 * guards every step, so a missing node or list ends that branch quietly. ScenarioTaskPosition
 * loads the default scenario and searches every case and stage for a task by name. It gives the
 * element's position only when exactly one task has that name. The name lists are function-local
 * statics, built on the first call and shared after that.
 */
#include "gameplay/Tv2StoryParams.h"

#include <algorithm>
#include <string>

#include "foundation/NameChecks.h"
#include "gameplay/Tv2DataFiles.h"
#include "gameplay/Tv2Declarations.h"

const std::vector<std::string_view>& CaseParamNames() {
  static const std::vector<std::string_view> names{"select_case_names", "participant_list",
                                                   "participant_tasks", "caption", "description"};
  return names;
}

const std::vector<std::string_view>& StageParamNames() {
  static const std::vector<std::string_view> names{
      "start_screen_name", "show_start_screen", "no_map_after_screen",
      "no_map_on_stage",   "end_screen_name",   "show_end_screen",
      "participant_page",  "show_tab",          "shine_diary_button",
      "forsed_show_diary", "caption",           "description"};
  return names;
}

const std::vector<std::string_view>& TaskParamNames() {
  static const std::vector<std::string_view> names{
      // the map and the diary
      "scenename", "scenename2", "caption", "description", "task_icon", "anchor_left", "anchor_top",
      "start_screen_name", "show_start_screen", "end_screen_name", "show_end_screen",
      "select_scene", "select_scene_names", "journal_note_on_start_task",
      "journal_note_on_end_task", "pos_in_stage", "finded_voodoo", "push_minigame_voodoo",
      "enable_own_scene", "forsed_show_diary", "shine_diary_button", "participant",
      // the scene's generation
      "ho_count", "io_count", "do_count",
      // the play screen and its levels
      "given_time", "task_time", "task_quest", "ingame_start_factory", "ingame_win_factory",
      "ingame_exit_menu_factory", "activate_start_factory", "level_statistic",
      "levelstat_after_task", "scene1_app", "scene2_app", "scene1_shiftleft", "scene2_shiftleft"};
  return names;
}

namespace {

// Returns null when the node is null or has no child of that name at Index. For example, Index 0
// with a count of 0 gives null, so callers can chain lookups without checking each level.
Ref<IHierStorage> Child(const Ref<IHierStorage>& node, std::string_view name, int index = 0) {
  return node && node->GetChildCount(name) > index ? node->GetChild(name, index) : nullptr;
}

void CheckParams(const Ref<IHierStorage>& record, std::string_view kind,
                 const std::vector<std::string_view>& known) {
  Ref<IHierStorage> params = Child(record, "params");
  if (!params) return;
  // The count is read once before the loop. Each "param" child is checked on its own, so one
  // warning is raised for each unknown parameter, duplicates included.
  for (int i = 0, count = params->GetChildCount("param"); i < count; ++i) {
    Ref<IHierStorage> param = params->GetChild("param", i);
    std::string name = param->GetAttr("name").ToString();
    // A parameter with no name is skipped. Any other name must match a list entry exactly, so the
    // test is case-sensitive.
    if (name.empty() || std::find(known.begin(), known.end(), name) != known.end()) continue;
    WarnAtElement(param, "\"" + name + "\" is no parameter of a " + std::string(kind) +
                             "; nothing reads it" + DidYouMean(name, known));
  }
}

}  // namespace

void CheckStoryParams(const Ref<IHierStorage>& node) {
  if (!node) return;
  for (int c = 0, cases = node->GetChildCount("case"); c < cases; ++c) {
    Ref<IHierStorage> gameCase = node->GetChild("case", c);
    CheckParams(gameCase, "case", CaseParamNames());
    Ref<IHierStorage> stages = Child(gameCase, "stages");
    // A record with no "stages" child gives a count of 0, so its stages are skipped. Its own
    // parameters were already checked on the line above.
    for (int s = 0, count = stages ? stages->GetChildCount("stage") : 0; s < count; ++s) {
      Ref<IHierStorage> stage = stages->GetChild("stage", s);
      CheckParams(stage, "stage", StageParamNames());
      Ref<IHierStorage> tasks = Child(stage, "tasks");
      for (int t = 0, taskCount = tasks ? tasks->GetChildCount("task") : 0; t < taskCount; ++t)
        CheckParams(tasks->GetChild("task", t), "task", TaskParamNames());
    }
  }
}

std::string ScenarioTaskPosition(const std::string& name) {
  // The scenario document is loaded again on every call. If it cannot be loaded, the scenario is
  // null, the case count is 0, and the result is empty.
  Ref<IHierStorage> scenario(LoadDataDocument(DefaultScenarioFileName, false).get());
  Ref<IHierStorage> found;
  for (int c = 0, cases = scenario ? scenario->GetChildCount("case") : 0; c < cases; ++c) {
    Ref<IHierStorage> stages = Child(scenario->GetChild("case", c), "stages");
    for (int s = 0, count = stages ? stages->GetChildCount("stage") : 0; s < count; ++s) {
      Ref<IHierStorage> tasks = Child(stages->GetChild("stage", s), "tasks");
      for (int t = 0, taskCount = tasks ? tasks->GetChildCount("task") : 0; t < taskCount; ++t) {
        Ref<IHierStorage> task = tasks->GetChild("task", t);
        if (task->GetAttr("name").ToString() != name) continue;
        // A second task with the same name ends the search at once, even if it sits in a different
        // case or stage. The caller then gets '' rather than the first match.
        if (found) return {};  // which one is meant cannot be told
        found = task;
      }
    }
  }
  return found ? ElementPosition(found) : std::string();
}
