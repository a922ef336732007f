#pragma once
// The play screen as its feature units make it (TPlayFeatures): the managers' operations
// that one feature answers alone are handed to it here, and the scene widgets the managers
// switch and enable are shown here. What takes the whole screen (the level's life cycle,
// its timer and end, input blocking) is the play screen's own, above this.

#include <cstdint>
#include <string>

#include "gameplay/Tv2GameplayScreen.h"
#include "screens/Tv2PlayFeatures.h"

class TPlayFeatureScreen : public TTv2GameplayScreen {
 public:
  // IGameManagersOwner: the amulet
  void EnableAmulet(const Ref<IWidget>& target) override;
  bool IsAmuletActive() override { return f_.amulet.IsActive(); }
  void StartAmulet() override;
  void StopAmulet() override { f_.amulet.Stop(); }
  void DisableAmulet() override { f_.amulet.Disable(); }
  // IGameManagersOwner: the carried item, the scores, the approaches, the switches
  bool TakeSceneObject(const Ref<IWidget>& objectWidget, const Ref<IWidget>& source, bool force,
                       const TPoint& clickPoint, const TPoint& centre) override;
  void UpdateObjectsLeftCount() override;
  void AddScores(int32_t points) override { f_.scores.Add(points); }
  int32_t GetTimeSinceLastFind() override;
  void QueueDelayedAction(const Ref<IWidget>& widget, bool on, bool approach,
                          int32_t delay) override {
    f_.delayed.Queue(widget, on, approach, delay);
  }
  void OpenApproach(const std::string& name, int32_t delay) override {
    f_.approaches.Open(name, delay);
  }
  void SetBlackScreen(bool value) override;
  // IGameManagersOwner: scene widgets
  void ShowSceneWidget(const Ref<IWidget>& widget, bool on) override;
  void EnableSceneObject(const Ref<ISceneObjectDef>& object, bool force) override;

  // The hint button pressed: an unsolved mini-game takes the hint first.
  void UseHint();

  // The feature units, for tests and the harness.
  TPlayFeatures& Features() { return f_; }

 protected:
  TPlayFeatures f_{*this, openApproach_, carriedItem_, carriedObject_};
};
