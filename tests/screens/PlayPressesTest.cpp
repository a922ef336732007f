// The play screen's presses: the cursor that follows the mouse, the routing of the mouse
// events, and the press that takes an item from the panel's area.

#include <gtest/gtest.h>

#include "platform/InputConstants.h"
#include "tests/support/PlayScreenFixture.h"

namespace {

class PlayPresses : public PlayScreenFixture {
 protected:
  void StartTimed() {
    Progress(0, Param("given_time", "300000"));
    ASSERT_TRUE(StartLevel());
  }
  TPlayPresses& Presses() { return screen->Features().presses; }
  std::string Cursor() { return game->GetCursors()->GetCurrentCursor()->GetName(); }
};

TEST_F(PlayPresses, TheCursorIsTheOneTheHoveredWidgetAsksFor) {
  StartTimed();
  Ref<IWidget> door = AddObject("objects_group", "door", 6, 100, 100, 50, 50);
  door->SetExtraParam("cursor", Variant("hand"));
  engine->cursor = {120, 120};
  const std::string plain = Cursor();
  EXPECT_FALSE(Presses().Move({120, 120}, 0)) << "a move is never the screen's alone";
  EXPECT_EQ(Cursor(), "hand");
  engine->cursor = {400, 300};
  Presses().Move({400, 300}, 0);
  EXPECT_EQ(Cursor(), plain) << "off the door the game's own cursor comes back";
  W("animation_group")->SetMouseStop(true);
  AddObject("animation_group", "sparkle", 0, 0, 0, 20, 20);
  engine->cursor = {5, 5};
  Presses().Move({5, 5}, 0);
  EXPECT_EQ(Cursor(), "default") << "over an effect the cursor is the plain one";
}

TEST_F(PlayPresses, MouseEventsAreRoutedByKind) {
  StartTimed();
  manager->calls.clear();
  struct Case {
    uint32_t message;
    bool handled;  // what the screen's controls answered
    bool result;
  };
  const Case cases[] = {
      {input::kLeftButtonDown, false, true},  // a press in the scene is the screen's
      {input::kLeftButtonUp, false, true},    // the release of a miss
      {input::kMouseMove, false, false},
      {0x20A, true, true},  // the wheel is the controls' answer
  };
  for (const Case& c : cases) {
    engine->cursor = {600, 300};
    EXPECT_EQ(Presses().Handle(c.message, {600, 300}, 0, c.handled), c.result) << c.message;
  }
  EXPECT_EQ(screen->Features().scores.WrongClicks(), 1) << "the empty press missed";
}

}  // namespace
