// The play screen's amulet: a target enables it, its mode swaps the controls and darkens
// the scene, and the target shows only where the player sees it.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/PlayScreenFixture.h"

namespace {

class PlayAmulet : public PlayScreenFixture {
 protected:
  void StartTimed() {
    Progress(0, Param("given_time", "300000"));
    ASSERT_TRUE(StartLevel());
  }
  TPlayAmulet& Amulet() { return screen->Features().amulet; }
  std::string Cursor() { return game->GetCursors()->GetCurrentCursor()->GetName(); }
  bool Visible(const std::string& path) { return W(path)->IsVisible(); }
};

TEST_F(PlayAmulet, NothingStartsWithoutATarget) {
  StartTimed();
  Amulet().Enable(nullptr);
  EXPECT_FALSE(W("ui_group/button_amulet")->IsEnabled());
  EXPECT_FALSE(Amulet().WasEnabled());
  EXPECT_FALSE(Amulet().Start());
  EXPECT_FALSE(Amulet().IsMode());
  EXPECT_EQ(Cursor(), "default");
  EXPECT_FALSE(Visible("amulet_darkness"));
}

TEST_F(PlayAmulet, ModeSwapsTheControlsAndBack) {
  StartTimed();
  Ref<IWidget> doll = AddObject("objects_group", "doll", 0, 300, 200);
  Amulet().Enable(doll);
  EXPECT_TRUE(W("ui_group/button_amulet")->IsEnabled());
  EXPECT_TRUE(W("ui_group/button_amulet")->IsMouseStop());
  ASSERT_TRUE(Amulet().Start());
  EXPECT_TRUE(Amulet().IsActive());
  EXPECT_EQ(Cursor(), "amulet");
  EXPECT_EQ(
      std::count(engine->playedSounds.begin(), engine->playedSounds.end(), "sound_voodoo_crystal"),
      1);
  const char* shownWhileActive[] = {"ui_group/button_amulet_return", "amulet_darkness",
                                    "ui_group/voodoo_help_text"};
  for (const char* path : shownWhileActive) EXPECT_TRUE(Visible(path)) << path;
  EXPECT_FALSE(Visible("ui_group/button_amulet"));
  doll->SetTransparentLevel(200);
  Amulet().Stop();
  for (const char* path : shownWhileActive) EXPECT_FALSE(Visible(path)) << path;
  EXPECT_TRUE(Visible("ui_group/button_amulet"));
  EXPECT_EQ(doll->GetTransparentLevel(), 0) << "the doll hides again";
  EXPECT_TRUE(Amulet().WasEnabled()) << "the level's win still sounds the voodoo way";
  Amulet().Disable();
  EXPECT_FALSE(W("ui_group/button_amulet")->IsEnabled());
}

// Out of the mode, an amulet stopped (as taking a thing from the panel stops it) leaves
// the cursor alone: the thing carried stays the pointer, without the arrow the mode began
// with.
TEST_F(PlayAmulet, AStopOutOfTheModeKeepsTheCursor) {
  StartTimed();
  Amulet().Enable(AddObject("objects_group", "doll", 0, 300, 200));
  ASSERT_TRUE(Amulet().Start());
  Amulet().Stop();
  EXPECT_EQ(Cursor(), "default");
  game->GetCursors()->SetCursor("none");
  Amulet().Stop();
  EXPECT_EQ(Cursor(), "none");
}

TEST_F(PlayAmulet, ATargetOutOfSightStaysHidden) {
  StartTimed();
  AddApproach("cupboard");
  Ref<IWidget> doll = AddObject("approaches_group/cupboard", "doll", 0, 30, 40);
  Amulet().Enable(doll);
  ASSERT_TRUE(Amulet().Start());
  Amulet().UpdateDarkness({30, 40});
  EXPECT_EQ(doll->GetProperty("transparentlevel").ToDouble(), 0)
      << "the doll's close-up is not open";
  screen->OpenApproach("cupboard", 0);
  Amulet().UpdateDarkness({30, 40});
  EXPECT_EQ(doll->GetProperty("transparentlevel").ToDouble(), 255);
  Ref<IWidget> darkness = W("amulet_darkness");
  // The mouse in the close-up is (30, 40) past its corner at (212, 90).
  EXPECT_EQ(darkness->GetAnchorLeft(), 242 - 100);
  EXPECT_EQ(darkness->GetAnchorTop(), 130 - 50);
}

TEST_F(PlayAmulet, ResetEndsTheModeAndForgetsTheTarget) {
  StartTimed();
  Amulet().Enable(AddObject("objects_group", "doll", 0, 300, 200));
  ASSERT_TRUE(Amulet().Start());
  Amulet().Reset();
  EXPECT_FALSE(Amulet().IsMode());
  EXPECT_FALSE(Amulet().Target());
  EXPECT_FALSE(Visible("amulet_darkness"));
  EXPECT_FALSE(Amulet().Start()) << "nothing to look for until a manager gives a target";
  Amulet().NewLevel();
  EXPECT_FALSE(Amulet().WasEnabled());
}

}  // namespace
