// The gallery screen: a game played once opens afresh, the ticks are the current player's,
// and a skip earns none.

#include <gtest/gtest.h>

#include "minigames/MiniGamesRegistration.h"
#include "platform/InputConstants.h"
#include "shell/PlayerDataInterfaces.h"
#include "tests/support/GameFixture.h"
#include "widgets/WidgetsRegistration.h"

namespace {

class GalleryScreen : public GameFixture {
 protected:
  GalleryScreen() {
    RegisterWidgetsClasses();
    RegisterMiniGamesClasses();
  }
  // One entry as the gallery's data has it: its open button at (0, 0), its tick, and its
  // stage with a "piece" the game moves, the skip button at (100, 0) and the back button
  // at (200, 0). The skip shows the tick and closes the stage at once. With Winning, the
  // game already shows its win (its child "win").
  void StartGallery(bool winning = false) {
    const std::string button =
        R"(type="ButtonControl" width="20" height="20" visible="yes" enabled="yes"
           mousestop="yes" actiontype="change_props")";
    const std::string window =
        R"(<widgets><widget type="group_widget" name="entries" visible="yes" mousestop="yes">
             <widgets><widget type="group_widget" name="entry_a" visible="yes" mousestop="yes">
               <widgets>
                 <widget name="open" )" +
        button + R"( props_to_change="\../z=50\../stage/visible=1\../stage/paused=0"/>
                 <widget type="image_widget" name="tick" anchor_left="40" width="8" height="8"/>
                 <widget type="group_widget" name="stage" paused="yes" mousestop="yes">
                   <widgets>
                     <widget type="image_widget" name="piece" width="4" height="4"
                             anchor_top="100" visible="yes"/>
                     <widget type="group_widget" name="minigame_a" visible="yes"><widgets>)" +
        std::string(winning ? R"(<widget type="image_widget" name="win"/>)" : "") +
        R"(</widgets></widget>
                     <widget name="button_skip" anchor_left="100" )" +
        button + R"( props_to_change="\../../tick/visible=1\../visible=0"/>
                     <widget name="button_back" anchor_left="200" )" +
        button + R"( props_to_change="\../visible=0"/>
                   </widgets>
                 </widget>
               </widgets></widget></widgets></widget></widgets>)";
    Start(GameXml(ScreenXml("GS_Main", Box("main", 0, 0, 8, 8)) +
                      ScreenXml("GS_Gallery", window, "MiniGameGalleryScreen"),
                  R"(maings="GS_Main")"));
    Frame(16);
  }
  void SetPlayer(const std::string& name) {
    Ref<IUserProfileCollection> profiles = game->GetUserProfiles();
    profiles->GetOrCreate(name);
    profiles->SetCurrent(name);
  }
  void Show() {
    game->ShowScreen("GS_Gallery", nullptr);
    Frame(300);  // past the input guard
  }
  // The gallery left and shown again for another player.
  void ShowFor(const std::string& player) {
    if (IGameScreenSlave* gallery = Slave("GS_Gallery")) game->CloseScreen(gallery, nullptr);
    Frame(16);
    Frame(16);
    SetPlayer(player);
    Show();
  }
  void Click(int x, int y) {
    game->HandleMouse(input::kLeftButtonDown, {x + 5, y + 5}, 0);
    game->HandleMouse(input::kLeftButtonUp, {x + 5, y + 5}, 0);
    Frame(16);
  }
  // What the game's win does in the data: the tick shown, the stage closed.
  void Win() {
    Find("GS_Gallery", "entries/entry_a/tick")->SetVisible(true);
    Find("GS_Gallery", "entries/entry_a/stage")->SetVisible(false);
    Frame(16);
  }
  bool Visible(const std::string& path) { return Find("GS_Gallery", path)->IsVisible(); }
  std::string Won(const std::string& player) {
    return game->GetUserProfiles()->GetItem(Variant(player))->GetParams()
        ->GetValue("gallery_won", Variant(""))
        .ToString();
  }
};

TEST_F(GalleryScreen, AWinTicksForItsPlayerOnlyAndASkipTicksNothing) {
  StartGallery();
  SetPlayer("Ann");
  Show();
  EXPECT_FALSE(Visible("entries/entry_a/tick"));
  Click(0, 0);
  ASSERT_TRUE(Visible("entries/entry_a/stage"));
  Win();
  EXPECT_TRUE(Visible("entries/entry_a/tick"));
  EXPECT_EQ(Won("Ann"), "entry_a;");

  ShowFor("Bo");
  EXPECT_FALSE(Visible("entries/entry_a/tick")) << "Ann's tick is not Bo's";
  Click(0, 0);
  Click(100, 0);  // skip
  EXPECT_FALSE(Visible("entries/entry_a/stage"));
  EXPECT_FALSE(Visible("entries/entry_a/tick")) << "a skip earns no tick";
  EXPECT_EQ(Won("Bo"), "");
  // Won after all, once opened afresh: the tick is earned.
  Click(0, 0);
  Win();
  EXPECT_EQ(Won("Bo"), "entry_a;");

  ShowFor("Ann");
  EXPECT_TRUE(Visible("entries/entry_a/tick")) << "Ann's tick again";
  // Skipping a game already won keeps its tick, and the list is not written twice.
  Click(0, 0);
  Click(100, 0);
  EXPECT_TRUE(Visible("entries/entry_a/tick"));
  EXPECT_EQ(Won("Ann"), "entry_a;");
}

TEST_F(GalleryScreen, ASkipClickedWhileAWinIsHeldTakesNothingFromIt) {
  StartGallery(true);
  SetPlayer("Ann");
  Show();
  Click(0, 0);
  Click(100, 0);  // skip, on view while the win plays
  EXPECT_TRUE(Visible("entries/entry_a/tick"));
  EXPECT_EQ(Won("Ann"), "entry_a;");
}

TEST_F(GalleryScreen, APlayedGameOpensAfresh) {
  StartGallery();
  SetPlayer("Ann");
  Show();
  Click(0, 0);
  Ref<IWidget> first = Find("GS_Gallery", "entries/entry_a");
  Find("GS_Gallery", "entries/entry_a/stage/piece")->SetAnchorTop(7);  // the game moved it
  Click(200, 0);  // back
  ASSERT_FALSE(Visible("entries/entry_a/stage"));
  EXPECT_EQ(Find("GS_Gallery", "entries/entry_a").get(), first.get()) << "kept while closed";

  Click(0, 0);
  Ref<IWidget> again = Find("GS_Gallery", "entries/entry_a");
  EXPECT_NE(again.get(), first.get());
  EXPECT_TRUE(Visible("entries/entry_a/stage")) << "opened as its button opens it";
  EXPECT_FALSE(Find("GS_Gallery", "entries/entry_a/stage")->IsPaused());
  EXPECT_EQ(Find("GS_Gallery", "entries/entry_a/stage/piece")->GetAnchorTop(), 100);
  EXPECT_EQ(game->GetTopScreenName(), "GS_Gallery");
}

}  // namespace
