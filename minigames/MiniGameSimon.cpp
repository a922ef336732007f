/*
 * Runs a memory game in which a sequence of elements is shown and the player repeats it by
 * clicking them. SetState does each state's work on entry. Update calls NextState only when the
 * animation queue is idle, so Start, Wrong and StageDone lead to Show, Show leads to Input, and
 * Input leads to StageDone once every entry is matched. Sequences hold positions into active_, the
 * current element list, which stage lists from index_buffer or shootout removals can change;
 * FitSequence repairs positions after such changes. Chained widgets follow each other through the
 * "next" property, while AtOnce widgets start immediately.
 */
#include "minigames/MiniGameSimon.h"

#include <algorithm>

#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

const TPropertyTable& TSimonWidget::Properties() {
  using S = TSimonWidget;
  // Snowball is on unless the data turns it off; the three list attributes are left for
  // LoadFromXml to read.
  static const TPropertyTable table(TMiniGameWidget::Properties(),
                                    {
                                        Attr("shootout", &S::shootout_).Bool(),
                                        Attr("snowball", &S::snowball_).Bool(true),
                                        Attr("start_task_size", &S::startSize_).Int(),
                                        Attr("increase", &S::increase_).Int(),
                                        Attr("tasks_count", &S::stageCount_).Int(),
                                    },
                                    ReadByHand{"items", "locked", "index_buffer"});
  return table;
}

void TSimonWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  active_.clear();
  for (const std::string& name : Split(ReadXmlStr(node, "items"), ';'))
    if (!name.empty()) active_.push_back(name);
  locked_.clear();
  // Locked names are read only in shootout mode, the only mode that removes elements.
  if (shootout_)
    for (const std::string& name : Split(ReadXmlStr(node, "locked"), ';'))
      if (!name.empty()) locked_.push_back(name);
  // Keeps the first length within 0..kMaxLength, and a non-negative increase means lengths never
  // shrink between stages.
  startSize_ = std::clamp(startSize_, 0, kMaxLength);
  increase_ = std::max(increase_, 0);
  // full_ keeps the complete list, because active_ is later narrowed by stage lists and removals.
  full_ = active_;
  stageLists_.clear();
  std::string buffer = ReadXmlStr(node, "index_buffer");
  // One list per stage, ';' between stages and ',' between names: "a,b;c" gives stage 1 the
  // elements a and b and stage 2 only c.
  if (!buffer.empty())
    for (const std::string& list : Split(buffer, ';')) {
      std::vector<int32_t>& positions = stageLists_.emplace_back();
      for (const std::string& name : Split(list, ',')) {
        auto found = std::find(full_.begin(), full_.end(), name);
        // A name that is no item stands for the first item.
        positions.push_back(found == full_.end() ? 0 : int32_t(found - full_.begin()));
      }
    }
  sequence_.clear();
  matched_ = 0;
  SetState(kStart);
}

// ---------------------------------------------------------------------------------------
// States

void TSimonWidget::Update(int32_t dt) {
  TMiniGameWidget::Update(dt);
  // States advance only after the last queued widget has ended, so each show, pick or message
  // plays out first.
  if (!IsQueueBusy()) NextState();
}

void TSimonWidget::NextState() {
  switch (state_) {
    case kStart:
    case kWrong:
    case kStageDone:
      SetState(kShow);
      break;
    case kShow:
      SetState(kInput);
      break;
    case kInput:
      // Since NextState runs only on an idle queue, the last pick's animation finishes before the
      // stage is done.
      if (matched_ >= length_) SetState(kStageDone);
      break;
    default:
      break;
  }
}

void TSimonWidget::SetState(uint8_t state) {
  state_ = state;
  switch (state) {
    case kStart:
      length_ = startSize_;
      lastQueuedName_ = "None_Animaion";
      stage_ = 1;
      NewSequence();
      // kShow is entered directly here, without waiting for the queue.
      SetState(kShow);
      break;
    case kShow:
      Announce("watch", stage_, stageCount_);
      for (int32_t entry : sequence_) {
        Ref<IParamCollection> params = NewParams();
        params->SetValue("id", Variant::Integer(NextId()));
        params->SetValue("element", Variant(entry < int32_t(active_.size()) ? active_[size_t(entry)]
                                                                            : std::string()));
        Chained("show", params);
      }
      break;
    case kInput:
      matched_ = 0;
      Announce("your_turn", stage_, stageCount_);
      break;
    case kWrong:
      // A wrong click keeps the stage and length but draws a fresh sequence, which kShow then
      // plays from the start.
      NewSequence();
      AtOnce("wrong", NewParams());
      break;
    case kStageDone: {
      // Stages count from 1; with tasks_count 0 or 1 the first finished stage wins.
      if (stage_ >= stageCount_) return SetState(kWon);
      ++stage_;
      // Removal comes before the sequence is rebuilt, so NewSequence or FitSequence works on the
      // shortened list.
      if (shootout_) RemoveRandomElement();
      // Length 3 with increase 2 becomes 5, never more than kMaxLength.
      length_ = std::min(SaturatingAdd(length_, increase_), kMaxLength);
      // A stage with its own subset draws from it: the kept sequence belongs to another.
      if (!snowball_ || !stageLists_.empty())
        NewSequence();
      else
        FitSequence();
      Ref<IParamCollection> params = NewParams();
      params->SetValue("stage_num", Variant::Integer(stage_));
      AtOnce("next", params);
      break;
    }
    case kWon:
      Win();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------
// Sequences

int32_t TSimonWidget::DrawPosition(int32_t previous) const {
  int32_t count = int32_t(active_.size());
  // A draw equal to Previous moves to the next position and wraps to 0: with 3 elements and
  // previous 2, a draw of 2 gives 0. With two or more elements, neighbours therefore differ.
  int32_t entry = Random(count);
  if (entry == previous) ++entry;
  if (entry >= count) entry = 0;
  return entry;
}

void TSimonWidget::NewSequence() {
  // A stage past the lists keeps the elements it has.
  if (!stageLists_.empty() && stage_ >= 1 && stage_ <= int32_t(stageLists_.size())) {
    active_.clear();
    for (int32_t position : stageLists_[size_t(stage_ - 1)])
      if (position < int32_t(full_.size())) active_.push_back(full_[size_t(position)]);
  }
  sequence_.clear();
  FitSequence();
}

void TSimonWidget::FitSequence() {
  int32_t count = int32_t(active_.size());
  // Entries marked -1 or out of range are redrawn before the cut or extension to length_: [0,-1,2]
  // with length 4 becomes [0,x,2,y], where x is unlike 0 and y is unlike 2.
  for (size_t i = 0; i < sequence_.size(); ++i)
    if (sequence_[i] < 0 || sequence_[i] >= count)
      sequence_[i] = DrawPosition(i ? sequence_[i - 1] : -1);
  sequence_.resize(std::min(sequence_.size(), size_t(length_)));
  while (int32_t(sequence_.size()) < length_)
    sequence_.push_back(DrawPosition(sequence_.empty() ? -1 : sequence_.back()));
}

bool TSimonWidget::IsLocked(const std::string& name) const {
  return std::find(locked_.begin(), locked_.end(), name) != locked_.end();
}

void TSimonWidget::RemoveRandomElement() {
  int32_t size = int32_t(sequence_.size());
  // The start is a random sequence entry, so elements that appear more often in the sequence are
  // likelier to go.
  int32_t r = Random(size);
  // Past locked entries to the next free one; with every entry locked none leaves.
  for (int32_t step = 0; step < size; ++step) {
    int32_t at = (r + step) % size;
    int32_t position = sequence_[size_t(at)];
    if (position < 0 || position >= int32_t(active_.size())) continue;
    std::string name = active_[size_t(position)];
    if (IsLocked(name)) continue;
    active_.erase(active_.begin() + position);
    // The kept entries follow the shifted list; those of the element redraw later.
    for (int32_t& entry : sequence_)
      if (entry == position)
        entry = -1;
      else if (entry > position)
        --entry;
    Ref<IParamCollection> params = NewParams();
    params->SetValue("id", Variant::Integer(NextId()));
    params->SetValue("element", Variant(name));
    Chained("remove", params);
    return;
  }
}

std::vector<std::string> TSimonWidget::SequenceNames() const {
  std::vector<std::string> names;
  for (int32_t entry : sequence_)
    names.push_back(entry >= 0 && entry < int32_t(active_.size()) ? active_[size_t(entry)]
                                                                  : std::string());
  return names;
}

// ---------------------------------------------------------------------------------------
// Clicks and feedback

bool TSimonWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  // Clicks count only while the player is repeating the sequence.
  if (message == input::kLeftButtonDown && hovered_ && state_ == kInput)
    ClickElement(hovered_->GetName());
  return result;
}

void TSimonWidget::ClickElement(const std::string& name) {
  // The sequence is complete: its last pick still plays, and nothing is left to match.
  if (state_ != kInput || matched_ >= length_ || matched_ >= int32_t(sequence_.size())) return;
  auto found = std::find(active_.begin(), active_.end(), name);
  int32_t position = found == active_.end() ? -1 : int32_t(found - active_.begin());
  // A name not in active_ gives position -1; any mismatch restarts the stage through kWrong.
  if (position != sequence_[size_t(matched_)]) return SetState(kWrong);
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant::Integer(NextId()));
  params->SetValue("element", Variant(name));
  params->SetValue("mouse_x", Variant::Integer(mouse_.X));
  params->SetValue("mouse_y", Variant::Integer(mouse_.Y));
  Chained("pick", params);
  // Once matched_ reaches length_, NextState moves to kStageDone after the pick plays out.
  ++matched_;
}

bool TSimonWidget::IsQueueBusy() {
  Ref<IWidget> tail = children_->GetByName(lastQueuedName_);
  // A missing tail counts as idle.
  return tail && !tail->IsDead();
}

Ref<IWidget> TSimonWidget::Chained(const std::string& factory,
                                   const Ref<IParamCollection>& params) {
  Ref<IWidget> widget = CreateWidgetFromFactory(factory, params);
  if (!widget) return nullptr;
  children_->Add(widget);
  // A tail that has ended this frame would never start the new widget.
  Ref<IWidget> tail = children_->GetByName(lastQueuedName_);
  if (tail && !tail->IsDead())
    tail->SetProperty("next", Variant(widget->GetName()));
  else
    widget->SetPaused(false);
  // The new widget becomes the tail that the next Chained call and IsQueueBusy look at.
  lastQueuedName_ = widget->GetName();
  return widget;
}

Ref<IWidget> TSimonWidget::AtOnce(const std::string& factory, const Ref<IParamCollection>& params) {
  Ref<IWidget> widget = CreateWidgetFromFactory(factory, params);
  if (!widget) return nullptr;
  children_->Add(widget);
  widget->SetPaused(false);
  // Started at once yet still made the tail, so later chained widgets and state changes wait for
  // it.
  lastQueuedName_ = widget->GetName();
  return widget;
}
