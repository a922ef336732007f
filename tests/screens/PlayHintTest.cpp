// The play screen's hint: what a use costs, where the hint points, and the idle shine.

#include <gtest/gtest.h>

#include "tests/support/PlayScreenFixture.h"

namespace {

// Each test starts level 0 with 300000 given, then drives the hint feature directly.
class PlayHint : public PlayScreenFixture {
 protected:
  void StartTimed() {
    Progress(0, Param("given_time", "300000"));
    ASSERT_TRUE(StartLevel());
  }
  TPlayHint& Hint() { return screen->Features().hint; }
  // The live children of the animation group with that name.
  int Live(const std::string& name) {
    // Dead children stay in the group until removed, so they are left out of the count.
    int count = 0;
    Ref<IWidgetCollection> children = W("animation_group")->GetChildren();
    for (int i = 0; i < children->Count(); ++i)
      if (children->GetByIndex(i)->GetName() == name && !children->GetByIndex(i)->IsDead()) ++count;
    return count;
  }
};

// The requirement after each use is 30000 after the first, then 7000 more each time: 37000 and
// 44000. Each use spends the whole charge of 50000, whatever the requirement.
TEST_F(PlayHint, EachUseCostsSevenSecondsMoreAndChoosesAnew) {
  StartTimed();
  manager->wantedHint = AddObject("objects_group", "cup", 0, 400, 300);
  const int32_t requirements[] = {30000, 37000, 44000};
  for (int i = 0; i < 3; ++i) {
    Hint().Charge(50000);
    Hint().Use();
    EXPECT_EQ(Hint().Requirement(), requirements[i]);
    EXPECT_EQ(Hint().Charged(), 0);
    EXPECT_EQ(Hint().Used(), i + 1);
    EXPECT_FALSE(Hint().Target()) << "a target once shown is chosen again the next time";
  }
  EXPECT_EQ(Live("hint_scenario_cup"), 1) << "each scenario replaces the one before";
  EXPECT_TRUE(W("ui_group/hint_group/image_hint_after")->IsVisible());
}

// The scenario flies from the button at (55, 728) to the target as the screen shows it.
TEST_F(PlayHint, TargetsInACloseUpAreAimedAtThroughTheirApproach) {
  StartTimed();
  AddApproach("cupboard");
  Ref<IWidget> cupboard = W("approaches_group/cupboard");
  Ref<IWidget> key = AddObject("approaches_group/cupboard", "key", 0, 20, 20);
  key->SetExtraParam("hint", Variant(1));
  screen->OpenApproach("cupboard", 0);
  Hint().Use();
  Ref<IWidget> scenario = W("animation_group/hint_scenario_key");
  ASSERT_TRUE(scenario);
  // The caption begins with the target's screen point and ends with the flight time in
  // milliseconds, all comma-separated.
  const std::string caption = scenario->GetProperty("caption").ToString();
  // The key at (20, 20) in the close-up, whose corner is at (232, 90): (252 - 55, 110 - 728)
  // is 648.6 px from the button, 1081 ms at 600 px/s.
  ASSERT_EQ(cupboard->GetLeft(), 232);
  ASSERT_EQ(cupboard->GetAnchorTop(), 90);
  EXPECT_EQ(caption.substr(0, 8), "252,110,");
  EXPECT_EQ(caption.substr(caption.rfind(',') + 1), "1081");
}

// OnFind starts the idle count afresh. The 6001 ms in amulet mode does not carry over. Outside the
// mode, 6000 ms shows nothing and one more starts the shine, so the wait must pass six seconds,
// not just reach them.
TEST_F(PlayHint, IdleShineWaitsSixSecondsAndNotInAmuletMode) {
  StartTimed();
  manager->hintObject = AddObject("objects_group", "cup", 0, 400, 300);
  Hint().OnFind();
  Hint().Idle(6001, true);
  EXPECT_EQ(Live("shine_effect"), 0) << "the amulet's darkness shows no shine";
  Hint().Idle(6000, false);
  EXPECT_EQ(Live("shine_effect"), 0);
  Hint().Idle(1, false);
  EXPECT_EQ(Live("shine_effect"), 1);
  Hint().OnFind();
  EXPECT_EQ(Live("shine_effect"), 0) << "a find ends the shine";
}

TEST_F(PlayHint, ResetForgetsTheChargeAndWhatShoneLast) {
  StartTimed();
  manager->hintObject = AddObject("objects_group", "cup", 0, 400, 300);
  Hint().Idle(6001, false);
  ASSERT_EQ(Live("shine_effect"), 1);
  Hint().Idle(6001, false);
  EXPECT_EQ(Live("shine_effect"), 1) << "the object that shone last does not shine again";
  // Used is set to two by hand, so that Reset's return to zero is seen.
  Hint().SetUsed(2);
  Hint().Reset();
  EXPECT_EQ(Live("shine_effect"), 0);
  EXPECT_EQ(Hint().Charged(), -1);
  EXPECT_EQ(Hint().Requirement(), TPlayHint::kClearRequirement);
  EXPECT_EQ(Hint().Used(), 0);
  Hint().Idle(6001, false);
  EXPECT_EQ(Live("shine_effect"), 1) << "after a reset the same object may shine";
  // Start charges to 500 short of the start requirement, where Reset had left -1.
  Hint().Start();
  EXPECT_EQ(Hint().Charged(), TPlayHint::kStartRequirement - 500);
}

}  // namespace
