#pragma once
// "MiniGameGalleryScreen": the gallery of mini-games, a mini-game screen (Escape presses the
// "Back" on view) whose "entries" group holds one entry per game: its "open" button, its
// "tick", and its "stage" with the game and its "button_skip".
//
// - A game is new each time it is opened: an entry whose stage was open once and has
//   closed since (won, skipped or left with "Back") is loaded again from its data when its
//   stage opens, and its "open" button's changes are made again on the fresh entry.
// - The ticks are the player's own: a game won (its tick shown by its win) is written to the
//   current player's profile ("gallery_won", entry names each followed by ";"), and every
//   showing of the screen shows that player's ticks. A game skipped earns no tick.

#include <cstdint>
#include <string>
#include <vector>

#include "minigames/MiniGameMagnifyingGlass.h"

class TMiniGameGalleryScreen : public TMiniGameMagnifyingGlass {
 public:
  static constexpr const char* kWonParam = "gallery_won";

  void LoadWindow() override;
  void Update(int32_t dt) override;
  bool HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) override;

 protected:
  void OnShow(const Ref<IParamCollection>& params) override;

 private:
  struct TEntry {
    std::string name;
    Ref<IHierStorage> node;  // the entry's data, to load it again
    Ref<IWidget> widget;
    Ref<IWidget> stage;
    Ref<IWidget> tick;
    Ref<IWidget> skip;
    bool wasOpen = false;
    bool played = false;   // opened and closed since it was loaded
    bool skipped = false;  // its skip button was clicked since it was loaded
    bool won = false;      // by the current player
  };

  // The widgets of Entry, looked up once for every frame's checks.
  static void FindParts(TEntry& entry);
  // The entry loaded again from its data in place of the played one, opened as its
  // "open" button opens it; false (the old one kept) when the data gives no widget.
  bool Reload(TEntry& entry);
  bool IsWon(const std::string& list, const TEntry& entry) const;
  // The entry's game shows its win.
  static bool IsBeingWon(const TEntry& entry);
  // Adds the entry to the current player's won list and stores the profiles.
  void RecordWin(TEntry& entry);
  void ShowTicks();

  Ref<IWidget> entriesGroup_;
  std::vector<TEntry> entries_;
  std::string wonList_;  // the current player's, as read when the screen was shown
};
