#pragma once
// The play screen's mini-games, the child widgets of the scene shown whose names hold
// "minigame": the skip button (or skip-level button) one offers, the hint an unsolved one
// takes, and its quest text shown once per play of a task. Also the quest text itself: while
// one shows, the scene is paused and takes no presses.

#include <string>
#include <vector>

#include "gameplay/Tv2GameplayScreen.h"
#include "screens/Tv2PlayParts.h"

class TPlayMiniGames {
 public:
  TPlayMiniGames(TTv2GameplayScreen& screen, const TPlayWidgets& widgets)
      : screen_(screen), widgets_(widgets) {}

  // No quest text showing.
  void Reset();
  // Every mini-game that wants a skip gets its hidden button shown and laid out.
  void UpdateSkipButtons();
  void HideSkipButtons();
  // Whether the pressed Sender is the control of a skip button; Group is then its name,
  // and the control's list of property changes is applied.
  bool SkipPress(IWidget* sender, std::string& group);
  // The unsolved mini-games' hint texts; false when none has one.
  bool Hint();
  // The quest text of each unsolved mini-game not met yet in this play.
  void ShowQuests();
  // Every scene object handed to the level manager as activated (the level is skipped).
  void ActivateAll();

  void ShowQuest(const Ref<IWidget>& quest);
  // The scene plays again once the quest text is gone.
  void WatchQuest();
  bool IsQuestShowing() const { return questShowing_; }

 private:
  template <class Visit>
  void ForEach(Visit&& visit);
  void SetupSkipButton(const Ref<IWidget>& skip, const Ref<IWidget>& game);
  void MarkSkipped(const std::vector<Ref<IWidget>>& unsolved);
  void PauseScene(bool pause);

  TTv2GameplayScreen& screen_;
  const TPlayWidgets& widgets_;
  bool questShowing_ = false;
  std::string questName_ = "none";
};
