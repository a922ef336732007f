/*
 * Runs a find-the-difference game. LoadFromXml splits "elements" into groups of widget names, and
 * each left press over the game goes through PickElement. PickElement removes every group holding
 * the clicked name and plays "pick" on each shown element of those groups; a press that resolves
 * nothing shows "miss" at the mouse. The game is won on the press after which no group is left.
 * HintTarget draws from the groups still left.
 */
#include "minigames/MiniGameCompare.h"

#include <algorithm>

#include "foundation/Random.h"
#include "platform/InputConstants.h"

const TPropertyTable& TCompareWidget::Properties() {
  static const TPropertyTable table(TMiniGameWidget::Properties(), {
      Attr("elements", &TCompareWidget::elements_).Str(),
      Prop("hint_target", &TCompareWidget::HintTarget),
  });
  return table;
}

void TCompareWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  groups_.clear();
  for (const std::string& entry : Split(elements_, ';')) {
    // An empty group (a trailing ";") could never be resolved.
    if (entry.empty()) continue;
    // Groups are ';'-separated and their elements ','-separated.
    groups_.push_back(Split(entry, ','));
  }
  playing_ = true;
}

bool TCompareWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  if (playing_ && message == input::kLeftButtonDown && hovered_) {
    if (!PickElement(GetHoveredWidgetName())) {
      // Beside every difference: the player sees the click was taken, and taken as a miss.
      Ref<IParamCollection> params = NewParams();
      params->SetValue("id", Variant::Integer(NextId()));
      params->SetValue("x", Variant::Integer(mouse_.X));
      params->SetValue("y", Variant::Integer(mouse_.Y));
      if (Ref<IWidget> miss = MakeChild("miss", params)) miss->SetPaused(false);
    }
    // Also true when no group was ever loaded, so the first press wins.
    if (groups_.empty()) Win();
  }
  return result;
}

bool TCompareWidget::PickElement(const std::string& name) {
  auto holds = [&](const std::vector<std::string>& g) {
    return std::find(g.begin(), g.end(), name) != g.end();
  };
  // left counts the groups that do not hold the name. Example: 4 groups with 1 holding it gives
  // left 3; left equal to the group count means no match.
  int32_t left = int32_t(groups_.size() - size_t(std::count_if(groups_.begin(), groups_.end(), holds)));
  if (left == int32_t(groups_.size())) return false;
  // The resolved groups leave first, so a pick made during the loop sees the count after
  // the click.
  std::vector<std::vector<std::string>> resolved;
  for (auto it = groups_.begin(); it != groups_.end();) {
    if (holds(*it)) {
      resolved.push_back(std::move(*it));
      it = groups_.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::vector<std::string>& group : resolved)
    for (const std::string& element : group) {
      // Elements without a widget are skipped.
      if (!FindWidget(element)) continue;
      Ref<IParamCollection> params = NewParams();
      params->SetValue("id", Variant::Integer(NextId()));
      params->SetValue("elem", Variant(element));
      // Every pick of one press carries the same count of groups left after it.
      params->SetValue("counter", Variant::Integer(left));
      if (Ref<IWidget> pick = MakeChild("pick", params)) pick->SetPaused(false);
    }
  return true;
}

std::string TCompareWidget::HintTarget() {
  if (groups_.empty()) return {};
  // Random picks a group and then an element inside it.
  const std::vector<std::string>& group = groups_[size_t(Random(int32_t(groups_.size())))];
  return group[size_t(Random(int32_t(group.size())))];
}
