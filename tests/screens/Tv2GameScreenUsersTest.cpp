// The game's players: a new player chooses the play mode and is not made current;
// deleting asks for a new player when none is left, and deletes only players' rows.

#include "foundation/MultiLanguages.h"
#include "screens/Tv2GameScreenUsers.h"
#include "tests/screens/MenuScreensFixture.h"
#include "tests/support/WarningCapture.h"
#include "widgets/ListBoxControl.h"

namespace {

// Tests the players screen GS_Users, whose window is built from XML as a profiles list box with
// ok, create and delete buttons, next to the new-player, optional difficulty and delete-question
// screens. Each test first calls StartUsers, which makes the named profiles, sets the current one
// and shows GS_Users. The test then presses buttons with Send and answers screens with Close,
// which first asserts that the named screen is on top. The list's row 0 is always the create
// caption and players follow in order, so the first player is row 1.
class Users : public MenuScreensFixture {
 protected:
  // The trailing slash matters because the engine appends file names to this folder; saves land in
  // the fixture's temporary folder and are counted in preferenceSaves.
  Users() { engine->preferenceFolder = preferences.Path().string() + "/"; }

  // With difficulty false, GS_Dificult is not registered, so creating a player skips the play-mode
  // choice and the new player gets play_mode 0.
  void StartUsers(const std::vector<std::string>& names, const std::string& current,
                  bool difficulty = true) {
    std::string window = R"(<widgets><widget type="ListBoxControl" name="listbox_profiles"
                            width="40" height="40" rowheight="10" enabled="yes" visible="yes"/>)" +
                         Button("button_ok") + Button("button_create") + Button("button_delete") +
                         "</widgets>";
    StartScreens(ScreenXml("GS_Users", window, "TV2GameScreenUsers") + ScreenXml("GS_NewUser") +
                 (difficulty ? ScreenXml("GS_Dificult") : std::string()) +
                 ScreenXml("GS_QueryDeleteProfile"));
    // Profiles are made before the screen is shown so that showing it fills the list with them.
    for (const std::string& name : names) Profiles()->GetOrCreate(name);
    Profiles()->SetCurrent(current);
    ShowAndSettle("GS_Users");
  }
  Ref<IUserProfileCollection> Profiles() { return game->GetUserProfiles(); }
  IListBoxControl* List() {
    return dynamic_cast<IListBoxControl*>(Find("GS_Users", "listbox_profiles").get());
  }
  Ids Rows() { return ListRows("GS_Users", "listbox_profiles"); }
  // Gives the parameters the screen was shown with, in the "name=value;" form the tests compare,
  // e.g. "user_name=Bram;", or "" when it was shown with none.
  std::string ShowParams(const std::string& id) {
    return DescribeParams(dynamic_cast<TGameScreen*>(Slave(id))->GetShowParams());
  }
  // The top-screen check keeps a result from going to a screen that is not the one waiting for an
  // answer.
  void Close(const std::string& id, const Ref<IParamCollection>& result) {
    ASSERT_EQ(game->GetTopScreenName(), id);
    game->CloseScreen(Slave(id), result);
  }
  // The question screen reports its answer as the pressed button's name under "Button".
  void AnswerDelete(const std::string& button) {
    Close("GS_QueryDeleteProfile", SingleParam("Button", Variant(button)));
  }
};

TEST_F(Users, ANewPlayerChoosesThePlayModeAndLeavesTheCurrentOne) {
  StartUsers({"Ann"}, "Ann");
  // Saves are counted before creating so that the later EXPECT_GT shows that adding a player
  // writes the preferences.
  int saves = engine->preferenceSaves;
  Send("GS_Users", "button_create");
  Close("GS_NewUser", SingleParam("user_name", Variant("Bram")));
  ASSERT_EQ(game->GetTopScreenName(), "GS_Dificult");
  EXPECT_EQ(ShowParams("GS_Dificult"), "user_name=Bram;");

  // The difficulty screen answers with both the name and the mode; play_mode 1 ends up in Bram's
  // storage as a gamescreen element.
  Ref<IParamCollection> chosen = SingleParam("user_name", Variant("Bram"));
  chosen->SetValue("play_mode", Variant(1));
  Close("GS_Dificult", chosen);
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_Users"}));
  EXPECT_EQ(CurrentPlayer(), "Ann");
  ASSERT_TRUE(Profiles()->GetItem(Variant("Bram")));
  EXPECT_EQ(Profiles()->GetItem(Variant("Bram"))->GetDataStorage(),
            R"(<gamescreen play_mode="1"/>)");
  // Bram's row is appended at index 2 and selected, while the current player stays Ann.
  EXPECT_EQ(Rows(), (Ids{NewUserCaption(), "Ann", "Bram"}));
  EXPECT_EQ(List()->GetSelected(), 2);
  EXPECT_GT(engine->preferenceSaves, saves);
}

TEST_F(Users, WithoutTheDifficultyScreenTheNewPlayerPlaysTimed) {
  StartUsers({"Ann"}, "Ann", false);
  Send("GS_Users", "button_create");
  Close("GS_NewUser", SingleParam("user_name", Variant("Bram")));
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_Users"}));
  ASSERT_TRUE(Profiles()->GetItem(Variant("Bram")));
  EXPECT_EQ(Profiles()->GetItem(Variant("Bram"))->GetDataStorage(),
            R"(<gamescreen play_mode="0"/>)");
  EXPECT_EQ(CurrentPlayer(), "Ann");
}

TEST_F(Users, APlayModeJoinsWhatTheStorageHolds) {
  StartUsers({"Ann"}, "Ann");
  // Storage with a different root element keeps its content; the mode is added as one more
  // attribute of that element.
  Profiles()->GetItem(Variant("Ann"))->SetDataStorage(R"(<usergamedata Level="4"/>)");
  ASSERT_TRUE(game->ShowScreen("GS_Dificult", nullptr));
  // The answer carries no play_mode, so the timed mode 0 is stored.
  Close("GS_Dificult", SingleParam("user_name", Variant("Ann")));  // timed by default
  EXPECT_EQ(Profiles()->GetItem(Variant("Ann"))->GetDataStorage(),
            R"(<usergamedata Level="4" play_mode="0"/>)");

  // A storage that cannot be read stays as it was, and says so.
  WarningCapture warnings;
  // An unclosed tag, which cannot be parsed.
  Profiles()->GetItem(Variant("Ann"))->SetDataStorage("<usergamedata");
  ASSERT_TRUE(game->ShowScreen("GS_Dificult", nullptr));
  Close("GS_Dificult", SingleParam("user_name", Variant("Ann")));
  EXPECT_EQ(Profiles()->GetItem(Variant("Ann"))->GetDataStorage(), "<usergamedata");
  EXPECT_EQ(warnings.Lines().size(), 1u);
}

TEST_F(Users, CancelledOrNamelessAnswersCreateNoOne) {
  StartUsers({"Ann"}, "Ann");
  Send("GS_Users", "button_create");
  // A null result stands for a cancelled new-player screen.
  Close("GS_NewUser", nullptr);
  EXPECT_EQ(game->GetTopScreenName(), "GS_Dificult") << "it closes itself without parameters";
  EXPECT_EQ(ShowParams("GS_Dificult"), "");
  // A play mode with no user_name must not create a player.
  Close("GS_Dificult", SingleParam("play_mode", Variant(1)));
  EXPECT_EQ(Profiles()->Count(), 1);
  EXPECT_EQ(Rows(), (Ids{NewUserCaption(), "Ann"}));
}

TEST_F(Users, DeletingTheLastPlayerAsksForANewOne) {
  StartUsers({"Ann"}, "Ann");
  ASSERT_EQ(List()->GetSelected(), 1);
  Send("GS_Users", "button_delete");
  AnswerDelete("button_yes");
  EXPECT_EQ(Profiles()->Count(), 0);
  EXPECT_EQ(CurrentPlayer(), "(none)");
  EXPECT_EQ(game->GetTopScreenName(), "GS_NewUser");
  // Necessary=True shows the new-player screen as one that must be answered, since no player is
  // left.
  EXPECT_EQ(ShowParams("GS_NewUser"), "Necessary=True;");
}

TEST_F(Users, ConfirmingADeleteWithoutAPlayersRowDeletesNothing) {
  StartUsers({"Ann", "Bob"}, "Ann");
  // Calls OnChildClosed directly, without showing the question, so the confirmation applies to
  // whatever row is selected at that moment.
  auto confirm = [&] {
    Slave("GS_Users")
        ->OnChildClosed("GS_QueryDeleteProfile", SingleParam("Button", Variant("button_yes")));
  };
  List()->SetSelected(0);  // the create row
  confirm();
  EXPECT_EQ(Profiles()->Count(), 2);
  EXPECT_EQ(Rows(), (Ids{NewUserCaption(), "Ann", "Bob"}));

  List()->ClearRows();  // no row at all
  confirm();
  EXPECT_EQ(Profiles()->Count(), 2);
  EXPECT_EQ(CurrentPlayer(), "Ann");
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_Users"}));

  // A player's row goes.
  game->CloseScreen(Slave("GS_Users"), nullptr);
  // Showing the screen again refills the list that ClearRows emptied.
  ShowAndSettle("GS_Users");
  // Row 2 is Bob, because row 0 is the create caption and row 1 is Ann.
  List()->SetSelected(2);
  confirm();
  EXPECT_EQ(Rows(), (Ids{NewUserCaption(), "Ann"}));
  EXPECT_FALSE(Profiles()->GetItem(Variant("Bob")));
}

}  // namespace
