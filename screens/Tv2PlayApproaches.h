#pragma once
// The play screen's approaches: the close-ups of "approaches_group", one open at a time
// over the paused scene. Opening one that is open closes it; closing one opens the next
// still visible. The open one is kept where the managers read it.

#include <string>

#include "gameplay/Tv2GameplayScreen.h"
#include "screens/Tv2PlayMiniGames.h"
#include "screens/Tv2PlayParts.h"

class TPlayApproaches {
 public:
  TPlayApproaches(TTv2GameplayScreen& screen, const TPlayWidgets& widgets,
                  TPlayMiniGames& miniGames, Ref<IWidget>& open)
      : screen_(screen), widgets_(widgets), miniGames_(miniGames), open_(open) {}

  // None open and the group hidden over a scene that plays again.
  void Leave();
  // Left, and every approach gone (the scene is cleared).
  void Reset();
  // Opens Name now, or queues it for Delay ms.
  void Open(const std::string& name, int32_t delay);
  void Close();
  // Every close-up open, one over another, closed: never more closes than there are
  // close-ups, so a close-up that will not close cannot hold the frame.
  void CloseAll();
  // Resumes the child that the widget's Property names; false when there is none.
  static bool ShowNamedChildEffect(const Ref<IWidget>& widget, const std::string& property);

 private:
  TTv2GameplayScreen& screen_;
  const TPlayWidgets& widgets_;
  TPlayMiniGames& miniGames_;
  Ref<IWidget>& open_;
};
