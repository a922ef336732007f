#pragma once
// What the play screen's feature units share: the screen's named widgets, found once when
// the game attaches the screen, and the cursor the screen keeps as its own.

#include <string>
#include <string_view>

#include "gameplay/Tv2Interfaces.h"
#include "shell/GameScreen.h"

struct TPlayWidgets {
  Ref<IItemListPanelWidget> panel;
  Ref<IWidget> background, objects, approaches, leftObjects, rightObjects;
  Ref<IWidget> leftPart, rightPart, ui, animations;
  Ref<IWidget> hintGroup, hintButton, hintFront, hintBack, hintAfter;
  Ref<IWidget> approachObscuring, obscuring, blackScreen, loadingScreen;
  Ref<IWidget> minuteHand, secondHand, timerText, objectsCountText, scoresText;
  Ref<IWidget> menuButton;

  // Looks every widget up in the screen's tree; a missing one stays empty.
  void Find(TGameScreen& screen);
  void Release() { *this = TPlayWidgets{}; }

  Ref<IWidget> Ui(std::string_view path) const { return ui ? ui->FindWidget(path) : nullptr; }
  Ref<IPanelManager> PanelManager() const { return panel ? panel->GetPanelManager() : nullptr; }
  void AddToAnimations(const Ref<IWidget>& widget) const;
  // The animation group's child of that name killed and gone at once.
  void KillAnimation(const std::string& name) const;
};

// The game's cursor as the play screen selects it; the name of the one it last chose is
// kept, so that hovering selects only on a change.
class TPlayCursor {
 public:
  explicit TPlayCursor(TGameScreen& screen) : screen_(screen) {}

  Ref<ICursor> Current();
  void Select(const std::string& name);
  // The game's current cursor selected again and kept as the screen's.
  void Reselect();
  // The cursor named by the hovered widget's "cursor", else the current one.
  void Hover(const Ref<IWidget>& widget);
  // Shows the cursor's "pressed" image, or its "unpressed" one, restarting it.
  void ShowPressed(bool pressed);

 private:
  TGameScreen& screen_;
  std::string name_;
};

// A widget of the screen's factory; nothing for an empty name.
Ref<IWidget> MakePlayWidget(TGameScreen& screen, const std::string& factory,
                            const Ref<IParamCollection>& params);
