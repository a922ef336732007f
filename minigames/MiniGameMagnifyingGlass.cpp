/*
 * Lets Escape act as a back button. When the screen's own key handling declines an Escape press,
 * the deepest visible, enabled "button_back" under the root is clicked, and the key counts as
 * handled.
 */
#include "minigames/MiniGameMagnifyingGlass.h"

#include "platform/InputConstants.h"
#include "widgets/ButtonControl.h"

bool TMiniGameMagnifyingGlass::HandleKey(uint32_t message, uintptr_t keyCode, intptr_t keyData) {
  if (TGameScreen::HandleKey(message, keyCode, keyData)) return true;
  if (message != input::kKeyDown || keyCode != input::kVkEscape || !root_) return false;
  int depth = -1;
  TButtonControl* back = BackOnView(root_.get(), 0, depth);
  if (!back) return false;
  back->Click();
  return true;
}

TButtonControl* TMiniGameMagnifyingGlass::BackOnView(IWidget* widget, int depth, int& bestDepth) {
  if (!widget || !widget->IsVisible()) return nullptr;
  TButtonControl* best = nullptr;
  // Only a strictly deeper button replaces the best, so among equally deep ones the first in child
  // order wins; an invisible widget hides its whole subtree.
  if (depth > bestDepth && widget->GetName() == "button_back") {
    if (auto* button = dynamic_cast<TButtonControl*>(widget); button && button->IsEnabled()) {
      best = button;
      bestDepth = depth;
    }
  }
  Ref<IWidgetCollection> children = widget->GetChildren();
  const int count = children ? children->Count() : 0;
  for (int i = 0; i < count; ++i)
    if (TButtonControl* found = BackOnView(children->GetByIndex(i).get(), depth + 1, bestDepth))
      best = found;
  return best;
}
