#pragma once
// The parameters a story's records take (the cases, stages and tasks of a scenario): what
// the diary, the play screen and the level managers read of them, declared once here, so
// that a parameter nothing reads (a misspelt "scenname") is said where it stands.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/PersistenceService.h"

const std::vector<std::string_view>& CaseParamNames();
const std::vector<std::string_view>& StageParamNames();
const std::vector<std::string_view>& TaskParamNames();

// Says each parameter of the scenario's cases, stages and tasks (Node: the scenario's
// root, whose "case" children hold them) that nothing reads.
void CheckStoryParams(const Ref<IHierStorage>& node);

// "line N, column M: " of the task Name in the default scenario, for what is said of the
// task as it is played (a player's progress holds copies of the scenario's tasks); '' when
// the scenario has no task of that name, or several.
std::string ScenarioTaskPosition(const std::string& name);
