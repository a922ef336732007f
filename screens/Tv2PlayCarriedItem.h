#pragma once
// The play screen's carried item: an object taken from the item panel or from the scene
// follows the mouse as a moving copy until it is placed, put back where it came from, or
// dropped. The copy and its object are kept where the managers read them.

#include "gameplay/Tv2GameplayScreen.h"
#include "screens/Tv2PlayParts.h"

class TPlayCarriedItem {
 public:
  TPlayCarriedItem(TTv2GameplayScreen& screen, const TPlayWidgets& widgets, TPlayCursor& cursor,
                   Ref<IWidget>& copy, Ref<ISceneObjectDef>& object)
      : screen_(screen), widgets_(widgets), cursor_(cursor), copy_(copy), object_(object) {}

  // A moving copy of Object at Point (its centre there, or Offset from it).
  bool Create(const Ref<ISceneObjectDef>& object, const TPoint& point, bool centred,
              const TPoint& offset);
  // The copy goes, and nothing is carried.
  void Drop();
  // The scene is cleared: whatever was carried is dropped where it is.
  void Reset() { Drop(); }
  // The item back where it came from (shown again, or into the panel), then dropped.
  void PutBack();
  // The item given back to the panel, laid out anew.
  void ReturnToPanel();
  // The copy shows it found no place where it was let go ("inner/refused"), until the
  // mouse carries it on or it is taken anew.
  void MarkRefused();
  // Just put in one of its places with another still waiting, the thing stays in hand right
  // over the one put down: the copy keeps out of sight until the mouse carries it on, so
  // that the placed one shows as placed, without the copy's count over it.
  void HideUntilCarriedOn();
  // The copy follows the mouse; false when nothing is carried.
  bool Follow(const TPoint& mouse);
  // The scene object of ObjectWidget carried, taken from Source: the item carried so far
  // goes back unless Source is a disposable one.
  bool Take(const Ref<IWidget>& objectWidget, const Ref<IWidget>& source, const TPoint& centre);

  bool IsCarrying() const { return carrying_; }
  // The scene widget the item was taken from; none for one from the panel.
  const Ref<IWidget>& Source() const { return source_; }

 private:
  TTv2GameplayScreen& screen_;
  const TPlayWidgets& widgets_;
  TPlayCursor& cursor_;
  Ref<IWidget>& copy_;
  Ref<ISceneObjectDef>& object_;
  bool carrying_ = false;
  Ref<IWidget> source_;
  TPoint lastPoint_{};
  bool refused_ = false;
  bool hidden_ = false;
  TPoint stillAt_{};  // where the mark or the hiding began
  void ShowRefused(bool on);
  bool CarriedOn(const TPoint& mouse) const;
};
