// The play screen's carried item: the moving copy follows the mouse, and goes back where
// it came from.

#include <gtest/gtest.h>

#include "tests/support/PlayScreenFixture.h"

namespace {

class PlayCarriedItem : public PlayScreenFixture {
 protected:
  void StartTimed() {
    Progress(0, Param("given_time", "300000"));
    ASSERT_TRUE(StartLevel());
  }
  TPlayCarriedItem& Carried() { return screen->Features().carried; }
  std::string Cursor() { return game->GetCursors()->GetCurrentCursor()->GetName(); }
};

TEST_F(PlayCarriedItem, TheCopyFollowsTheMouseUntilDropped) {
  StartTimed();
  AddObject("objects_group", "vase", 0, 100, 100);
  EXPECT_FALSE(Carried().Create(nullptr, {0, 0}, true, {0, 0}));
  ASSERT_TRUE(Carried().Create(objects.back(), {200, 150}, true, {0, 0}));
  EXPECT_TRUE(Carried().IsCarrying());
  Ref<IWidget> copy = screen->GetCarriedItem();
  ASSERT_TRUE(copy);
  EXPECT_EQ(W("animation_group/vase"), copy);
  EXPECT_EQ(screen->GetCurrentObject(), objects.back());
  EXPECT_EQ(Cursor(), "none");
  const double left = copy->GetAnchorLeft(), top = copy->GetAnchorTop();
  EXPECT_TRUE(Carried().Follow({210, 145}));
  EXPECT_EQ(copy->GetAnchorLeft(), left + 10);
  EXPECT_EQ(copy->GetAnchorTop(), top - 5);
  Carried().Drop();
  EXPECT_FALSE(Carried().IsCarrying());
  EXPECT_FALSE(screen->GetCarriedItem());
  EXPECT_FALSE(screen->GetCurrentObject());
  EXPECT_FALSE(W("animation_group/vase")) << "the copy is gone";
  EXPECT_EQ(Cursor(), "default");
  EXPECT_FALSE(Carried().Follow({220, 140}));
}

// The thing carried is the pointer over the scene; over the panel it passes under the
// panel and the plain pointer shows, and back over the scene the thing is the pointer again.
TEST_F(PlayCarriedItem, OverThePanelThePointerShows) {
  StartTimed();
  AddObject("objects_group", "vase", 0, 100, 100);
  ASSERT_TRUE(Carried().Create(objects.back(), {200, 150}, true, {0, 0}));
  TPlayPresses& presses = screen->Features().presses;
  for (const auto& [y, cursor] : {std::pair{300, "none"}, std::pair{720, "default"},
                                  std::pair{690, "default"}, std::pair{400, "none"}}) {
    engine->cursor = {400, y};
    presses.Move({400, y}, 0);
    EXPECT_EQ(Cursor(), cursor) << y;
  }
}

// A game whose default cursor has another name than "default" gets it back when the thing
// carried is put down: the pointer must not stay hidden.
TEST_F(PlayCarriedItem, PuttingDownSelectsTheGamesDefaultCursorByItsName) {
  StartTimed();
  AddObject("objects_group", "vase", 0, 100, 100);
  ASSERT_TRUE(Carried().Create(objects.back(), {200, 150}, true, {0, 0}));
  Ref<ICursorCollection> cursors = game->GetCursors();
  cursors->Delete(Variant("default"));
  ASSERT_EQ(cursors->GetDefaultCursorName(), "amulet") << "the first cursor left";
  Carried().Drop();
  EXPECT_EQ(Cursor(), "amulet");
}

TEST_F(PlayCarriedItem, PuttingBackShowsTheSceneSourceAgain) {
  StartTimed();
  Ref<IWidget> source = AddObject("objects_group", "shelf", 0, 100, 100);
  Ref<IWidget> vase = AddObject("objects_group", "vase", 0, 300, 100);
  source->SetVisible(false);
  ASSERT_TRUE(Carried().Take(vase, source, {310, 110}));
  EXPECT_EQ(Carried().Source(), source);
  Carried().PutBack();
  EXPECT_TRUE(source->IsVisible());
  EXPECT_FALSE(Carried().IsCarrying());
  EXPECT_FALSE(Carried().Source());
}

// A disposable object is used up where it lies: taking from one keeps the item's origin.
TEST_F(PlayCarriedItem, TakingFromADisposableKeepsTheFirstSource) {
  StartTimed();
  Ref<IWidget> first = AddObject("objects_group", "shelf", 0, 100, 100);
  Ref<IWidget> vase = AddObject("objects_group", "vase", 0, 300, 100);
  Ref<IWidget> box = AddObject("objects_group", "box", otDisposable, 500, 100);
  first->SetVisible(false);
  ASSERT_TRUE(Carried().Take(vase, first, {310, 110}));
  ASSERT_TRUE(Carried().Take(box, box, {510, 110}));
  EXPECT_EQ(Carried().Source(), first);
  EXPECT_FALSE(first->IsVisible()) << "not put back";
  EXPECT_EQ(screen->GetCurrentObject()->GetName(), "box");
  ASSERT_TRUE(Carried().Take(vase, vase, {310, 110}));
  EXPECT_TRUE(first->IsVisible()) << "any other source puts the item back first";
  EXPECT_EQ(Carried().Source(), vase);
}

}  // namespace
