/*
 * Runs a stacking game: the data lists items by level, and at load a task column is drawn for each
 * stage, which the player rebuilds by clicking menu items onto a stack in the "pyramid" group.
 * LoadFromXml parses items and stages, generates every stage's task, and only then shows the task
 * slots and the round counter. Clicks reach HandleMouse through WidgetAtPos, which keeps the child
 * under the pointer in hovered_; a click stacks an item, takes the top block off, or clears the
 * stack through "Trash". After each stacked block the stack is compared with the current task: a
 * full match advances the stage, a block off the task's course gets a "wrong" mark, and finishing
 * the last stage makes the "win" widget and stops taking the mouse. stack_ and marks_ grow and
 * shrink together, one entry per block.
 */
#include "minigames/MiniGamePyramid.h"

#include <algorithm>

#include "foundation/CheckedMath.h"
#include "foundation/Params.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "minigames/MiniGame.h"
#include "platform/InputConstants.h"

namespace {

// A missing widget counts as 0, so an absent menu entry places its block with no offset.
double NumberOf(IWidget* widget, const char* name) {
  return widget ? widget->GetProperty(name).ToDouble(0) : 0;
}

}  // namespace

const TPropertyTable& TPyramidWidget::Properties() {
  using P = TPyramidWidget;
  // "dubl" is how many copies of each pooled item the pool holds; "items" and "stages" are written
  // back through ItemsText and StagesText but are read by LoadFromXml itself.
  static const TPropertyTable table(TVisualGroupWidget::Properties(),
                                    {
                                        Attr("dubl", &P::copies_).Int(2),
                                        Prop<P>("items", [](P& p) { return p.ItemsText(); }),
                                        Prop<P>("stages", [](P& p) { return p.StagesText(); }),
                                    },
                                    ReadByHand{"items", "stages"});
  return table;
}

void TPyramidWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TVisualGroupWidget::LoadFromXml(node);
  if (!node) return;
  // Copies are held within 0 .. kMaxCopies before any pool is sized from them.
  if (copies_ < 0) copies_ = 0;
  if (copies_ > kMaxCopies) {
    WarnAboutNode(node, "\"dubl\" " + std::to_string(copies_) + " is more than " +
                            std::to_string(kMaxCopies) + " copies; " + std::to_string(kMaxCopies) +
                            " are used");
    copies_ = kMaxCopies;
  }
  ParseItems(ReadXmlStr(node, "items"));
  ParseStages(ReadXmlStr(node, "stages"));
  if (int32_t(stageSizes_.size()) > kMaxStages) {
    WarnAboutNode(node, std::to_string(stageSizes_.size()) + " stages are more than " +
                            std::to_string(kMaxStages) + "; the first are played");
    stageSizes_.resize(size_t(kMaxStages));
  }
  // Only items below the apex level are pooled, since the apex is drawn apart; GenerateTask
  // applies the same kMaxPool cap while filling the pool.
  int64_t pooled =
      std::count_if(items_.begin(), items_.end(), [](const TItem& item) { return item.level > 0; });
  if (pooled * copies_ > kMaxPool)
    WarnAboutNode(node, "the pool of " + std::to_string(pooled) + " items x " +
                            std::to_string(copies_) + " copies holds more than " +
                            std::to_string(kMaxPool) + "; the first are used");
  currentStage_ = 0;
  stack_.clear();
  marks_.clear();
  stageTasks_.clear();
  // GenerateTask clamps each stage's size in place, to at least one place per level and at most
  // the pool plus the apex, so largestSize_ is only taken after every task exists.
  for (int32_t s = 0; s < int32_t(stageSizes_.size()); ++s) stageTasks_.push_back(GenerateTask(s));
  // The sizes as drawn: a raised stage must still fit on the stack.
  largestSize_ = 0;
  for (int32_t size : stageSizes_) largestSize_ = std::max(largestSize_, size);
  ShowTask();
  ShowRound(false);
}

Ref<IWidget> TPyramidWidget::MakeFeedback(const char* name, const Ref<IParamCollection>& params) {
  Ref<IWidget> widget = CreateWidgetFromFactory(name, params);
  if (widget) children_->Add(widget);
  return widget;
}

void TPyramidWidget::ShowRound(bool finished) {
  if (StageCount() == 0) return;
  Ref<IParamCollection> params = TMiniGameWidget::NewParams();
  params->SetValue("rounds", Variant::Integer(StageCount()));
  if (finished) {
    params->SetValue("round", Variant::Integer(currentStage_));
    MakeFeedback("round_done", params);
  }
  // With 3 stages and the first just finished, currentStage_ is 1: "round_done" gets round 1 and
  // "round" gets 2; after the last stage "round" stays at 3. The same params carry both.
  params->SetValue("round", Variant::Integer(std::min(currentStage_ + 1, StageCount())));
  MakeFeedback("round", params);
}

void TPyramidWidget::ParseItems(const std::string& text) {
  items_.clear();
  if (text.empty()) return;
  int32_t level = 0;
  // "king;a-b;;c" gives king level 0, a and b level 1, c level 3: an empty segment still takes a
  // level. Level-0 items therefore come first in items_, which GenerateTask's apex draw relies on.
  for (const std::string& levelText : TMiniGameWidget::Split(text, ';')) {
    for (const std::string& name : TMiniGameWidget::Split(levelText, '-'))
      if (!name.empty()) items_.push_back({name, level});
    ++level;
  }
}

void TPyramidWidget::ParseStages(const std::string& text) {
  stageSizes_.clear();
  if (text.empty()) return;
  for (const std::string& entry : TMiniGameWidget::Split(text, ';')) {
    if (entry.empty()) continue;
    int32_t size = 0;
    TryTextToInt(entry, size);
    // A negative size is stored as 0; GenerateTask later raises any size below one place per
    // level.
    stageSizes_.push_back(std::max(size, 0));
  }
}

std::string TPyramidWidget::ItemsText() const {
  std::string text;
  int32_t level = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    // Items are in level order as ParseItems leaves them, so king(0), a(1), b(1), c(3) gives
    // "king", then ";a", "-b", ";;c": "king;a-b;;c".
    if (i && items_[i].level == level) text += '-';
    // Levels without items keep their place.
    for (; level < items_[i].level; ++level) text += ';';
    text += items_[i].name;
  }
  return text;
}

std::string TPyramidWidget::StagesText() const {
  std::string text;
  // Each size is followed by ';', as in "3;5;"; ParseStages skips the empty entry after the last
  // one.
  for (int32_t size : stageSizes_) text += std::to_string(size) + ";";
  return text;
}

bool TPyramidWidget::IsItem(const std::string& name) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const TItem& item) { return item.name == name; });
}

// For items "king;a;b" with 2 copies, the pool is a, a, b, b and a stage of size 3 keeps two pool
// entries; level protection always leaves one a and one b, giving "b_0_0", "a_1_0", "king_2_0".
std::vector<std::string> TPyramidWidget::GenerateTask(int32_t stage) {
  int32_t deepest = 0;
  int32_t apexCount = 0;
  for (const TItem& item : items_) {
    deepest = std::max(deepest, item.level);
    if (item.level == 0) ++apexCount;
  }
  // The pool: levels 1 .. deepest in order, each item's copies in turn.
  std::vector<const TItem*> pool;
  for (int32_t level = 1; level <= deepest; ++level)
    for (const TItem& item : items_)
      if (item.level == level)
        for (int32_t c = 0; c < copies_ && int32_t(pool.size()) < kMaxPool; ++c)
          pool.push_back(&item);
  int32_t poolSize = int32_t(pool.size());
  int32_t& size = stageSizes_[size_t(stage)];
  // A size of 0 with levels 0 .. 2 becomes 3; with a pool of 4 a size of 9 becomes 5.
  size = std::max(size, deepest + 1);
  // More places than the pool and the apex can fill could never be drawn.
  size = std::min(size, poolSize + 1);
  std::vector<int32_t> available(static_cast<size_t>(poolSize));  // pool positions, in order
  for (int32_t i = 0; i < poolSize; ++i) available[size_t(i)] = i;
  std::vector<int32_t> left(size_t(deepest + 1), 0);  // available entries per level
  for (const TItem* item : pool) ++left[size_t(item->level)];
  std::vector<bool> kept(size_t(poolSize), true);
  // Removing poolSize - size + 1 entries leaves size - 1 of them, one place being saved for the
  // apex.
  for (int32_t removals = poolSize - size + 1; removals > 0; --removals) {
    // The last entry of a level is protected: every level keeps one.
    for (int32_t level = 1; level <= deepest; ++level) {
      // A level down to one available entry has it taken out of available, so it can never be
      // removed, and its count set to 0 so it is not taken out again.
      if (left[size_t(level)] != 1) continue;
      auto last = std::find_if(available.begin(), available.end(),
                               [&](int32_t i) { return pool[size_t(i)]->level == level; });
      available.erase(last);
      left[size_t(level)] = 0;
    }
    if (available.empty()) break;
    size_t k = size_t(Random(int32_t(available.size())));
    int32_t removed = available[k];
    available.erase(available.begin() + std::ptrdiff_t(k));
    kept[size_t(removed)] = false;
    --left[size_t(pool[size_t(removed)]->level)];
  }
  // Kept entries fill from top - 1 downwards in pool order, so the deepest kept level lands at
  // index 0, the first block to stack, and level 1 just under the apex.
  int32_t top = std::min(size - 1, poolSize);
  std::vector<std::string> task(size_t(std::max(top + 1, 0)));
  int32_t position = top - 1;
  for (int32_t i = 0; i < poolSize && position >= 0; ++i)
    if (kept[size_t(i)]) task[size_t(position--)] = pool[size_t(i)]->name;
  // Without an apex item the column has no top.
  if (apexCount > 0)
    task[size_t(top)] = items_[size_t(Random(apexCount))].name;
  else
    task.pop_back();
  // The "_position_stage" suffix makes each task widget's name differ across slots; ItemOf strips
  // it again.
  for (size_t i = 0; i < task.size(); ++i) {
    task[i] += '_';
    task[i] += std::to_string(i);
    task[i] += '_';
    task[i] += std::to_string(stage);
  }
  return task;
}

std::vector<std::string> TPyramidWidget::TaskItems(int32_t stage) const {
  std::vector<std::string> names;
  if (stage < 0 || stage >= StageCount()) return names;
  for (const std::string& entry : stageTasks_[size_t(stage)]) names.push_back(ItemOf(entry));
  return names;
}

// "pyramid/a_2" gives "a" and "b_0_1" gives "b": the name runs up to the first '_' after the last
// '/'.
std::string TPyramidWidget::ItemOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  return last.substr(0, last.find('_'));
}

Ref<IWidget> TPyramidWidget::MakeItemWidget(IWidget* group, const std::string& name,
                                            const std::string& item, IWidget* previous,
                                            const std::string& previousItem, int32_t z) {
  // With group px 100, py 400 and menu/a dx 5, dy -10, the first block lands at (105, 390); a next
  // item b with dx 2, dy 0 over a whose px is 0 and py is -50 lands at (107, 340).
  Ref<IWidget> menu = FindWidget("menu/" + item);
  double left = NumberOf(menu.get(), "dx");
  double top = NumberOf(menu.get(), "dy");
  if (previous) {
    Ref<IWidget> previousMenu = FindWidget("menu/" + previousItem);
    left += NumberOf(previous, "left") + NumberOf(previousMenu.get(), "px");
    top += NumberOf(previous, "top") + NumberOf(previousMenu.get(), "py");
  } else {
    left += NumberOf(group, "px");
    top += NumberOf(group, "py");
  }
  Ref<IParamCollection> params = TMiniGameWidget::NewParams();
  params->SetValue("name", Variant(name));
  params->SetValue("pleft", Variant::Integer(RoundHalfEven(left)));
  params->SetValue("ptop", Variant::Integer(RoundHalfEven(top)));
  params->SetValue("z", Variant::Integer(z));
  for (const char* field : {"resourcename", "resourcetop", "width", "height"})
    params->SetValue(field, menu ? menu->GetProperty(field) : Variant(std::string()));
  Ref<IWidget> widget = CreateWidgetFromFactory("pyramiditem", params);
  if (widget && group)
    if (Ref<IWidgetCollection> children = group->GetChildren()) children->Add(widget);
  return widget;
}

void TPyramidWidget::ShowTask() {
  Ref<IWidget> tasks = FindWidget("tasks");
  // Slot k shows stage currentStage_ + k, so slot 0 always shows the task being played.
  int32_t slots = tasks ? tasks->GetProperty("tasks").ToInt(0) : 0;
  for (int32_t k = 0; k < slots; ++k) {
    Ref<IWidget> slot = FindWidget("tasks/task" + std::to_string(k));
    if (!slot) continue;
    int32_t stage = currentStage_ + k;
    if (stage >= StageCount()) {
      slot->SetVisible(false);
      slot->SetNeedsRedraw(true);
      continue;
    }
    Ref<IWidget> inner = slot->FindWidget("inner");
    Ref<IWidgetCollection> children = inner ? inner->GetChildren() : nullptr;
    if (children) {
      // The old column's widgets are killed and removed before the new column is made in the same
      // inner group.
      for (int i = 0; i < children->Count(); ++i) children->GetByIndex(i)->SetDead(true);
      children->RemoveDead();
    }
    const std::vector<std::string>& task = stageTasks_[size_t(stage)];
    Ref<IWidget> previous;
    for (size_t i = 0; i < task.size() && inner; ++i) {
      Ref<IWidget> made =
          MakeItemWidget(inner.get(), task[i], ItemOf(task[i]), previous.get(),
                         i ? ItemOf(task[i - 1]) : std::string(), int32_t(stack_.size()));
      previous = made;
    }
    slot->SetNeedsRedraw(true);
  }
}

Ref<IWidget> TPyramidWidget::WidgetAtPos(const TPoint& point) {
  // Hidden, or no longer taking the mouse: the clicks go to what lies beneath.
  if (!IsVisible() || !IsMouseStop()) {
    hovered_ = nullptr;
    return nullptr;
  }
  hovered_ = TVisualGroupWidget::WidgetAtPos(point);
  // The game itself is returned so that HandleMouse sees every click, while the child under the
  // pointer is kept in hovered_.
  return Ref<IWidget>(this);
}

bool TPyramidWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TVisualGroupWidget::HandleMouse(message, point, keys);
  if (message != input::kLeftButtonDown || !hovered_) return result;
  std::string name = hovered_->GetName();
  // Stacked blocks are named "pyramid/" + name in stack_, so only the top block matches and is
  // popped; a lower block also stops taking the mouse when the block above it is stacked.
  if (IsItem(name))
    StackItem(name);
  else if (!stack_.empty() && "pyramid/" + name == stack_.back())
    PopItem();
  else if (name == "Trash")
    ClearStack();
  return result;
}

void TPyramidWidget::StackItem(const std::string& item) {
  // Clicks past the largest stage size are ignored.
  if (int32_t(stack_.size()) >= largestSize_) return;
  Ref<IWidget> previous = stack_.empty() ? nullptr : FindWidget(stack_.back());
  if (previous) previous->SetMouseStop(false);
  int32_t n = int32_t(stack_.size()) + 1;
  // The third block stacked from item "a" is named "a_3", with path "pyramid/a_3".
  std::string name = item + "_" + std::to_string(n);
  std::string previousItem = stack_.empty() ? std::string() : ItemOf(stack_.back());
  stack_.push_back("pyramid/" + name);
  // Each block gets a mark slot, empty unless it is marked, so PopItem removes the mark of the
  // block it takes off.
  marks_.emplace_back();
  Ref<IWidget> group = FindWidget("pyramid");
  Ref<IWidget> made;
  if (group)
    made =
        MakeItemWidget(group.get(), name, item, n == 1 ? nullptr : previous.get(), previousItem, n);
  // Only item names are compared, so any copy of an item fills its place.
  if (currentStage_ < StageCount() && StackMatchesTask()) {
    ++currentStage_;
    // The last column built stays beside its task under the win's banner, so that the
    // player sees what was won; only a column with another task to follow is taken down.
    if (currentStage_ < StageCount()) {
      ClearStack();
      ShowTask();
      ShowRound(true);
    }
  } else if (made && currentStage_ < StageCount() && !StackOnCourse()) {
    // Stacking stays free, as the task is the player's to match; a block off the task is
    // marked where it lies, so that it is seen at once and taken off.
    Ref<IParamCollection> params = TMiniGameWidget::NewParams();
    params->SetValue("name", Variant(name));
    params->SetValue("path", Variant(stack_.back()));
    // Where it lies in the game: the feedback is the game's child, the block the stack's.
    params->SetValue(
        "pleft", Variant::Integer(RoundHalfEven(made->GetAnchorLeft() + group->GetAnchorLeft())));
    params->SetValue("ptop",
                     Variant::Integer(RoundHalfEven(made->GetAnchorTop() + group->GetAnchorTop())));
    params->SetValue("width", Variant::Integer(made->GetWidth()));
    params->SetValue("height", Variant::Integer(made->GetHeight()));
    marks_.back() = MakeFeedback("wrong", params);
  }
  // With no stages, currentStage_ 0 already equals StageCount 0, so the first block stacked wins;
  // once the mouse stop is off, WidgetAtPos passes every click beneath.
  if (currentStage_ == StageCount()) {
    if (Ref<IWidget> win = CreateWidgetFromFactory("win", TMiniGameWidget::NewParams()))
      children_->Add(win);
    SetMouseStop(false);
  }
}

bool TPyramidWidget::StackMatchesTask() const {
  const std::vector<std::string>& task = stageTasks_[size_t(currentStage_)];
  if (task.size() != stack_.size()) return false;
  for (size_t i = 0; i < task.size(); ++i)
    if (ItemOf(task[i]) != ItemOf(stack_[i])) return false;
  return true;
}

// The stack must be a prefix of the task by item names: with task b, a, king, the stack b, a is on
// course and the stack a is not.
bool TPyramidWidget::StackOnCourse() const {
  const std::vector<std::string>& task = stageTasks_[size_t(currentStage_)];
  if (stack_.size() > task.size()) return false;
  for (size_t i = 0; i < stack_.size(); ++i)
    if (ItemOf(task[i]) != ItemOf(stack_[i])) return false;
  return true;
}

void TPyramidWidget::PopItem() {
  if (stack_.empty()) return;
  if (Ref<IWidget> top = FindWidget(stack_.back())) {
    top->SetDead(true);
    if (Ref<IWidget> group = FindWidget("pyramid"))
      if (Ref<IWidgetCollection> children = group->GetChildren()) children->RemoveDead();
  }
  stack_.pop_back();
  // A block taken off takes its mark with it: the mark would stand over whatever is
  // stacked there next.
  if (!marks_.empty()) {
    // Dead marks are left for their collection to remove; only the pointer is dropped here.
    if (marks_.back()) marks_.back()->SetDead(true);
    marks_.pop_back();
  }
  // The new top block takes the mouse again, as StackItem turned it off when the removed block was
  // stacked.
  if (!stack_.empty())
    if (Ref<IWidget> below = FindWidget(stack_.back())) below->SetMouseStop(true);
}

void TPyramidWidget::ClearStack() {
  while (!stack_.empty()) PopItem();
}
