/*
 * Measures the play screen's scene end, panel top and hint-button centre from the widgets of
 * "ui_group". Any widget that is missing leaves its field at the default.
 */
#include "gameplay/Tv2PlayLayout.h"

#include "foundation/CheckedMath.h"

TPlayLayout TPlayLayout::Read(const Ref<IWidget>& ui) {
  TPlayLayout layout;
  if (!ui) return layout;
  const double uiLeft = ui->GetAnchorLeft(), uiTop = ui->GetAnchorTop();
  if (Ref<IWidget> panelBack = ui->FindWidget("panel_back"))
    layout.sceneEndBelowUi = RoundHalfEven(panelBack->GetAnchorTop());
  // Recomputed even when "panel_back" is missing: a ui top of 619 plus the default 56 gives 675.
  layout.panelTop = RoundHalfEven(uiTop) + layout.sceneEndBelowUi;
  Ref<IWidget> group = ui->FindWidget("hint_group");
  Ref<IWidget> button = group ? group->FindWidget("button_hint") : nullptr;
  if (button) {
    // Sums the three anchors plus half the button and rounds once: 0 + 20 + 0 + 35 = 55.
    layout.hintButton.X = RoundHalfEven(uiLeft + group->GetAnchorLeft() + button->GetAnchorLeft() +
                                        button->GetWidth() / 2.0);
    layout.hintButton.Y = RoundHalfEven(uiTop + group->GetAnchorTop() + button->GetAnchorTop() +
                                        button->GetHeight() / 2.0);
  }
  return layout;
}
