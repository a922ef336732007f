/*
 * Keeps one close-up of the approaches group open over the scene's objects group, pausing that
 * group and showing the obscuring layer while any close-up is visible. Open either queues an
 * approach as a delayed action on the screen or shows it at once and resumes its "show_effect"
 * child; opening one that is already visible closes it instead. Close hides and pauses the open
 * close-up, then takes the first child still visible as the new open one. Only when none is left
 * visible are the group and the obscuring layer hidden and the scene resumed. open_ is a reference
 * to the screen's own field, so every change here is seen there.
 */
#include "screens/Tv2PlayApproaches.h"

#include <vector>

#include "shell/WidgetClasses.h"

// Only the group is hidden and open_ forgotten; each close-up keeps its own visibility flag.
void TPlayApproaches::Leave() {
  if (widgets_.approaches) widgets_.approaches->SetVisible(false);
  if (widgets_.objects) widgets_.objects->SetPaused(false);
  open_ = nullptr;
  if (widgets_.approachObscuring) widgets_.approachObscuring->SetVisible(false);
}

void TPlayApproaches::Reset() {
  // Left first, so that open_ no longer refers to a child that is about to be removed.
  Leave();
  RemoveAllChildren(widgets_.approaches.get());
}

void TPlayApproaches::Open(const std::string& name, int32_t delay) {
  const Ref<IWidget>& group = widgets_.approaches;
  if (!group) return;
  // Any delay of 1 ms or more is queued as an approach switched on, and open_ is left as it is; a
  // delay of zero or below opens now.
  if (delay >= 1) {
    if (Ref<IWidget> approach = ChildNamed(group, name))
      screen_.QueueDelayedAction(approach, true, true, delay);
    return;
  }
  // open_ is overwritten before the check, so a name that matches no child leaves nothing open
  // even if a close-up was open before.
  open_ = ChildNamed(group, name);
  if (!open_) return;
  // open_ now points at this close-up, so Close hides this one.
  if (open_->IsVisible()) {
    Close();
    return;
  }
  if (widgets_.objects) widgets_.objects->SetPaused(true);
  // Unpaused because Close pauses a close-up when it hides it.
  open_->SetPaused(false);
  open_->SetVisible(true);
  group->SetVisible(true);
  if (widgets_.approachObscuring) widgets_.approachObscuring->SetVisible(true);
  ShowNamedChildEffect(open_, "show_effect");
  miniGames_.UpdateSkipButtons();
  miniGames_.ShowQuests();
}

bool TPlayApproaches::ShowNamedChildEffect(const Ref<IWidget>& widget,
                                           const std::string& property) {
  if (!widget) return false;
  // The property's value is read as the name of a child of the widget.
  Ref<IWidget> child = ChildNamed(widget, widget->GetPropertyDef(property, Variant("")).ToString());
  if (child) child->Resume();
  return bool(child);
}

namespace {

// A won game's message still showing when its close-up is closed ends with it: its door is
// done already, and what is left of it, paused with the close-up, would run on when the
// player opens the close-up again (to take what waits in it) and close it under the hand.
void EndRunningWins(const Ref<IWidget>& approach) {
  Ref<IWidgetCollection> parts = approach->GetChildren();
  for (int i = 0; parts && i < parts->Count(); ++i)
    if (Ref<IWidget> win = ChildNamed(parts->GetByIndex(i), "win"); win && !win->IsPaused())
      win->SetDead(true);
}

}  // namespace

void TPlayApproaches::Close() {
  std::vector<Ref<IWidget>> approaches;
  if (Ref<IWidgetCollection> children =
          widgets_.approaches ? widgets_.approaches->GetChildren() : nullptr)
    for (int i = 0; i < children->Count(); ++i)
      if (Ref<IWidget> child = children->GetByIndex(i)) approaches.push_back(child);
  // With no close-ups at all, only the skip buttons are hidden below.
  if (!approaches.empty()) {
    if (open_) {
      // Wins are ended before the close-up is hidden and paused, and before its "hide_effect"
      // child is resumed.
      EndRunningWins(open_);
      open_->SetVisible(false);
      open_->SetPaused(true);
      ShowNamedChildEffect(open_, "hide_effect");
    }
    open_ = nullptr;
    // The next open one is the first visible child in group order: with A and then B opened over
    // it, closing B makes A the open one again.
    for (const Ref<IWidget>& approach : approaches)
      if (approach->IsVisible()) {
        open_ = approach;
        break;
      }
    if (!open_) {
      widgets_.approaches->SetVisible(false);
      if (widgets_.objects) widgets_.objects->SetPaused(false);
      if (widgets_.approachObscuring) widgets_.approachObscuring->SetVisible(false);
    }
  }
  // Hidden on every close, even when nothing was open.
  miniGames_.HideSkipButtons();
}

void TPlayApproaches::CloseAll() {
  Ref<IWidgetCollection> children =
      widgets_.approaches ? widgets_.approaches->GetChildren() : nullptr;
  const int count = children ? children->Count() : 0;
  // The loop stops as soon as nothing is open; with three close-ups, Close runs at most three
  // times.
  for (int i = 0; open_ && i < count; ++i) Close();
}
