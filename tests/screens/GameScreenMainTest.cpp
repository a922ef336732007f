// The main menu: the shared documents it publishes, the new player's road (new-player
// screen, difficulty, the play mode stored in the profile), the start button and the play
// screen's requests to be shown again.

#include <gtest/gtest.h>

#include "foundation/MultiLanguages.h"
#include "foundation/Params.h"
#include "gameplay/Tv2UserGameData.h"
#include "screens/ScreensRegistration.h"
#include "screens/Tv2GameScreenMain.h"
#include "tests/support/FakeScreenOwner.h"
#include "tests/support/GameplayFixture.h"
#include "tests/support/WarningCapture.h"

namespace {

// Tests the main menu screen by building a game with the menu, new-player, difficulty and play
// screens, then driving it the way the screens would. StartMenu must run first, then ShowMenu,
// which sets `menu`; Click needs `menu` to be set. CloseTop closes whatever screen is on top, with
// an optional result, which feeds the menu's reaction to a child closing. The tests cover several
// flows: the documents published as game parameters, the path from the new-player screen through
// the difficulty screen to a profile holding play_mode, the greeting text, and the start button
// that opens the play screen and swaps the music.
class MainMenu : public GameplayFixture {
 protected:
  // Registration runs before any test calls StartMenu, so it is in place when the XML names the
  // menu's screen class.
  MainMenu() { RegisterScreensClasses(); }
  // Strings set with SetString in one test would otherwise still be present in the next one.
  ~MainMenu() override { MultiLanguages()->ClearStrings(); }

  // The menu, its children and the play screen under the identifier PlayId.
  // WelcomeType: the type of the widget that greets the player.
  void StartMenu(const std::string& playId = "GS_Game",
                 const std::string& welcomeType = "test_box") {
    // Only the widget type varies; the name "welcome_message" is what the tests later look up with
    // FindWidget to read the greeting.
    const std::string welcome =
        "<widget type=\"" + welcomeType + R"(" name="welcome_message" extraparams="\text_utf8="/>)";
    // The start test expects "theme" to be stopped and "sub" to be played when the play screen
    // opens, and the reverse when the menu returns.
    Start(GameXml(ScreenXml("GS_Main",
                            R"(<musics><music name="music_background" resourcename="theme"/>
                                 <music name="sub" resourcename="sub"/></musics>
                               <widgets>)" +
                                welcome +
                                R"(
                                 <widget type="test_box" name="hide_desktop_screen"/>
                               </widgets>)",
                            "Tavelor2GameScreenMain") +
                  ScreenXml("GS_NewUser") + ScreenXml("GS_Dificult") + ScreenXml(playId)));
    // Profile saves go to the fixture's own folder, and engine->preferenceSaves counts them.
    engine->preferenceFolder = preferences.Path().string();
    Frame(16);
  }

  void ShowMenu() {
    // ASSERT in a void helper only leaves the helper; a failure is still reported and the test
    // stops at its next assertion.
    ASSERT_TRUE(game->ShowScreen("GS_Main", nullptr));
    // dynamic_cast yields null when GS_Main is not the main menu class, so a wrong class fails the
    // ASSERT below instead of crashing later.
    menu = dynamic_cast<TTavelor2GameScreenMain*>(
        game->GetScreens()->GetScreen(Variant("GS_Main")).get());
    ASSERT_TRUE(menu);
  }

  void CloseTop(const std::string& result = {}) {
    std::vector<std::string> stack = Stack();
    ASSERT_FALSE(stack.empty());
    // An empty result closes with no parameters; otherwise the string is parsed, with entries
    // separated by a backslash, as in "user_name=Ann\\play_mode=1".
    game->CloseScreen(game->GetScreens()->GetScreen(Variant(stack.back())).get(),
                      result.empty() ? nullptr : ParamsFromString(result));
  }

  void Click(const std::string& name, int32_t code = 1) {
    // The menu goes only by the sender's name and the event code; in the start test, code 2 leaves
    // the stack alone and the default 1 opens the play screen.
    Ref<TestBoxWidget> sender = TAbstractObject::Create<TestBoxWidget>();
    sender->SetName(name);
    menu->OnWidgetEvent(sender.get(), code, 0);
  }

  // The root element's name and the "play_mode" of a profile's storage.
  static std::pair<std::string, std::string> StoredPlayMode(const Ref<IUserProfile>& profile) {
    std::string problem;
    Ref<IHierStorageRoot> storage = ParseDataText(profile->GetDataStorage(), problem);
    // When parsing fails, the pair holds "?" and the parser's message, so a failed comparison
    // shows why.
    if (!storage) return {"?", problem};
    return {storage->GetName(), ReadXmlStr(Ref<IHierStorage>(storage.get()), "play_mode")};
  }

  TTavelor2GameScreenMain* menu = nullptr;
};

}  // namespace

TEST_F(MainMenu, PublishesTheSharedDocumentsAndWithdrawsThem) {
  WriteData("data\\ini\\scenes.ini", R"(<scene_defs><scene_def name="market"/></scene_defs>)");
  WriteData("data\\ini\\categories.ini", R"(<categories><category name="tea"/></categories>)");
  WriteData("data\\ini\\participants.ini",
            R"(<participants><participant name="odile"/></participants>)");
  StartMenu();
  ShowMenu();
  // Each of the three data files written above must turn into a non-clear parameter while the menu
  // is shown.
  for (const char* name : {"scene_defs", "categories", "participants"})
    EXPECT_FALSE(game->GetParamValue(name).IsClear()) << name;
  // The categories parameter must hold an interface that supports ICategoryCollection, not just
  // any value.
  Ref<ICategoryCollection> categories =
      Supports<ICategoryCollection>(game->GetParamValue("categories").RawInterface());
  ASSERT_TRUE(categories);
  // Done is what withdraws the parameters; two of the three are checked afterwards.
  game->Done();
  EXPECT_TRUE(game->GetParamValue("categories").IsClear());
  EXPECT_TRUE(game->GetParamValue("scene_defs").IsClear());
}

TEST_F(MainMenu, AMissingDocumentIsSaidAndLeavesItsParameterUnset) {
  WarningCapture warnings;
  WriteData("data\\ini\\scenes.ini", R"(<scene_defs><scene_def name="market"/></scene_defs>)");
  // categories.ini is never written and participants.ini is cut short; the two warnings are
  // expected in that order, each naming its file, while scene_defs still loads.
  WriteData("data\\ini\\participants.ini", "<participants");
  StartMenu();
  ShowMenu();
  EXPECT_FALSE(game->GetParamValue("scene_defs").IsClear());
  EXPECT_TRUE(game->GetParamValue("categories").IsClear());
  EXPECT_TRUE(game->GetParamValue("participants").IsClear());
  ASSERT_EQ(warnings.Lines().size(), 2u);
  EXPECT_NE(warnings.Lines()[0].find("categories.ini"), std::string::npos) << warnings.Lines()[0];
  EXPECT_NE(warnings.Lines()[1].find("participants.ini"), std::string::npos) << warnings.Lines()[1];
}

TEST_F(MainMenu, WithoutAPlayerTheNewPlayerScreenOpensOnceAShowing) {
  StartMenu();
  ShowMenu();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"GS_Main", "GS_NewUser"}));
  // The new-player screen is told it is Necessary, since no profile is current.
  EXPECT_EQ(Screen("GS_NewUser")->GetShowParams()->GetValue("Necessary").ToBool(), true);
  CloseTop();  // cancelled
  EXPECT_EQ(Stack(), (std::vector<std::string>{"GS_Main"}));
  EXPECT_TRUE(game->GetUserProfiles()->GetCurrent() == nullptr);
}

TEST_F(MainMenu, ANewPlayerGetsThePlayModeInTheProfile) {
  MultiLanguages()->SetString("welcome", "Welcome, %username%!");
  StartMenu();
  ShowMenu();
  CloseTop("user_name=Ann");
  ASSERT_EQ(Stack(), (std::vector<std::string>{"GS_Main", "GS_Dificult"}));
  EXPECT_EQ(DescribeParams(Screen("GS_Dificult")->GetShowParams()), "user_name=Ann;");
  // Saves are counted just before the last close, so the check below shows that this close saved
  // the profiles.
  const int saves = engine->preferenceSaves;
  // The difficulty screen's result carries the name on together with play_mode; this close is what
  // creates the profile, writes play_mode=1 under a "gamescreen" root, saves the profiles and
  // refills the greeting's %username%.
  CloseTop("user_name=Ann\\play_mode=1");

  Ref<IUserProfile> ann = game->GetUserProfiles()->GetCurrent();
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->GetName(), "Ann");
  EXPECT_EQ(StoredPlayMode(ann), (std::pair<std::string, std::string>{"gamescreen", "1"}));
  EXPECT_GT(engine->preferenceSaves, saves) << "the profiles are saved";
  EXPECT_EQ(menu->FindWidget("welcome_message")->GetProperty("text_utf8").ToString(),
            "Welcome, Ann!");
  Ref<TUserGameData> progress = TAbstractObject::Create<TUserGameData>();
  // Reading the value back through TUserGameData checks that the stored format is one the progress
  // code understands.
  progress->AttachProfile(ann);
  EXPECT_EQ(progress->GetPlayMode(), 1) << "the progress reads the new player's storage";
}

// The greeting's text widget expands what it is given: the player's name in it stays
// what was typed, and no language key is looked for in it.
TEST_F(MainMenu, APlayersNameInTheGreetingIsText) {
  WarningCapture warnings;
  MultiLanguages()->SetString("welcome", "Welcome, %username%!");
  StartMenu("GS_Game", "text_widget");
  // A name full of percent signs checks that the name is inserted into the greeting as it stands.
  game->GetUserProfiles()->GetOrCreate("100%s%x%");
  game->GetUserProfiles()->SetCurrent("100%s%x%");
  ShowMenu();
  EXPECT_EQ(menu->FindWidget("welcome_message")->GetProperty("text_utf8").ToString(),
            "Welcome, 100%s%x%!");
  for (const std::string& line : warnings.Lines())
    EXPECT_EQ(line.find("no text for the key"), std::string::npos) << line;
}

TEST_F(MainMenu, APlayersOtherStoredValuesAreKept) {
  StartMenu();
  Ref<IUserProfile> bob = game->GetUserProfiles()->GetOrCreate("Bob");
  // Bob's storage already has its own root and other values; writing play_mode must keep the root
  // name, Level and scores, and change only play_mode from 0 to 1.
  bob->SetDataStorage(R"(<usergamedata Level="3" scores="50" play_mode="0"/>)");
  TTavelor2GameScreenMain::WriteProfilePlayMode(game.get(),
                                                ParamsFromString("user_name=Bob\\play_mode=1"));
  EXPECT_EQ(game->GetUserProfiles()->GetCurrent(), bob);
  EXPECT_EQ(StoredPlayMode(bob), (std::pair<std::string, std::string>{"usergamedata", "1"}));
  Ref<TUserGameData> progress = TAbstractObject::Create<TUserGameData>();
  progress->AttachProfile(bob);
  EXPECT_EQ(progress->GetLevel(), 3);
  EXPECT_EQ(progress->GetScores(), 50);

  // Nothing to go by: nothing changes.
  TTavelor2GameScreenMain::WriteProfilePlayMode(game.get(), ParamsFromString("play_mode=0"));
  TTavelor2GameScreenMain::WriteProfilePlayMode(nullptr, ParamsFromString("user_name=Cy"));
  EXPECT_FALSE(game->GetUserProfiles()->GetItem(Variant("Cy")));
  EXPECT_EQ(game->GetUserProfiles()->GetCurrent(), bob);
}

TEST_F(MainMenu, StartOpensThePlayScreenWhichComesBackForAnotherTask) {
  // The loop runs once for each play screen id, "GS_Game" and "gs_game"; the menu must open
  // whichever one the XML names.
  for (const char* playId : {"GS_Game", "gs_game"}) {
    StartMenu(playId);
    game->GetUserProfiles()->GetOrCreate("Mira");
    game->GetUserProfiles()->SetCurrent("Mira");
    ShowMenu();
    Click("button_start", 2);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"GS_Main"})) << "clicks only";
    // The music logs are cleared so that only the effects of the start click are compared.
    engine->playedMusic.clear();
    engine->stoppedMusic.clear();
    Click("button_start");
    ASSERT_EQ(Stack(), (std::vector<std::string>{"GS_Main", playId}));
    EXPECT_EQ(DescribeParams(Screen(playId)->GetShowParams()), "show_diary=1;tab=-1;debug_mode=0;");
    EXPECT_EQ(engine->stoppedMusic, (std::vector<std::string>{"theme"}));
    EXPECT_EQ(engine->playedMusic, (std::vector<std::string>{"sub"}));

    // A play screen that closes with case and task is shown again at once with just those
    // parameters, and the menu music is not resumed.
    CloseTop("case=c1\\task=t2");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"GS_Main", playId})) << playId;
    EXPECT_EQ(DescribeParams(Screen(playId)->GetShowParams()), "case=c1;task=t2;");
    EXPECT_EQ(engine->playedMusic, (std::vector<std::string>{"sub"})) << "the menu music waits";

    CloseTop();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"GS_Main"}));
    // Closing without a result returns to the menu: "sub" is stopped and "theme" plays again.
    EXPECT_EQ(engine->stoppedMusic, (std::vector<std::string>{"theme", "sub"}));
    EXPECT_EQ(engine->playedMusic, (std::vector<std::string>{"sub", "theme"}));
    game->Done();
    // The game is dropped so that the next iteration's StartMenu builds a fresh one.
    game = nullptr;
  }
}
