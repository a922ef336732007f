/*
 * Implements the voodoo diary page. The property table exposes the two values the diary reads and
 * sets. SetOwner looks up the "minigame" group, which ReleaseOwner kills. UpdateCounter turns a
 * ";"-list of found dolls into shown dolls and two counters, and when exactly
 * kDollsToStartMiniGame are found it starts or replays the mini-game.
 */
#include "screens/Tv2DiaryPageVoodoo.h"

#include <algorithm>
#include <vector>

#include "screens/Tv2DiaryPages.h"

const TPropertyTable& TDiaryDiaryPageVoodoo::Properties() {
  using V = TDiaryDiaryPageVoodoo;
  // Built on the first call only; the page's own two properties follow the group widget's table.
  static const TPropertyTable table(
      TVisualGroupWidget::Properties(),
      {
          // Given as an attribute or as an extra parameter; the extra parameter answers first.
          Prop("voodoo_count_need", &V::countNeed_).Int(0).SkipDefault().AfterAliases(),
          Prop("minigame_result", &V::miniGameResult_).Str().SkipDefault(),
      });
  return table;
}

void TDiaryDiaryPageVoodoo::SetOwner(IWidgetOwner* owner) {
  TVisualGroupWidget::SetOwner(owner);
  miniGame_ = FindWidget("minigame");
}

void TDiaryDiaryPageVoodoo::ReleaseOwner() {
  TVisualGroupWidget::ReleaseOwner();
  // Moving the group out clears miniGame_ before it is killed, so an UpdateCounter after release
  // finds no group and changes nothing.
  if (Ref<IWidget> miniGame = std::move(miniGame_)) miniGame->SetDead(true);
}

void TDiaryDiaryPageVoodoo::UpdateCounter(const std::string& foundDolls) {
  Ref<IWidgetCollection> dolls = miniGame_ ? miniGame_->GetChildren() : nullptr;
  if (!dolls) return;
  std::vector<IWidget*> found;
  for (const std::string& name : SplitListNames(foundDolls)) {
    Ref<IWidget> doll = dolls->GetByName(name);
    // Dolls are told apart by widget, so "a;a;b" shows a and b and counts 2, and a name the group
    // lacks is skipped.
    if (!doll || std::find(found.begin(), found.end(), doll.get()) != found.end()) continue;
    doll->SetVisible(true);
    found.push_back(doll.get());
  }
  foundCount_ = int32_t(found.size());
  if (Ref<IWidget> counter = FindWidget("voodoo_counter1"))
    counter->SetProperty("text", Variant(std::to_string(foundCount_)));
  // The found count alone left the player guessing how many are still to find.
  if (Ref<IWidget> counter = FindWidget("voodoo_counter2"))
    counter->SetProperty(
        "text", Variant(std::to_string(std::max(0, kDollsToStartMiniGame - foundCount_))));
  // Only a count of exactly 13 goes on. With an empty result "start_minigame" is restarted; with
  // result "won" it is "show_won".
  if (foundCount_ != kDollsToStartMiniGame) return;
  const std::string shown = miniGameResult_.empty() ? "start_minigame" : "show_" + miniGameResult_;
  if (Ref<IWidget> start = FindWidget(shown)) start->Restart();
}
