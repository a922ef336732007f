/*
 * Lays the player's notes out two to a spread on the journal's left and right pages and turns the
 * spreads. SetNotes splits the list, counts the spreads and shows the last one. ShowSpread empties
 * both pages, builds each note's widget from the journal's own factories and sets the turn
 * buttons. NextPage and PrevPage move the shared currentPage_ and adjust the buttons after
 * ShowSpread. The pages are found in SetOwner, so a call to SetNotes before it puts no notes on
 * the pages.
 */
#include "screens/Tv2Journal.h"

#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "screens/Tv2DiaryPages.h"

namespace {

const char* const kButtonNext = "button_next";
const char* const kButtonPrev = "button_prev";
const char* const kPageToCome = "page_to_come";

}  // namespace

void TDiaryJournal::LoadFromXml(const Ref<IHierStorage>& node) {
  TVisualGroupWidget::LoadFromXml(node);
  dataFile_ = StorageDataFile(node);
}

void TDiaryJournal::SetOwner(IWidgetOwner* owner) {
  TVisualGroupWidget::SetOwner(owner);
  leftPage_ = FindWidget("left_page");
  rightPage_ = FindWidget("right_page");
}

void TDiaryJournal::ReleaseOwner() {
  ClearPage();
  TVisualGroupWidget::ReleaseOwner();
}

void TDiaryJournal::SetNotes(const std::string& notes) {
  notes_ = SplitListNames(notes);
  // This rounds up: 5 notes give 3 spreads, with note 4 alone on the last one. No notes give 0
  // spreads, and currentPage_ becomes -1.
  pageCount_ = int32_t((notes_.size() + 1) / 2);
  currentPage_ = pageCount_ - 1;
  ShowSpread(currentPage_);
}

void TDiaryJournal::ClearPage() {
  RemoveAllChildren(leftPage_.get());
  RemoveAllChildren(rightPage_.get());
}

void TDiaryJournal::ShowSpread(int32_t page) {
  ClearPage();
  // Both notes share one parameter collection, and each widget made overwrites "name" before it is
  // created.
  Ref<IParamCollection> params = NewParamCollection();
  // Page -1 (no notes) shows nothing, but it still hides both buttons, because pageCount_ is then
  // 0.
  if (page >= 0) {
    ShowNote(leftPage_.get(), size_t(page) * 2, params);
    ShowNote(rightPage_.get(), size_t(page) * 2 + 1, params);
    // A lone last note faces a page the story has still to write: the journal's own
    // "page_to_come", when it has one, says so rather than leaving the paper bare.
    if (size_t(page) * 2 + 1 >= notes_.size()) ShowPageToCome(params);
  }
  // A middle spread leaves the buttons as they were. NextPage and PrevPage set them after calling
  // this.
  if (pageCount_ <= 1) {
    SetButtonVisible(kButtonNext, false);
    SetButtonVisible(kButtonPrev, false);
  } else if (page == 0) {
    SetButtonVisible(kButtonNext, true);
    SetButtonVisible(kButtonPrev, false);
  } else if (page == pageCount_ - 1) {
    SetButtonVisible(kButtonNext, false);
    SetButtonVisible(kButtonPrev, true);
  }
}

void TDiaryJournal::ShowNote(IWidget* page, size_t index, const Ref<IParamCollection>& params) {
  // The right page of a lone last note has an index past the end, so nothing is added.
  if (!page || index >= notes_.size()) return;
  const std::string& note = notes_[index];
  params->SetValue("name", Variant(note));
  // Only the journal's own factories: a note names a page of the journal, never another
  // widget of the diary.
  Ref<IWidgetFactory> factory = factories_ ? factories_->GetItem(Variant(note)) : nullptr;
  Ref<IWidget> widget = factory ? factory->CreateWidget(params) : nullptr;
  if (!widget) {
    Warn(dataFile_,
         "journal \"" + GetName() + "\": note \"" + note + "\": no widget factory of that name");
    return;
  }
  if (Ref<IWidgetCollection> children = page->GetChildren()) children->Add(widget);
}

void TDiaryJournal::ShowPageToCome(const Ref<IParamCollection>& params) {
  Ref<IWidgetFactory> factory = factories_ ? factories_->GetItem(Variant(kPageToCome)) : nullptr;
  if (!factory || !rightPage_) return;
  params->SetValue("name", Variant(kPageToCome));
  if (Ref<IWidget> widget = factory->CreateWidget(params))
    if (Ref<IWidgetCollection> children = rightPage_->GetChildren()) children->Add(widget);
}

void TDiaryJournal::SetButtonVisible(const char* name, bool visible) {
  if (Ref<IWidget> button = FindWidget(name)) button->SetVisible(visible);
}

void TDiaryJournal::NextPage() {
  // This stops at the last spread. With no notes, currentPage_ is -1 and pageCount_ - 1 is -1, so
  // it also returns here.
  if (currentPage_ >= pageCount_ - 1) return;
  ++currentPage_;
  ShowSpread(currentPage_);
  PlaySound("sound_history_page_next", true, 100);
  if (currentPage_ == pageCount_ - 1) SetButtonVisible(kButtonNext, false);
  if (currentPage_ != 0) SetButtonVisible(kButtonPrev, true);
}

void TDiaryJournal::PrevPage() {
  if (currentPage_ <= 0) return;
  --currentPage_;
  ShowSpread(currentPage_);
  PlaySound("sound_history_page_prev", true, 100);
  if (currentPage_ == 0) SetButtonVisible(kButtonPrev, false);
  // After any step back a later spread remains, so Next shows whenever there is more than one
  // spread.
  if (pageCount_ > 1) SetButtonVisible(kButtonNext, true);
}
