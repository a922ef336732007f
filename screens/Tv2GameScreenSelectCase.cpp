/*
 * Label pickers share a base: a group widget gets one label per offered name, and clicks on those
 * labels pick a name. A first click on a label stores its name in selected_; a second click on the
 * same label, or any control event, calls the subclass's Confirm. The case picker fills the group
 * from the progress's semicolon-separated offer. It keeps only cases that are still open and
 * writes the narrowed offer back. Its Confirm writes a selection only when SelectionOffered
 * agrees, and it always closes the screen.
 */
#include "screens/Tv2GameScreenSelectCase.h"

#include <algorithm>

#include "foundation/Params.h"
#include "foundation/Routines.h"
#include "platform/InputConstants.h"
#include "shell/WidgetClasses.h"

// Defined outside the anonymous namespace so the header's extern declaration shares it with other
// files.
const char* const kStylistCase = "stylist_case";

namespace {

const char* const kLabelsGroup = "labels_group";
const char* const kSelectCaseNames = "select_case_names";
const char* const kCurrentCase = "currentcase";
// Vertical distance between case labels, times the name's place in the offer.
constexpr int64_t kCaseLabelStep = 300;

}  // namespace

// ---------------------------------------------------------------------------------------
// Labels

void TTv2LabelPickerScreen::SetOwner(IGameScreenOwner* owner) {
  TGameScreen::SetOwner(owner);
  // Looked up once per owner; ClearLabels, MakeLabel and LabelUnder all work on this widget.
  labelGroup_ = FindWidget(kLabelsGroup);
}

bool TTv2LabelPickerScreen::ClearLabels() {
  // RemoveAllChildren gets null when there is no group, and the false return makes Show stop
  // before offering anything.
  Ref<IWidgetCollection> labels = labelGroup_ ? labelGroup_->GetChildren() : nullptr;
  RemoveAllChildren(labels.get());
  return labels != nullptr;
}

Ref<IWidget> TTv2LabelPickerScreen::MakeLabel(const std::string& factory, const std::string& name,
                                              int64_t left, int64_t top, bool withLeft) {
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("name", Variant(name));
  // Without withLeft, "anchor_left" is not in the parameters at all; the case picker passes false.
  if (withLeft) params->SetValue("anchor_left", Variant(std::to_string(left)));
  params->SetValue("anchor_top", Variant(std::to_string(top)));
  Ref<IWidget> label = CreateWidget(factory, params);
  if (!label) return nullptr;
  // The name is stored under the subclass's property, and HandleMouse reads it back from the
  // clicked label.
  label->SetExtraParam(LabelProperty(), Variant(name));
  labelGroup_->GetChildren()->Add(label);
  return label;
}

bool TTv2LabelPickerScreen::IsOpen(const std::string& name) {
  // An empty name or missing progress is never open; FindRecord is reached only with progress_
  // set.
  Ref<IAbstractUGDObject> record = progress_ && !name.empty() ? FindRecord(name) : nullptr;
  return record && !record->IsCompleted();
}

bool TTv2LabelPickerScreen::SelectionOffered() {
  // Both the last offer and the record's present state must agree, so a case completed since the
  // showing is refused.
  return std::find(offered_.begin(), offered_.end(), selected_) != offered_.end() &&
         IsOpen(selected_);
}

Ref<IWidget> LabelUnder(const Ref<IWidget>& group, const TPoint& point) {
  if (!group) return nullptr;
  // The point is turned into the group's local coordinates before the hit test.
  Ref<IWidget> hit = group->WidgetAtPos(group->ScreenToLocalPoint(point));
  // The deepest widget under the point may be a part of a label: its label is the group's
  // child it lies in.
  IWidgetOwner* groupAsOwner = InterfaceCast<IWidgetOwner>(group.get());
  // For a text inside a label inside the group, the loop steps from the text to the label, whose
  // owner is the group, and returns the label.
  while (hit && hit != group) {
    IWidgetOwner* owner = hit->GetOwner();
    if (owner && owner == groupAsOwner) return hit;
    // An owner that is not a widget casts to null and ends the walk with nothing.
    hit = Ref<IWidget>(InterfaceCast<IWidget>(owner));
  }
  return nullptr;
}

bool TTv2LabelPickerScreen::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool handled = TGameScreen::HandleMouse(message, point, keys);
  // Only a left button-down that the base left alone, with progress loaded, picks a label.
  if (handled || message != input::kLeftButtonDown || !progress_) return handled;
  Ref<IWidget> label = LabelUnder(labelGroup_, point);
  if (!label) return handled;
  std::string picked = label->GetProperty(LabelProperty()).ToString();
  // Picking only changes selected_; the second click on the same label confirms it.
  if (picked != selected_)
    selected_ = picked;
  else
    Confirm(true);
  return true;
}

void TTv2LabelPickerScreen::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TGameScreen::OnWidgetEvent(sender, code, param);
  // The code and sender are not checked: every event the base passes on ends in Confirm(false).
  Confirm(false);
}

// ---------------------------------------------------------------------------------------
// Cases

Ref<IAbstractUGDObject> TTavelor2GameScreenSelectCase::FindRecord(const std::string& name) {
  Ref<IUGDCaseCollection> cases = progress_->GetCases();
  // A missing case collection, or a name it lacks, gives no record.
  return cases ? Ref<IAbstractUGDObject>(cases->GetItem(Variant(name)).get()) : nullptr;
}

void TTavelor2GameScreenSelectCase::Show(const Ref<IParamCollection>& params) {
  TTv2LabelPickerScreen::Show(params);
  // The progress is read again on each showing, and offered_ is emptied so only this showing's
  // names can be confirmed.
  progress_ = PublishedProgress(owner_);
  offered_.clear();
  // With no progress or no group the offer is left as it was and nothing is shown.
  if (!progress_ || !ClearLabels()) return;
  std::string accepted;
  TOneArrayOfString names =
      SplitString(progress_->GetParamValueDef(kSelectCaseNames, Variant("")).ToString(), ';');
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (!IsOpen(name)) continue;
    MakeLabel("case_label", name, 0, int64_t(i) * kCaseLabelStep, false);
    // The first qualifying name is preselected, so a bare confirmation still picks a case.
    if (offered_.empty()) selected_ = name;
    offered_.push_back(name);
    if (!accepted.empty()) accepted += ';';
    accepted += name;
  }
  // Completed cases leave the offer.
  progress_->SetParamValue(kSelectCaseNames, Variant(accepted));
}

void TTavelor2GameScreenSelectCase::Confirm(bool /*byClick*/) {
  if (SelectionOffered()) {
    // Writing "currentcase" moves the progress to the picked case.
    progress_->SetParamValue(kCurrentCase, Variant(selected_));
    // The offer is used up however the case was chosen: a kept offer would open this
    // picker again at once, and its OK would seem to do nothing.
    if (Ref<IUGDCase> stylist = progress_->GetCases()->GetItem(Variant(kStylistCase)))
      stylist->SetParamValue(kSelectCaseNames, Variant(""));
  }
  // The picker closes whether or not anything was written.
  Close(nullptr);
}
