// The game's start: logo screen, splash screen with the delayed resource lists, main
// screen; closing while loading and the close-query screen.

#include "tests/support/GameFixture.h"

namespace {

using Ids = std::vector<std::string>;
using Loads = std::vector<FakeGameEngine::ResourceLoad>;

// The fixture builds game XML from three parts: the resource lists, the screens, and the
// attributes that assign screens to the logo, splash and main roles. RunToMain drives frames until
// the main screen is on top.
class GameStart : public GameFixture {
 protected:
  // Five lists cover a synchronous mode, an asynchronous mode, no mode, an unknown mode and a
  // repeated name. The first test shows that only the first "core" loads, at once. "levels",
  // "extra" and "odd" all load later with the asynchronous flag set, and "data\again.res" never
  // loads.
  static std::string Lists() {
    return R"(<resourcefiles>
      <resourcefile name="core" filename="data\core.res" loadmode="synch"/>
      <resourcefile name="levels" filename="data\levels.res" loadmode="asynch"/>
      <resourcefile name="extra" filename="data\extra.res"/>
      <resourcefile name="odd" filename="data\odd.res" loadmode="later"/>
      <resourcefile name="core" filename="data\again.res" loadmode="synch"/>
    </resourcefiles>)";
  }
  // The splash screen has the "test_splash" type, which the hide-effect test casts to
  // TestSplashScreen. The optional splashWindow markup goes in front of the splash screen's box,
  // for example HideEffect(100).
  static std::string Screens(const std::string& splashWindow = {}) {
    return ScreenXml("GS_SplashLogos", Box("logo", 0, 0, 8, 8)) +
           ScreenXml("GS_Splash", splashWindow + Box("splash", 0, 0, 8, 8), "test_splash") +
           ScreenXml("GS_Main", Box("main", 0, 0, 8, 8));
  }
  // Only three roles are named here. The close-query test appends closequerygs itself.
  static std::string Ids4() {
    return R"(splashlogosgs="GS_SplashLogos" splashgs="GS_Splash" maings="GS_Main")";
  }
  // Frames until the main screen is on top; false when it never comes.
  bool RunToMain() {
    // The top is checked before each frame, so the loop returns true without a frame if main is
    // already on top. Otherwise it gives up after 100 frames of 16 ms.
    for (int i = 0; i < 100; ++i) {
      if (game->GetTopScreenName() == "GS_Main") return true;
      Frame(16);
    }
    return false;
  }
};

// Each call to engine->pump advances one 16 ms frame and records the top screen. The three entries
// expected below match the three lists that load asynchronously.
TEST_F(GameStart, LogoThenSplashWithTheDelayedListsThenMain) {
  // Every pumped frame notes what is on view while the lists load.
  std::vector<std::string> onViewWhileLoading;
  engine->pump = [&] {
    Frame(16);
    onViewWhileLoading.push_back(game->GetTopScreenName());
  };
  Start(GameXml(Screens(), Ids4(), Lists()));
  // Each load is path, list name and an asynchronous flag. At start only the synchronous list is
  // read.
  EXPECT_EQ(engine->resourceLoads, (Loads{{"data\\core.res", "core", false}}))
      << "synchronous lists load at once, the first of a name only";
  EXPECT_EQ(Stack(), (Ids{"GS_SplashLogos"}));
  // The game cannot close while loading is pending.
  EXPECT_FALSE(game->CanClose());

  for (int i = 0; i < 5; ++i) Frame(16);
  EXPECT_EQ(Stack(), (Ids{"GS_SplashLogos"})) << "nothing else happens while the logo shows";
  EXPECT_EQ(engine->resourceLoads.size(), 1u);

  // This clears the log so the later check sees only what follows the logo's closing.
  TakeLog();
  ASSERT_TRUE(game->CloseScreen(Screen("GS_SplashLogos"), nullptr));
  Frame(16);  // the logo has gone; the load completes in the next update
  // For one frame between the logo and the splash, no screen is stacked.
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(game->CanClose());
  // In the second frame the splash shows, the delayed lists load, the splash is shown again with
  // LoadComplete=True, and then main replaces it.
  Frame(16);
  EXPECT_EQ(engine->resourceLoads, (Loads{{"data\\core.res", "core", false},
                                          {"data\\levels.res", "levels", true},
                                          {"data\\extra.res", "extra", true},
                                          {"data\\odd.res", "odd", true}}));
  EXPECT_EQ(onViewWhileLoading, (Ids{"GS_Splash", "GS_Splash", "GS_Splash"}));
  EXPECT_EQ(TakeLog(),
            (Ids{"GS_Splash.OnShow()", "GS_Splash.OnShown", "GS_Splash.OnShow(LoadComplete=True;)",
                 "GS_Splash.OnShown", "GS_Main.OnShow()", "GS_Main.OnShown"}));
  EXPECT_EQ(Stack(), (Ids{"GS_Main"}));
  EXPECT_TRUE(game->CanClose()) << "no close-query screen in this game";
}

// Without a logo screen, Start leaves the stack empty and the first frame runs the whole load and
// reaches main.
TEST_F(GameStart, WithoutLogoTheLoadCompletesOnTheFirstUpdate) {
  Start(GameXml(ScreenXml("GS_Splash", Box("s", 0, 0, 4, 4), "test_splash") +
                    ScreenXml("GS_Main", Box("m", 0, 0, 4, 4)),
                R"(splashgs="GS_Splash" maings="GS_Main")"));
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(game->CanClose());
  Frame(16);
  EXPECT_EQ(Stack(), (Ids{"GS_Main"}));
  EXPECT_TRUE(game->CanClose());

  // No splash screen at all: straight to the main screen.
  game->Done();
  Start(GameXml(ScreenXml("GS_Main", Box("m", 0, 0, 4, 4)), R"(maings="GS_Main")"));
  Frame(16);
  EXPECT_EQ(Stack(), (Ids{"GS_Main"}));
}

// A hide effect on the splash keeps it on the stack after loading ends. The move to main then
// waits for the hide to finish.
TEST_F(GameStart, ASplashScreenWithAHideEffectStillHearsThatLoadingIsComplete) {
  Start(GameXml(Screens(HideEffect(100)), Ids4()));
  game->CloseScreen(Screen("GS_SplashLogos"), nullptr);
  Frame(16);
  TakeLog();
  Frame(16);
  // The splash screen is hiding: it is told once it has gone.
  EXPECT_EQ(Stack(), (Ids{"GS_Splash"}));
  // CanClose already turns true while the splash is still hiding, because loading has finished.
  EXPECT_TRUE(game->CanClose()) << "loading has ended";
  ASSERT_TRUE(RunToMain());
  EXPECT_EQ(TakeLog(),
            (Ids{"GS_Splash.OnShow()", "GS_Splash.OnShown", "GS_Splash.OnShow(LoadComplete=True;)",
                 "GS_Splash.OnShown", "GS_Main.OnShow()", "GS_Main.OnShown"}));
  // Twenty more frames check that main stays on top and the splash does not come back.
  for (int i = 0; i < 20; ++i) Frame(16);
  EXPECT_EQ(Stack(), (Ids{"GS_Main"}));
  EXPECT_TRUE(dynamic_cast<TestSplashScreen*>(Screen("GS_Splash"))->mainRequested);
}

// The first close request is refused and pushes the close-query screen onto main. A second request
// then succeeds because that screen is already on view.
TEST_F(GameStart, ClosingAsksTheCloseQueryScreenOnce) {
  Start(GameXml(Screens() + ScreenXml("GS_Quit", Box("q", 0, 0, 4, 4)),
                Ids4() + R"( closequerygs="GS_Quit")"));
  EXPECT_FALSE(game->CanClose()) << "loading";
  EXPECT_EQ(Stack(), (Ids{"GS_SplashLogos"}));
  game->CloseScreen(Screen("GS_SplashLogos"), nullptr);
  Frame(16);
  Frame(16);
  ASSERT_EQ(Stack(), (Ids{"GS_Main"}));

  EXPECT_FALSE(game->CanClose());
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_Quit"}));
  EXPECT_TRUE(game->CanClose()) << "the close-query screen is on view already";
}

TEST_F(GameStart, InitializeSetsUpCursorsBorderAndCustomSettings) {
  // The fake engine finds text files by "filename|key". This settings file runs a command that
  // sets Level to 3, overriding the declared 1.
  engine->textFiles["data\\custom.ini|k1"] =
      R"(<settings><commands><command type="param_command" name="p" paramname="Level" value="3"/>
         </commands></settings>)";
  // GS_Border is not given any role attribute, and the empty second argument leaves the ids out.
  Start(GameXml(ScreenXml("GS_Border", Box("frame", 0, 0, 4, 4)), {},
                R"(<params><param name="Level" value="1"/></params>
                   <custom_settings><custom_setting name="c" filename="data\custom.ini" key="k1"/></custom_settings>
                   <cursors default_cursor_name="hand">
                     <cursor name="arrow"><widget type="test_box" name="a" width="2" height="2"/></cursor>
                     <cursor name="hand"><widget type="test_box" name="h" width="2" height="2"/></cursor>
                   </cursors>)"));
  EXPECT_EQ(engine->hiddenCursor, 1);
  ASSERT_TRUE(game->GetCursors()->GetCurrentCursor());
  // The current cursor is "hand", chosen by default_cursor_name even though "arrow" is listed
  // first.
  EXPECT_EQ(game->GetCursors()->GetCurrentCursor()->GetName(), "hand");
  EXPECT_EQ(game->GetCursors()->GetCurrentCursor()->GetWidget()->GetOwner(),
            static_cast<IWidgetOwner*>(game.get()));
  EXPECT_TRUE(Stack().empty()) << "the border screen is never stacked";
  EXPECT_TRUE(Screen("GS_Border")->IsActive());
  EXPECT_EQ(game->GetParamValue("Level").ToString(), "3");
}

// The custom settings turn hints on at every start; a player who turned them off in the
// options finds them off from the start of the next run (the profiles screen is not
// visited at a start).
TEST_F(GameStart, TheCurrentPlayersHintChoiceHoldsFromTheNextStart) {
  engine->preferenceFolder = preferences.Path().string() + "/";
  engine->textFiles["data\\custom.ini|k1"] =
      R"(<settings><commands>
           <command type="param_command" name="h" paramname="ShowHints" value="yes"/>
         </commands></settings>)";
  const std::string xml = GameXml(
      {}, {}, R"(<params><param name="ShowHints" value="yes"/></params>
                 <custom_settings><custom_setting name="c" filename="data\custom.ini" key="k1"/></custom_settings>)");
  struct Case {
    const char* current;
    const char* expected;
  } cases[] = {
      {"Off", "no"},      // chose no hints
      {"On", "yes"},      // chose hints
      {"Never", "yes"},   // never chose: the game's own value
      {nullptr, "yes"},   // no current player
  };
  // Each case runs two starts. The first creates three players, makes the case's player current
  // and saves through Done. The second start loads them, runs the custom setting, and then applies
  // the current player's own value if they have one.
  for (const Case& c : cases) {
    Start(xml);
    Ref<IUserProfileCollection> profiles = game->GetUserProfiles();
    profiles->GetOrCreate("Off")->GetParams()->SetValue("ShowHints", Variant("no"));
    profiles->GetOrCreate("On")->GetParams()->SetValue("ShowHints", Variant("yes"));
    // "Never" gets no ShowHints value, so the custom setting's "yes" stands.
    profiles->GetOrCreate("Never");
    // An empty name leaves no current player, which CurrentPlayer reports as "(none)".
    profiles->SetCurrent(c.current ? c.current : "");
    game->Done();  // saves the players

    Start(xml);
    EXPECT_EQ(CurrentPlayer(), c.current ? c.current : "(none)");
    EXPECT_EQ(game->GetParamValue("ShowHints").ToString(), c.expected)
        << (c.current ? c.current : "(none)");
    game->Done();
    // The game is released so the next case starts from a new instance.
    game = nullptr;
  }
}

}  // namespace
