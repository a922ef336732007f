/*
 * Loads a gathering game's groups, tasks and settings, then runs play: each left press on a
 * hovered child is turned by ClickWidget into a push, a pop or a reset of the collection, and
 * every push or pop is followed by the task test. Groups must be read before tasks, since explicit
 * task entries are checked against the read elements and random tasks are drawn from them. The
 * collection and every task hold only ids of read elements, and an id's group is found anew each
 * time by scanning the groups. A met task raises current_, empties the collection and redraws the
 * task widgets; meeting the last one wins instead.
 */
#include "minigames/MiniGameGathering.h"

#include <algorithm>

#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

namespace {

// A random task takes at most this many elements of one group: a data slip in "min" must
// not fill the memory.
constexpr int32_t kMostRandomPerGroup = 1000;

}  // namespace

// The table binds no properties of its own; the four names listed as read by hand are the ones
// LoadFromXml reads itself.
const TPropertyTable& TMiniGameGathering::Properties() {
  static const TPropertyTable table(
      TMiniGameWidget::Properties(), {},
      ReadByHand{"reset_widget", "check_order", "sequence", "task_widgets"});
  return table;
}

void TMiniGameGathering::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  // The task index and collection are reset before reading, so a reload starts at the first task
  // with nothing held.
  current_ = 0;
  collection_.clear();
  resetWidget_ = ReadXmlStr(node, "reset_widget", "null_widget");
  checkOrder_ = ReadXmlBool(node, "check_order", false);
  // An absent or unknown name leaves sequence_ null, and element feedback then goes among the
  // game's own children.
  sequence_ = FindWidget(ReadXmlStr(node, "sequence"));
  // Groups come first: ReadTasks checks explicit ids with FindElement and draws random tasks from
  // groups_.
  ReadGroups(node);
  ReadTasks(node);
  taskWidgets_.clear();
  std::string names = ReadXmlStr(node, "task_widgets");
  if (!names.empty()) taskWidgets_ = Split(names, ';');
  if (tasks_.empty()) WarnAboutNode(node, "no \"task\": only its skip ends the game");
  // ShowTask reads current_ and tasks_, so it runs after both are set.
  ShowTask();
  playing_ = true;
}

void TMiniGameGathering::ReadGroups(const Ref<IHierStorage>& node) {
  groups_.clear();
  // running is bumped for every element read, even one with its own id, so a default id is the
  // element's 1-based position in the whole data: two elements in group 0 and one in group 1
  // default to 1, 2 and 3.
  int32_t running = 0;
  int count = node->GetChildCount("element_group");
  for (int g = 0; g < count; ++g) {
    Ref<IHierStorage> groupNode = node->GetChild("element_group", g);
    TElemGroup group;
    group.min = ReadXmlInt(groupNode, "min", 0);
    group.max = ReadXmlInt(groupNode, "max", 1);
    group.replace = ReadXmlBool(groupNode, "replace", false);
    group.unique = ReadXmlBool(groupNode, "unique", false);
    // order and id default to the group's position g; the task test compares runs by id.
    group.order = ReadXmlInt(groupNode, "order", g);
    group.id = ReadXmlInt(groupNode, "id", g);
    group.checkOrder = ReadXmlBool(groupNode, "check_order", false);
    int elements = groupNode->GetChildCount("element");
    for (int e = 0; e < elements; ++e) {
      Ref<IHierStorage> elementNode = groupNode->GetChild("element", e);
      TElement element;
      element.id = ReadXmlInt(elementNode, "id", ++running);
      element.pushWidget = ReadXmlStr(elementNode, "push_widget", "null_widget");
      element.userPush = ReadXmlStr(elementNode, "user_push", "null_widget");
      // gamePush and gamePop fall back to the user values just read.
      element.gamePush = ReadXmlStr(elementNode, "game_push", element.userPush);
      element.popWidget = ReadXmlStr(elementNode, "pop_widget", "null_widget");
      element.userPop = ReadXmlStr(elementNode, "user_pop", "null_widget");
      element.gamePop = ReadXmlStr(elementNode, "game_pop", element.userPop);
      // A click yields +id for a push and -id for a pop, and 0 for nothing.
      if (element.id <= 0) {
        WarnAboutNode(elementNode, "id " + std::to_string(element.id) +
                                       " is not positive; the element is dropped");
        continue;
      }
      group.elements.push_back(std::move(element));
    }
    // A group is kept even when all its elements were dropped, so positions still follow the data;
    // RandomTask skips it.
    groups_.push_back(std::move(group));
  }
}

void TMiniGameGathering::ReadTasks(const Ref<IHierStorage>& node) {
  tasks_.clear();
  int count = node->GetChildCount("task");
  for (int t = 0; t < count; ++t) {
    Ref<IHierStorage> taskNode = node->GetChild("task", t);
    std::string list = ReadXmlStr(taskNode, "element");
    if (list.empty()) {
      tasks_.push_back(RandomTask(ReadXmlInt(taskNode, "size", 0)));
      continue;
    }
    // Bad entries are dropped one by one, so a task can end up shorter than its list, or empty.
    TiArray task;
    for (const std::string& entry : Split(list, ';')) {
      if (entry.empty()) continue;  // a trailing ";" is no entry
      int32_t id = 0;
      if (!TryTextToInt(entry, id)) {
        WarnAboutNode(taskNode, "element \"" + entry + "\" is no number; left out of the task");
        continue;
      }
      if (!FindElement(id).element) {
        WarnAboutNode(taskNode, "element " + entry + " names no element; left out of the task");
        continue;
      }
      task.push_back(id);
    }
    tasks_.push_back(std::move(task));
  }
}

TMiniGameGathering::TiArray TMiniGameGathering::RandomTask(int32_t size) const {
  TiArray task;
  for (const TElemGroup& group : groups_) {
    // An empty group has nothing to draw.
    if (group.elements.empty()) continue;
    // With size 0 a group yields min plus Random of the span max-min+1, the span clamped into
    // int32; any other size yields min+1. Example: min 1, max 3 gives 1 + Random(3); min 2 with
    // size 4 gives 3.
    int64_t k = size == 0
                    ? int64_t(group.min) + Random(int32_t(std::clamp<int64_t>(
                                               int64_t(group.max) - group.min + 1, 0, INT32_MAX)))
                    : int64_t(group.min) + 1;
    // A negative count becomes no draws, and one group never gives more than kMostRandomPerGroup.
    k = std::clamp<int64_t>(k, 0, kMostRandomPerGroup);
    // Each draw picks its element by index, independently of the other draws.
    for (int64_t i = 0; i < k; ++i)
      task.push_back(group.elements[size_t(Random(int32_t(group.elements.size())))].id);
  }
  return task;
}

TMiniGameGathering::TFound TMiniGameGathering::FindElement(int32_t id) const {
  // The first match wins, so with duplicate ids the earlier element and its group are used by
  // GroupOf and every count built on it.
  for (size_t g = 0; g < groups_.size(); ++g)
    for (const TElement& element : groups_[g].elements)
      if (element.id == id) return {int(g), &element};
  return {};
}

int32_t TMiniGameGathering::CollectedInGroup(int group) const {
  return int32_t(std::count_if(collection_.begin(), collection_.end(),
                               [&](int32_t id) { return GroupOf(id) == group; }));
}

// ---------------------------------------------------------------------------------------
// Play

bool TMiniGameGathering::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  // The base result is returned unchanged; a click is acted on only for a left press while playing
  // over a hovered child.
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  if (message == input::kLeftButtonDown && playing_ && hovered_)
    ClickWidget(GetHoveredWidgetName());
  return result;
}

void TMiniGameGathering::ClickWidget(const std::string& name) {
  TFound found;
  bool pop = false;
  // A later match overwrites an earlier one, and pop is tested after push, so a name that is both
  // an element's push and pop widget counts as a pop.
  for (size_t g = 0; g < groups_.size(); ++g)
    for (const TElement& element : groups_[g].elements) {
      if (element.pushWidget == name) found = {int(g), &element}, pop = false;
      if (element.popWidget == name) found = {int(g), &element}, pop = true;
    }
  // Element widgets take precedence over the reset widget; a reset is not followed by the task
  // test, and an unmatched name does nothing.
  if (!found.element) {
    if (name == resetWidget_) EmptyCollection();
    return;
  }
  if (pop)
    Pop(found);
  else
    Push(found);
  // The test follows every push and pop, even one that changed nothing, such as a push into a full
  // group without replace.
  if (TaskMet()) FinishTask();
}

Ref<IWidget> TMiniGameGathering::ElementWidget(const std::string& factory, const TElement& element,
                                               int32_t size, int32_t groupCount) {
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant::Integer(NextId()));
  params->SetValue("push_name", Variant(element.pushWidget));
  params->SetValue("pop_name", Variant(element.popWidget));
  params->SetValue("size", Variant::Integer(size));
  params->SetValue("group_count", Variant::Integer(groupCount));
  Ref<IWidget> widget = CreateWidgetFromFactory(factory, params);
  if (!widget) return nullptr;
  // Without a sequence widget the feedback still shows, among the game's own children.
  Ref<IWidgetCollection> into = sequence_ ? sequence_->GetChildren() : nullptr;
  (into ? into : GetChildren())->Add(widget);
  return widget;
}

void TMiniGameGathering::Pop(const TFound& found) {
  // The last copy of the id is taken, so the most recently pushed one leaves;
  // std::next(last).base() is the forward iterator to that same element.
  auto last = std::find(collection_.rbegin(), collection_.rend(), found.element->id);
  if (last != collection_.rend()) collection_.erase(std::next(last).base());
  // The pop feedback plays even when the id was not collected, with the counts after removal, and
  // is unpaused rather than enqueued.
  if (Ref<IWidget> widget =
          ElementWidget(found.element->userPop, *found.element, int32_t(collection_.size()),
                        CollectedInGroup(found.group)))
    widget->SetPaused(false);
}

void TMiniGameGathering::Push(const TFound& found) {
  const TElemGroup& group = groups_[size_t(found.group)];
  int32_t inGroup = CollectedInGroup(found.group);
  // Below max the element is appended and its feedback gets the counts after the append: a push
  // into an empty collection sends size 1 and group_count 1.
  if (inGroup < group.max) {
    collection_.push_back(found.element->id);
    EnqueueWidget(ElementWidget(found.element->userPush, *found.element,
                                int32_t(collection_.size()), CollectedInGroup(found.group)));
    return;
  }
  if (!group.replace) return;
  // The group's element collected last gives way.
  auto old = std::find_if(collection_.rbegin(), collection_.rend(),
                          [&](int32_t id) { return GroupOf(id) == found.group; });
  if (old == collection_.rend()) return;  // a group whose max is 0 or less holds nothing
  TFound replaced = FindElement(*old);
  int32_t size = int32_t(collection_.size());
  // Both feedbacks carry the counts from before the swap, which equal those after it, since one
  // element leaves and one joins.
  EnqueueWidget(ElementWidget(replaced.element->userPop, *replaced.element, size, inGroup));
  EnqueueWidget(ElementWidget(found.element->userPush, *found.element, size, inGroup));
  // The new id is appended, not put in the old one's place: with 3, 4 and 5 in group A, max 2, and
  // collection [3,4,7], pushing 5 gives [3,7,5].
  collection_.erase(std::next(old).base());
  collection_.push_back(found.element->id);
}

void TMiniGameGathering::EmptyCollection() {
  collection_.clear();
  // The "remove" feedback goes among the game's own children, not the sequence widget.
  Ref<IWidget> widget = CreateWidgetFromFactory("remove", NewParams());
  if (!widget) return;
  children_->Add(widget);
  EnqueueWidget(widget);
}

void TMiniGameGathering::FinishTask() {
  // current_ is raised first, so finishing the first of three tasks sends current 1 and task_left
  // 2.
  ++current_;
  Ref<IParamCollection> params = NewParams();
  params->SetValue("current", Variant::Integer(current_));
  params->SetValue("task_left", Variant::Integer(int32_t(tasks_.size()) - current_));
  MakeFeedback("next", params);
  // After the last task the collection is kept and the game won.
  if (current_ == int32_t(tasks_.size())) {
    Win();
    return;
  }
  EmptyCollection();
  ShowTask();
}

void TMiniGameGathering::ShowTask() {
  // Task widget i shows the task i places after the current one, so a second task widget previews
  // the next task.
  for (size_t i = 0; i < taskWidgets_.size(); ++i) {
    Ref<IWidget> shown = FindWidget(taskWidgets_[i]);
    Ref<IWidgetCollection> children = shown ? shown->GetChildren() : nullptr;
    if (!children) continue;
    for (int c = 0; c < children->Count(); ++c) children->GetByIndex(c)->SetDead(true);
    children->RemoveDead();
    children->Clear();
    size_t t = size_t(current_) + i;
    // A task widget past the last task stays empty.
    if (t >= tasks_.size()) continue;
    const TiArray& task = tasks_[t];
    for (size_t j = 0; j < task.size(); ++j) {
      TFound found = FindElement(task[j]);
      if (!found.element) continue;
      int32_t sameGroup = 0;
      // group_count counts entries up to and including j in this element's group, 1-based, while
      // size is j, 0-based: in [1,5,2] with 1 and 2 in one group, entry 2 gets size 2 and
      // group_count 2.
      for (size_t k = 0; k <= j; ++k) sameGroup += GroupOf(task[k]) == found.group;
      Ref<IParamCollection> params = NewParams();
      params->SetValue("id", Variant::Integer(NextId()));
      params->SetValue("push_name", Variant(found.element->pushWidget));
      params->SetValue("pop_name", Variant(found.element->popWidget));
      params->SetValue("size", Variant::Integer(int32_t(j)));
      params->SetValue("group_count", Variant::Integer(sameGroup));
      Ref<IWidget> widget = CreateWidgetFromFactory(found.element->gamePush, params);
      if (!widget) continue;
      children->Add(widget);
      EnqueueWidget(widget);
    }
  }
}

// ---------------------------------------------------------------------------------------
// The task test

bool TMiniGameGathering::GroupChecksOrder(int32_t groupId) const {
  // The id names a group by its position; an id that is no position means its own group.
  if (groupId >= 0 && size_t(groupId) < groups_.size()) return groups_[size_t(groupId)].checkOrder;
  // Only an id that is no position is looked up among group ids; an id matching nothing checks no
  // order.
  for (const TElemGroup& group : groups_)
    if (group.id == groupId) return group.checkOrder;
  return false;
}

TMiniGameGathering::TiArray TMiniGameGathering::GroupRuns(const TiArray& entries) const {
  TiArray runs;
  for (int32_t id : entries) {
    // Consecutive entries of one group id collapse: ids A, A, B, A give runs [A, B, A]. Each entry
    // must name a read element, as task and collection ids do.
    int32_t group = groups_[size_t(GroupOf(id))].id;
    if (runs.empty() || runs.back() != group) runs.push_back(group);
  }
  return runs;
}

TMiniGameGathering::TiArray TMiniGameGathering::EntriesOfGroup(const TiArray& entries,
                                                               int32_t groupId) const {
  TiArray of;
  for (int32_t id : entries)
    if (groups_[size_t(GroupOf(id))].id == groupId) of.push_back(id);
  return of;
}

bool TMiniGameGathering::TaskMet() const {
  // Without a task only the skip ends the game.
  if (size_t(current_) >= tasks_.size()) return false;
  const TiArray& task = tasks_[size_t(current_)];
  // Equal sizes, together with the equal per-group counts below, also rule out collected elements
  // from groups the task does not name.
  if (task.size() != collection_.size()) return false;
  TiArray taskRuns = GroupRuns(task);
  // With check_order on, the run sequences must match exactly, so [A,B] and [B,A] differ.
  if (checkOrder_ && taskRuns != GroupRuns(collection_)) return false;
  for (int32_t group : taskRuns) {
    TiArray wanted = EntriesOfGroup(task, group);
    TiArray held = EntriesOfGroup(collection_, group);
    if (wanted.size() != held.size()) return false;
    // Sorting both makes this a multiset comparison: task [1,2] and collection [2,1] match.
    if (!GroupChecksOrder(group)) {
      std::sort(wanted.begin(), wanted.end());
      std::sort(held.begin(), held.end());
    }
    if (wanted != held) return false;
  }
  return true;
}

void TMiniGameGathering::ReleaseOwner() {
  // Drops the game's data and its hold on the sequence widget before the base release.
  groups_.clear();
  tasks_.clear();
  collection_.clear();
  taskWidgets_.clear();
  sequence_ = nullptr;
  TMiniGameWidget::ReleaseOwner();
}
