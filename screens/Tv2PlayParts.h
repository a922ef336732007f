#pragma once
// What the play screen's feature units share: the screen's named widgets and the layout
// they make, found once when the game attaches the screen, the cursor the screen keeps as
// its own, where the level stands, and the task's parameters.

#include <string>
#include <string_view>
#include <vector>

#include "gameplay/Tv2Interfaces.h"
#include "gameplay/Tv2PlayLayout.h"
#include "shell/GameScreen.h"

struct TPlayWidgets {
  Ref<IItemListPanelWidget> panel;
  Ref<IWidget> background, objects, approaches, leftObjects, rightObjects;
  Ref<IWidget> leftPart, rightPart, ui, animations;
  Ref<IWidget> hintGroup, hintButton, hintFront, hintBack, hintAfter;
  Ref<IWidget> approachObscuring, obscuring, blackScreen, loadingScreen;
  Ref<IWidget> minuteHand, secondHand, timerText, objectsCountText, scoresText;
  Ref<IWidget> menuButton;
  TPlayLayout layout;

  // Looks every widget up in the screen's tree; a missing one stays empty.
  void Find(TGameScreen& screen);
  void Release() { *this = TPlayWidgets{}; }

  Ref<IWidget> Ui(std::string_view path) const { return ui ? ui->FindWidget(path) : nullptr; }
  Ref<IPanelManager> PanelManager() const { return panel ? panel->GetPanelManager() : nullptr; }
  void AddToAnimations(const Ref<IWidget>& widget) const;
  // The scene covered as before a level: obscured, the loading picture opaque, no black.
  void CoverScene() const;
  // The animation group's child of that name killed and gone at once.
  void KillAnimation(const std::string& name) const;
};

// The children of a group as they are now: handlers may change the group while they run.
std::vector<Ref<IWidget>> ChildrenOf(const Ref<IWidget>& group);

// Where the level stands, as the screen's life cycle sets it.
struct TPlayLevelState {
  // The screen has closed itself: what remains of a handler would act on the next one.
  bool closed = false;
  bool started = false;
  bool noLevelRunning = true;
  // The obscuring widget shows while input is blocked only while this is on.
  bool obscuringSwitch = false;
  // The first close plays the closing animation, which closes the screen again.
  bool firstClose = false;
  // Cleared when the level is lost.
  bool completion = true;
  bool completionPending = false;
  bool over = false;
  Ref<IWidget> completionScenario;

  bool IsRunning() const { return !noLevelRunning; }
  // A cleared scene runs no level and has not been lost; the first close stays pending.
  void Clear() {
    noLevelRunning = true;
    completion = true;
    completionPending = false;
    over = false;
    completionScenario = nullptr;
  }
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

// The task being played, read and written through its parameters; nothing without one.
class TPlayTask {
 public:
  static constexpr int32_t kDefaultGivenTime = 600000;
  // The clock shows minutes in two digits: 99:59 is the most it can show.
  static constexpr int32_t kMaxGivenTime = 99 * 60000 + 59999;

  explicit TPlayTask(const Ref<IUGDTask>& task) : task_(task) {}

  Variant Param(const std::string& name, const Variant& def) const;
  int32_t Int(const std::string& name, int32_t def) const;
  std::string Text(const std::string& name, const std::string& def = {}) const;
  void Set(const std::string& name, const Variant& value) const;
  // The task's "given_time", held to what the clock shows.
  int32_t GivenTime() const;
  // Tells the author about a task the level cannot play as it is written.
  void Warn(const std::string& what) const;

 private:
  const Ref<IUGDTask>& task_;
};

// A widget of the screen's factory; nothing for an empty name.
Ref<IWidget> MakePlayWidget(TGameScreen& screen, const std::string& factory,
                            const Ref<IParamCollection>& params);
