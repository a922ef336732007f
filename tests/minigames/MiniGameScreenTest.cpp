// The mini-game screen (the gallery, the stacking game): Escape presses the back button on
// view, an open game's own before the screen's.

#include <gtest/gtest.h>

#include "minigames/MiniGamesRegistration.h"
#include "platform/InputConstants.h"
#include "tests/support/GameFixture.h"
#include "widgets/WidgetsRegistration.h"

namespace {

class MiniGameScreen : public GameFixture {
 protected:
  // The constructor registers the widget and mini-game classes so that the gallery's XML, loaded
  // later by Start, can create its button, group and screen types.
  MiniGameScreen() {
    RegisterWidgetsClasses();
    RegisterMiniGamesClasses();
  }
  // A back button: the screen's closes it; a game's hides its stage and shows the
  // screen's again, as the gallery's data does.
  static std::string Back(const std::string& action, const std::string& attrs = {}) {
    return R"(<widget type="ButtonControl" name="button_back" width="20" height="20"
                mousestop="yes" )" +
           action + " " + attrs + "/>";
  }
  // Builds the gallery window from two back buttons: the screen's, whose attributes come from
  // screenBackAttrs, and a game's inside entries/entry/stage. The game's button sets its own
  // stage's visible to 0 and sets the screen's button_back, four levels up, to visible.
  void StartGallery(const std::string& stageAttrs, const std::string& screenBackAttrs) {
    const std::string window =
        "<widgets>" + Back(R"(actiontype="closegamescreen")", screenBackAttrs) +
        R"(<widget type="group_widget" name="entries" visible="yes"><widgets>
             <widget type="group_widget" name="entry" visible="yes"><widgets>
               <widget type="group_widget" name="stage" )" +
        stageAttrs + R"(><widgets>)" +
        Back(
            R"(actiontype="change_props" props_to_change="\../visible=0\../../../../button_back/visible=1")",
            R"(anchor_left="100" visible="yes" enabled="yes")") +
        R"(</widgets></widget></widgets></widget></widgets></widget></widgets>)";
    // GS_Main is named as the main screen, so closing the gallery has a screen to fall back to.
    Start(GameXml(ScreenXml("GS_Main", Box("main", 0, 0, 8, 8)) +
                      ScreenXml("GS_Gallery", window, "MiniGameScreenMagnifyingGlass"),
                  R"(maings="GS_Main")"));
    // One frame is run so that GS_Main is up before the gallery is shown above it.
    Frame(16);
    game->ShowScreen("GS_Gallery", nullptr);
    Frame(300);  // past the input guard
  }
  bool Escape() { return game->HandleKey(input::kKeyDown, input::kVkEscape, 0); }
  bool Visible(const std::string& path) { return Find("GS_Gallery", path)->IsVisible(); }
};

// The stage is visible and the screen's button is hidden, so the first Escape must reach the
// game's button. The second Escape then reaches the screen's button.
TEST_F(MiniGameScreen, EscapeLeavesAnOpenGameThenTheScreen) {
  StartGallery(R"(visible="yes")", R"(visible="no" enabled="yes")");
  ASSERT_EQ(game->GetTopScreenName(), "GS_Gallery");
  EXPECT_FALSE(game->HandleKey(input::kKeyDown, 'A', 0)) << "other keys do nothing";
  EXPECT_TRUE(Escape());
  EXPECT_FALSE(Visible("entries/entry/stage")) << "the game left";
  EXPECT_TRUE(Visible("button_back")) << "the screen's back button shows again";
  EXPECT_EQ(game->GetTopScreenName(), "GS_Gallery");
  EXPECT_TRUE(Escape());
  // The close takes effect only after a frame, so the top screen name is checked after one.
  Frame(16);
  EXPECT_EQ(game->GetTopScreenName(), "GS_Main") << "then the screen closes";
}

TEST_F(MiniGameScreen, EscapePressesOnlyABackButtonOnViewAndEnabled) {
  struct Case {
    const char* what;
    const char* stage;
    const char* screenBack;
  } cases[] = {
      {"none on view", R"(visible="no")", R"(visible="no" enabled="yes")"},
      {"the screen's disabled", R"(visible="no")", R"(visible="yes" enabled="no")"},
  };
  // Each case starts its own game and then ends it with Done and clears it, so the next case
  // starts from nothing.
  for (const Case& c : cases) {
    StartGallery(c.stage, c.screenBack);
    EXPECT_FALSE(Escape()) << c.what;
    Frame(16);
    EXPECT_EQ(game->GetTopScreenName(), "GS_Gallery") << c.what;
    game->Done();
    game = nullptr;
  }
}

}  // namespace
