#pragma once
// A game screen type that game files may declare for mini-game screens: a plain game
// screen on which Escape presses the "button_back" on view, the innermost one (an open
// game's own back button before the screen's), as a click on it would.

#include <cstdint>

#include "shell/GameScreen.h"

class TButtonControl;

class TMiniGameMagnifyingGlass : public TGameScreen {
 public:
  bool HandleKey(uint32_t message, uintptr_t keyCode, intptr_t keyData) override;

 private:
  // The deepest enabled "button_back" whose widget and owners are all visible, under
  // Widget (Depth deep); nothing when there is none.
  static TButtonControl* BackOnView(IWidget* widget, int depth, int& bestDepth);
};
