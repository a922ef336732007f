/*
 * Runs a random state machine over the widget's children. Each action definition gives a state, a
 * weight ("probability"), a duration, the next state and the name of a child. NextAction picks an
 * action of the current state by weight, then hides and pauses the last action's child and
 * restarts and shows the new one. Update counts the widget's own clock up to the action's
 * duration, then resets it and moves to the next action. Loading hides and pauses every child, and
 * attaching to an owner makes the first pick.
 */
#include "widgets/StateMachineWidget.h"

#include "foundation/CheckedMath.h"
#include "foundation/Random.h"

// ---------------------------------------------------------------------------------------
// Definitions

void TActionDef::Init() {
  TPersistObject::Init();
  elementName_ = "actiondef";
}

const TPropertyTable& TActionDef::Properties() {
  using A = TActionDef;
  static const TPropertyTable table(TPersistObject::Properties(),
                                    {
                                        Attr("state", &A::state_).Int().Always(),
                                        Attr("probability", &A::probability_).Int().Always(),
                                        Attr("duration", &A::duration_).Int().Always(),
                                        Attr("nextstate", &A::nextState_).Int().Always(),
                                        Attr("widgetname", &A::widgetName_).Str().Always(),
                                    });
  return table;
}

void TActionDefCollection::Init() {
  TStaticCreationPersistItemCollection::Init();
  elementName_ = "actiondefs";
  itemElementName_ = "actiondef";
  SetItemClass(ClassOf<TActionDef>());
}

void TActionDefCollection::Add(const Ref<IActionDef>& def) {
  // A null definition is dropped, so the collection holds only non-null items.
  if (def) items_->AddWithAutoKey(Ref<IInterface>(def.get()));
}

void TActionDefCollection::ItemLoaded(const Ref<IInterface>& item) {
  // An item that Supports does not find to be an IActionDef comes back null, and Add skips it.
  Add(Supports<IActionDef>(item));
}

// ---------------------------------------------------------------------------------------
// The machine

void TStateMachineWidget::Init() {
  TVisualGroupWidget::Init();
  defs_ = TAbstractObject::Create<TActionDefCollection>();
  state_ = 0;
  actionDuration_ = 0;
}

int32_t TStateMachineWidget::SumProbability(int32_t state) {
  // The sum is taken in 64 bits and saturated, so many large weights cannot wrap.
  int64_t sum = 0;
  for (int i = 0; i < defs_->Count(); ++i)
    if (Ref<IActionDef> def = defs_->At(i); def->GetState() == state) sum += def->GetProbability();
  return SaturateInt32(sum);
}

// Walks the matching definitions and takes away each weight until one covers what is left. For
// example, with weights 3 and 5 and a draw of 4, the first fails (3 < 4) and leaves 1, so the
// second is returned. A draw above the sum returns null.
Ref<IActionDef> TStateMachineWidget::PickActionBy(int32_t state, int32_t draw) {
  int64_t left = draw;
  for (int i = 0; i < defs_->Count(); ++i) {
    Ref<IActionDef> def = defs_->At(i);
    if (def->GetState() != state) continue;
    if (def->GetProbability() >= left) return def;
    left -= def->GetProbability();
  }
  return nullptr;
}

Ref<IActionDef> TStateMachineWidget::PickAction(int32_t state) {
  return PickActionBy(state, Random(SumProbability(state)));
}

Ref<IWidget> TStateMachineWidget::ActionChild(const Ref<IActionDef>& def) {
  return def ? children_->GetByName(def->GetWidgetName()) : nullptr;
}

void TStateMachineWidget::StopAction() {
  if (Ref<IWidget> child = ActionChild(current_)) {
    child->SetPaused(true);
    child->SetVisible(false);
  }
}

void TStateMachineWidget::NextAction() {
  // The next state comes from the action that just ended. With no action yet, or after a failed
  // pick, the machine starts from state 0.
  if (current_) {
    state_ = current_->GetNextState();
    StopAction();
  } else {
    state_ = 0;
  }
  current_ = PickAction(state_);
  if (!current_) return;  // the next pick starts again from state 0
  actionDuration_ = current_->GetDuration();
  if (Ref<IWidget> child = ActionChild(current_)) {
    child->Restart();
    child->SetVisible(true);
  }
}

void TStateMachineWidget::SetOwner(IWidgetOwner* owner) {
  TVisualGroupWidget::SetOwner(owner);
  NextAction();
}

void TStateMachineWidget::ReleaseOwner() {
  StopAction();
  TVisualGroupWidget::ReleaseOwner();
}

void TStateMachineWidget::Reset() {
  defs_->Clear();
  TVisualGroupWidget::Reset();
}

void TStateMachineWidget::Update(int32_t dt) {
  // Holds a reference to itself for the whole call, across the base update and the action switch.
  Ref<IWidget> keep(this);
  TVisualGroupWidget::Update(dt);
  // With a duration of 0 or less, the action changes on every update.
  if (currentTime_ < actionDuration_) return;
  // The clock is reset before the pick, so each action's time starts from 0.
  currentTime_ = 0;
  NextAction();
  SetNeedsRedraw(true);
}

void TStateMachineWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TVisualGroupWidget::LoadFromXml(node);
  // All children start hidden and paused; only NextAction shows the chosen one.
  for (IWidget* child : children_->Widgets()) {
    child->SetVisible(false);
    child->SetPaused(true);
  }
  defs_->Clear();
  if (node && node->GetChildCount("actiondefs") > 0)
    LoadObjectFromChild(Ref<IInterface>(static_cast<IPersistObject*>(defs_.get())), node,
                        "actiondefs");
}

void TStateMachineWidget::SaveToXml(const Ref<IHierStorage>& node) {
  TVisualGroupWidget::SaveToXml(node);
  SaveObjectToChild(Ref<IInterface>(static_cast<IPersistObject*>(defs_.get())), node,
                    "actiondefs");
}
