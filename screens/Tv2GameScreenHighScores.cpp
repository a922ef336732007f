/*
 * Shows one record table at a time in a grid, chosen by play mode 0 or 1 and starting with mode 1
 * at each showing. Only the button for the other mode is visible, so pressing it swaps the table.
 * When the child dialog "GS_ClearHighScores" closes with its yes button, all tables are cleared,
 * reloaded, saved and the grid is redrawn. The grid is looked up when the owner is set and dropped
 * before the owner is released, so every method checks it first.
 */
#include "screens/Tv2GameScreenHighScores.h"

#include "foundation/Routines.h"
#include "shell/PlayerDataInterfaces.h"
#include "shell/PlayerProgress.h"

namespace {

const char* const kGrid = "high_scores_grid";
const char* const kButtonClassic = "button_classic";
const char* const kButtonRelax = "button_relax";

void ShowModeLabel(TGameScreen& screen, int mode) {
  // The label gets a language key built from the mode, e.g. mode 1 gives "%play_mode1%".
  if (Ref<IWidget> label = screen.FindWidget("label_playmode"))
    label->SetProperty("text_utf8", Variant("%play_mode" + std::to_string(mode) + "%"));
}

}  // namespace

void TTavelor2GameScreenHighScores::SetOwner(IGameScreenOwner* owner) {
  TGameScreen::SetOwner(owner);
  // Null when the window has no grid; OnShow then shows no table at all.
  grid_ = FindWidget(kGrid);
}

void TTavelor2GameScreenHighScores::ReleaseOwner() {
  grid_ = nullptr;
  TGameScreen::ReleaseOwner();
}

void TTavelor2GameScreenHighScores::OnShow(const Ref<IParamCollection>& params) {
  TGameScreen::OnShow(params);
  if (grid_) ShowTable(1);
}

void TTavelor2GameScreenHighScores::ShowTable(uint8_t mode) {
  Ref<IHighScores> scores = owner_ ? owner_->GetHighScores() : nullptr;
  if (!scores) return;
  Ref<IRecordTableCollection> tables = scores->GetTables();
  // The mode number is the table's key; a missing table or collection still reaches the grid, as a
  // null record table.
  Ref<IRecordTable> table = tables ? tables->GetItem(Variant(int(mode))) : nullptr;
  if (Ref<IWidget> grid = grid_)
    grid->SetProperty("recordtable", Variant(Ref<IInterface>(table.get())));
  ShowModeLabel(*this, mode);
  ShowWidget(kButtonClassic, mode == 1);
  ShowWidget(kButtonRelax, mode == 0);
}

void TTavelor2GameScreenHighScores::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TGameScreen::OnWidgetEvent(sender, code, param);
  if (!sender || code != control_event::kButtonClick) return;
  std::string name = sender->GetName();
  if (name == kButtonClassic)
    ShowTable(0);
  else if (name == kButtonRelax)
    ShowTable(1);
}

void TTavelor2GameScreenHighScores::OnChildClosed(const std::string& name,
                                                  const Ref<IParamCollection>& result) {
  TGameScreen::OnChildClosed(name, result);
  if (!SameText(name, "GS_ClearHighScores") || !result ||
      result->GetValue("Button").ToString() != "button_yes")
    return;
  Ref<IHighScores> scores = owner_ ? owner_->GetHighScores() : nullptr;
  if (!scores) return;
  scores->ClearAll();
  // The tables start again from the defaults the game ships with.
  scores->LoadFromFile(GetEngine(), true);
  // Only the high-score part of the player's data is saved here.
  SavePlayerProgress(owner_, pdHighScores);
  if (Ref<IWidget> grid = grid_) grid->Invalidate();
}
