// The play screen's approaches: one close-up open at a time, the next visible one taking
// over when it closes, and their show and hide effects.

#include <gtest/gtest.h>

#include "tests/support/PlayScreenFixture.h"

namespace {

class PlayApproaches : public PlayScreenFixture {
 protected:
  void StartTimed() {
    Progress(0, Param("given_time", "300000"));
    ASSERT_TRUE(StartLevel());
  }
  TPlayApproaches& Approaches() { return screen->Features().approaches; }
  Ref<IWidget> Open() { return screen->GetOpenApproach(); }
};

// Two close-ups open in turn, the drawer over the cupboard. Closing hides and pauses only the top
// one, and the cupboard, never hidden, becomes the open one again.
TEST_F(PlayApproaches, ClosingFallsBackToTheNextVisibleOne) {
  StartTimed();
  Ref<IWidget> cupboard = AddApproach("cupboard");
  Ref<IWidget> drawer = AddApproach("drawer");
  Approaches().Open("cupboard", 0);
  EXPECT_EQ(Open(), cupboard);
  // While a close-up is open, the scene's objects are paused and the obscuring widget covers what
  // lies behind.
  EXPECT_TRUE(W("objects_group")->IsPaused());
  EXPECT_TRUE(W("approach_obscuring_widget")->IsVisible());
  Approaches().Open("drawer", 0);
  EXPECT_EQ(Open(), drawer);
  Approaches().Close();
  EXPECT_FALSE(drawer->IsVisible());
  EXPECT_TRUE(drawer->IsPaused());
  EXPECT_EQ(Open(), cupboard) << "still visible beneath";
  EXPECT_TRUE(W("approaches_group")->IsVisible());
  // With no visible close-up left, this close hides the whole group and unpauses the scene.
  Approaches().Close();
  EXPECT_FALSE(Open());
  EXPECT_FALSE(W("approaches_group")->IsVisible());
  EXPECT_FALSE(W("objects_group")->IsPaused());
  EXPECT_FALSE(W("approach_obscuring_widget")->IsVisible());
}

// The effects are children of the close-up, named by its show_effect and hide_effect params. Each
// starts paused, so the test can see which one a call unpauses.
TEST_F(PlayApproaches, OpeningAndClosingPlayTheNamedEffects) {
  StartTimed();
  Ref<IWidget> cupboard = AddApproach("cupboard");
  cupboard->SetExtraParam("show_effect", Variant("fx_in"));
  cupboard->SetExtraParam("hide_effect", Variant("fx_out"));
  Ref<IWidget> in = AddObject("approaches_group/cupboard", "fx_in", 0, 0, 0);
  Ref<IWidget> out = AddObject("approaches_group/cupboard", "fx_out", 0, 0, 0);
  in->SetPaused(true);
  out->SetPaused(true);
  Approaches().Open("cupboard", 0);
  EXPECT_FALSE(in->IsPaused());
  EXPECT_TRUE(out->IsPaused());
  Approaches().Close();
  EXPECT_FALSE(out->IsPaused());
  // A name with no child behind it plays nothing and answers false.
  EXPECT_FALSE(TPlayApproaches::ShowNamedChildEffect(cupboard, "no_effect"));
}

TEST_F(PlayApproaches, AnUnknownNameOrAResetLeavesNoneOpen) {
  StartTimed();
  AddApproach("cupboard");
  Approaches().Open("nowhere", 0);
  EXPECT_FALSE(Open());
  // A delay puts the open on the screen's delayed switches instead of opening now. An unknown name
  // is turned away before anything is queued.
  Approaches().Open("nowhere", 500);
  EXPECT_EQ(screen->Features().delayed.Count(), 0) << "nothing to wait for";
  Approaches().Open("cupboard", 500);
  EXPECT_EQ(screen->Features().delayed.Count(), 1);
  EXPECT_FALSE(Open()) << "not yet";
  Approaches().Open("cupboard", 0);
  ASSERT_TRUE(Open());
  // Reset removes the close-ups themselves from the group, not only the open one.
  Approaches().Reset();
  EXPECT_FALSE(Open());
  EXPECT_TRUE(Children("approaches_group").empty());
  EXPECT_FALSE(W("approach_obscuring_widget")->IsVisible());
  EXPECT_FALSE(W("objects_group")->IsPaused());
}

}  // namespace
