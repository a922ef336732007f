#pragma once
// The places on the play screen that its rules measure from, in the screen's 1024 by 768
// coordinates. The screen reads them from its own widgets when the game attaches it, so
// that the panel or the hint button moved in the data moves the rules with it; a screen
// without those widgets keeps the game's layout.

#include <cstdint>

#include "foundation/EngineInterfaces.h"
#include "shell/WidgetInterfaces.h"

struct TPlayLayout {
  // How far below the top of "ui_group" the scene ends: where its "panel_back" begins.
  int32_t sceneEndBelowUi = 56;
  // The scene ends here and presses at this y or more belong to the item panel:
  // "ui_group"'s top (619) plus sceneEndBelowUi.
  int32_t panelTop = 675;
  // The centre of the hint button: "ui_group" (0, 619), its "hint_group" (20, 74) and half
  // the button's 70 by 70.
  TPoint hintButton{55, 728};

  // Read from the screen's "ui_group"; a widget missing leaves its values as they are.
  static TPlayLayout Read(const Ref<IWidget>& ui);
};

// Where the score of a find flies from when no press made it (an object found by a rule of
// the level, not by a click). No widget stands there: it is the game's own choice.
constexpr TPoint kUnpressedFindPoint{683, 384};
