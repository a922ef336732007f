// Steady frames of the game allocate nothing, nor do the lookups they make by name. The
// test program's own allocation functions count (tests/support/CountingAllocator.h), so
// this holds in every build, sanitized or not.

#include "platform/InputConstants.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GameFixture.h"

namespace {

class GameFrames : public GameFixture {};

TEST_F(GameFrames, SteadyFramesAllocateNothing) {
  Start(GameXml(ScreenXml("A", Box("a", 0, 0, 20, 20, R"(mousestop="yes")")) +
                    ScreenXml("B", Box("b", 30, 30, 10, 10)) +
                    ScreenXml("GS_Border", Box("frame", 0, 0, 64, 2)),
                {}, R"(<cursors><cursor name="arrow" hotspotx="1" hotspoty="1">
                  <widget type="group_widget" name="arrow"><widgets>
                    <widget type="test_box" name="unpressed" visible="yes" width="4" height="4"/>
                    <widget type="test_box" name="pressed" width="4" height="4"/>
                  </widgets></widget></cursor></cursors>)"));
  game->ShowScreen("A", nullptr);
  game->ShowScreen("B", nullptr);
  TSurfacePtr frame = Render();
  for (int i = 0; i < 30; ++i) {
    engine->cursor = {i % 50, i % 40};
    Frame(16);
    game->Draw(frame.get(), 0, 0);
  }
  int i = 0;
  EXPECT_EQ(allocation_count::PerCall(100,
                                      [&] {
                                        engine->cursor = {i % 50, i % 40};
                                        ++i;
                                        engine->redrawRects.clear();  // keeps its capacity
                                        game->Update(16);
                                        game->InvalidateAll();
                                        game->Draw(frame.get(), 0, 0);
                                        game->HandleMouse(input::kMouseMove, engine->cursor, 0);
                                      }),
            0);
}

// Names longer than a string keeps in place, through every way a widget answers one: a
// row, an extra parameter, an alias, a path, a name nothing answers, and a sound.
TEST_F(GameFrames, LookupsByNameAllocateNothing) {
  Start(GameXml(ScreenXml(
      "A",
      R"(<widgets><widget type="group_widget" name="a_group_with_a_long_name" visible="yes">)" +
          Box("a_box_with_a_long_name", 0, 0, 20, 20,
              R"(extraparams="\dont_shine_areas=1" aliases="\shine_alias_name=dont_shine_areas")") +
          "</widget></widgets>")));
  game->ShowScreen("A", nullptr);
  Ref<IWidget> group = Find("A", "a_group_with_a_long_name");
  ASSERT_TRUE(group);
  Ref<IWidget> box = group->FindWidget("a_box_with_a_long_name");
  ASSERT_TRUE(box);
  ASSERT_EQ(box->GetPropertyDef("dont_shine_areas", Variant(0)).ToInt(), 1);
  ASSERT_EQ(box->GetProperty("shine_alias_name").ToInt(), 1);
  Variant value;
  const std::string sound = "a_sound_nobody_has_made";
  EXPECT_EQ(
      allocation_count::PerCall(10,
                                [&] {
                                  value = box->GetPropertyDef("dont_shine_areas", Variant(0));
                                  box->SetProperty("dont_shine_areas", Variant(1));
                                  value = box->GetProperty("shine_alias_name");
                                  value = box->GetPropertyDef("not_known_to_anyone", Variant(0));
                                  value = group->GetProperty("a_box_with_a_long_name/visible");
                                  box->FindSound(sound);
                                }),
      0);
}

}  // namespace
