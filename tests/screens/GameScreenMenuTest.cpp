// The in-game menu: its buttons and queries, Escape and a click beside the controls.

#include "platform/InputConstants.h"
#include "tests/screens/LevelStatTestSupport.h"

namespace {

// Tests the in-game menu shown above a play screen, as set up by ScreensFixture. ShowMenu opens
// the menu, runs a 250 ms frame and discards the log, so later reads see only what follows. Press
// sends a button click to the menu's event handler, and Answer closes the top screen with a Button
// reply, the way a query or child screen would. Heard returns the last line of the log, which is
// how the tests see what the play screen was told when the menu closed.
class GameMenu : public ScreensFixture {
 protected:
  void ShowMenu(const Ref<IParamCollection>& params = nullptr) {
    ASSERT_TRUE(game->ShowScreen("GS_GameMenu", params));
    Frame(250);
    TakeLog();
  }
  void Press(const std::string& button) {
    // The click event carries the button widget itself, found by name in the menu, with
    // kButtonClick as the code.
    dynamic_cast<IEventHandler*>(Slave("GS_GameMenu"))
        ->OnWidgetEvent(Find("GS_GameMenu", button).get(), control_event::kButtonClick, 0);
    Frame(16);
  }
  void Answer(const std::string& button) {
    Ref<IParamCollection> reply(TAbstractObject::Create<TParamCollection>().get());
    reply->SetValue("Button", Variant(button));
    // Whichever screen is on top is closed, so the same call answers a query, the options screen
    // or the rules screen.
    game->CloseScreen(Slave(game->GetTopScreenName()), reply);
    Frame(16);
  }
  // What the play screen heard last; "" when nothing.
  std::string Heard() {
    Ids log = TakeLog();
    return log.empty() ? std::string() : log.back();
  }
};

}  // namespace

TEST_F(GameMenu, ButtonsCloseOrAskFirst) {
  struct Case {
    const char* button;
    const char* answer;  // nothing: no query to answer
    Ids stack;
    const char* heard;
  };
  StartScreens();
  for (const Case& c : {
           // Each case lists the button, the query answer or null, the expected stack, and the
           // last line the play screen hears.
           Case{"button_unpause",
                nullptr,
                {"GS_Game"},
                "GS_Game.OnChildClosed(GS_GameMenu,Button=button_unpause;)"},
           Case{"button_restart",
                "button_yes",
                {"GS_Game"},
                "GS_Game.OnChildClosed(GS_GameMenu,Button=GS_QueryRestart;)"},
           Case{"button_restart", "button_no", {"GS_Game", "GS_GameMenu"}, ""},
           Case{"button_main_menu",
                "button_yes",
                {"GS_Game"},
                "GS_Game.OnChildClosed(GS_GameMenu,Button=GS_QueryMainMenu;)"},
           Case{"button_main_menu", "button_no", {"GS_Game", "GS_GameMenu"}, ""},
       }) {
    ShowMenu();
    Press(c.button);
    if (c.answer) {
      // The query opened depends on the button: restart asks GS_QueryRestart, and the main menu
      // button asks GS_QueryMainMenu.
      ASSERT_EQ(game->GetTopScreenName(),
                std::string(c.button) == "button_restart" ? "GS_QueryRestart" : "GS_QueryMainMenu");
      // The log is cleared before answering, so Heard reflects only what the answer caused.
      TakeLog();
      Answer(c.answer);
    }
    EXPECT_EQ(Stack(), c.stack) << c.button << " " << (c.answer ? c.answer : "");
    EXPECT_EQ(Heard(), c.heard) << c.button;
    if (Stack().size() > 1) {
      // When "no" kept the menu, unpause closes it, so each case starts with only GS_Game.
      Press("button_unpause");
      ASSERT_EQ(Stack(), (Ids{"GS_Game"}));
    }
  }
}

TEST_F(GameMenu, QueriesTheGameFileLacksCountAsConfirmed) {
  // With no queries in the game file, both buttons close the menu at once and report their own
  // name.
  StartScreens({});
  for (const char* button : {"button_restart", "button_main_menu"}) {
    ShowMenu();
    Press(button);
    EXPECT_EQ(Stack(), (Ids{"GS_Game"})) << button;
    EXPECT_EQ(Heard(), "GS_Game.OnChildClosed(GS_GameMenu,Button=" + std::string(button) + ";)");
  }
}

TEST_F(GameMenu, OptionsAndRulesOpenAboveTheMenu) {
  StartScreens();
  ShowMenu();
  Press("button_options");
  EXPECT_EQ(Stack(), (Ids{"GS_Game", "GS_GameMenu", "GS_Options"}));
  Answer("button_close");
  Press("button_rules");
  EXPECT_EQ(Stack(), (Ids{"GS_Game", "GS_GameMenu", "GS_HowToPlay"}));
  Answer("button_back");
  EXPECT_EQ(Stack(), (Ids{"GS_Game", "GS_GameMenu"}));
}

TEST_F(GameMenu, CaptionShowsTheTextParameter) {
  StartScreens();
  Ref<IParamCollection> params(TAbstractObject::Create<TParamCollection>().get());
  params->SetValue("text", Variant("Level 3"));
  ShowMenu(params);
  EXPECT_EQ(Find("GS_GameMenu", "current_level_caption")->GetProperty("text_utf8").ToString(),
            "Level 3");
  EXPECT_TRUE(Find("GS_GameMenu", "current_level_caption")->IsVisible());
  game->CloseScreen(Slave("GS_GameMenu"), nullptr);
  // An empty text hides the caption instead of showing it blank.
  ShowMenu(SingleParam("text", Variant("")));
  EXPECT_FALSE(Find("GS_GameMenu", "current_level_caption")->IsVisible());
}

TEST_F(GameMenu, EscapeClosesWithoutResult) {
  StartScreens();
  ShowMenu();
  // Escape key-up and another key's key-down leave the menu open; only Escape key-down closes it,
  // with empty parameters.
  game->HandleKey(input::kKeyUp, input::kVkEscape, 0);
  game->HandleKey(input::kKeyDown, 'A', 0);
  Frame(16);
  EXPECT_EQ(Stack(), (Ids{"GS_Game", "GS_GameMenu"}));
  game->HandleKey(input::kKeyDown, input::kVkEscape, 0);
  Frame(16);
  EXPECT_EQ(Stack(), (Ids{"GS_Game"}));
  EXPECT_EQ(Heard(), "GS_Game.OnChildClosed(GS_GameMenu,)");
}

TEST_F(GameMenu, EscapeHandledByAControlKeepsTheMenu) {
  // A focusable control in the menu declares that it handles keys, and Escape is then taken by the
  // control.
  std::string window = R"(<widgets><widget type="test_control" name="field" width="10"
                           height="10" tabstop="yes" handles_keys="27" visible="yes"/></widgets>)";
  Start(GameXml(ScreenXml("GS_Game", Box("scene", 0, 0, 4, 4)) +
                    ScreenXml("GS_GameMenu", window, "Tavelor2GameScreenMenu"),
                R"(maings="GS_Game")"));
  Frame(16);
  ShowMenu();
  game->HandleKey(input::kKeyDown, input::kVkEscape, 0);
  Frame(16);
  EXPECT_EQ(Stack(), (Ids{"GS_Game", "GS_GameMenu"}));
}

TEST_F(GameMenu, ReleaseOnEmptySpaceClosesButNotUnderACapture) {
  StartScreens();
  for (uint32_t release : {input::kLeftButtonUp, input::kRightButtonUp, input::kMiddleButtonUp}) {
    ShowMenu();
    // The press is always with the left button, but any of the three releases on empty space
    // closes the menu.
    game->HandleMouse(input::kLeftButtonDown, {500, 500}, 0);
    game->HandleMouse(input::kMouseMove, {510, 500}, 0);
    Frame(16);
    EXPECT_EQ(Stack(), (Ids{"GS_Game", "GS_GameMenu"})) << release;
    game->HandleMouse(release, {500, 500}, 0);
    Frame(16);
    EXPECT_EQ(Stack(), (Ids{"GS_Game"})) << release;
    EXPECT_EQ(Heard(), "GS_Game.OnChildClosed(GS_GameMenu,)") << release;
  }

  // Dragging the slider off its track and letting go there keeps the menu.
  ShowMenu();
  // Pressing at this point starts a mouse capture, checked next; a release elsewhere while
  // capturing keeps the menu.
  game->HandleMouse(input::kLeftButtonDown, {5, 105}, 0);
  ASSERT_TRUE(Slave("GS_GameMenu")->GetWindow()->GetCapture());
  game->HandleMouse(input::kMouseMove, {500, 500}, 0);
  game->HandleMouse(input::kLeftButtonUp, {500, 500}, 0);
  Frame(16);
  EXPECT_EQ(Stack(), (Ids{"GS_Game", "GS_GameMenu"}));
}

TEST_F(GameMenu, ReleaseRightAfterShowingIsIgnored) {
  StartScreens();
  // Only a 16 ms frame runs before the release here, unlike the 250 ms frame in ShowMenu, and the
  // release must not close the menu.
  ASSERT_TRUE(game->ShowScreen("GS_GameMenu", nullptr));
  Frame(16);
  game->HandleMouse(input::kLeftButtonUp, {500, 500}, 0);
  Frame(16);
  EXPECT_EQ(Stack(), (Ids{"GS_Game", "GS_GameMenu"}));
}
