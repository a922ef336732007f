// The play screen's layout read from its "ui_group": the panel's top and the hint button's
// centre follow the widgets; what is missing keeps the game's own layout.

#include <gtest/gtest.h>

#include <string>

#include "gameplay/Tv2PlayLayout.h"
#include "tests/support/WidgetFixture.h"

namespace {

// Adds nothing to WidgetFixture; the tests use its Load to turn the markup built below into live
// widgets.
class PlayLayout : public WidgetFixture {};

// The attributes are pasted straight into the opening tag, so callers pass ready attribute text
// such as anchor_top="600"; the children go inside a widgets element.
std::string Ui(const std::string& attrs, const std::string& children) {
  return R"(<widget type="group_widget" name="ui_group" )" + attrs + "><widgets>" + children +
         "</widgets></widget>";
}

std::string PanelBack(int top) {
  return R"(<widget type="test_box" name="panel_back" anchor_top=")" + std::to_string(top) +
         R"(" width="1024" height="93"/>)";
}

// groupAt places the hint group inside ui_group, and button places and sizes the one "button_hint"
// inside that group.
std::string HintGroup(const std::string& groupAt, const std::string& button) {
  return R"(<widget type="group_widget" name="hint_group" )" + groupAt +
         R"(><widgets><widget type="test_box" name="button_hint" )" + button +
         "/></widgets></widget>";
}

// The expected numbers add up from the markup. In "moved", panelTop is 600 + 40 = 640 and the
// button centre is x = 10 + 30 + 2 + 60/2 = 72, y = 600 + 70 + 4 + 81/2 = 714.5. Without a panel,
// the default 56 is added to the group's top, giving 656, while the hint keeps {55, 728}.
TEST_F(PlayLayout, FollowsTheWidgetsOfTheInterfaceGroup) {
  struct Case {
    const char* what;
    std::string ui;
    int32_t sceneEndBelowUi, panelTop;
    TPoint hintButton;
  } cases[] = {
      {"the game's",
       Ui(R"(anchor_top="619")", PanelBack(56) + HintGroup(R"(anchor_left="20" anchor_top="74")",
                                                           R"(width="70" height="70")")),
       56,
       675,
       {55, 728}},
      {"moved",
       Ui(R"(anchor_left="10" anchor_top="600")",
          PanelBack(40) + HintGroup(R"(anchor_left="30" anchor_top="70")",
                                    R"(anchor_left="2" anchor_top="4" width="60" height="81")")),
       40,
       640,
       {72, 714}},  // 714.5 rounds half to even
      {"without a panel frame or a hint button", Ui(R"(anchor_top="600")", ""), 56, 656, {55, 728}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlayLayout layout = TPlayLayout::Read(Load(c.ui));
    EXPECT_EQ(layout.sceneEndBelowUi, c.sceneEndBelowUi);
    EXPECT_EQ(layout.panelTop, c.panelTop);
    EXPECT_EQ(layout.hintButton, c.hintButton);
  }
}

// A null group gives exactly the values that the game's own markup in the first case also yields.
TEST_F(PlayLayout, WithoutAnInterfaceGroupTheGamesLayoutStays) {
  TPlayLayout layout = TPlayLayout::Read(nullptr);
  EXPECT_EQ(layout.sceneEndBelowUi, 56);
  EXPECT_EQ(layout.panelTop, 675);
  EXPECT_EQ(layout.hintButton, (TPoint{55, 728}));
}

}  // namespace
