// The high scores: the untimed table first, the mode buttons switching tables, and the
// cleared tables after the query is answered yes.

#include "foundation/GameDeclarations.h"
#include "foundation/MultiLanguages.h"
#include "screens/Tv2GameScreenHighScores.h"
#include "tests/screens/MenuScreensFixture.h"

namespace {

// Keeps the settings' table description and installs two tables, named 0 and 1, each with up to 10
// rows of Score and Player. The preference folder set here is the one where highscores.dat is
// checked later.
class HighScores : public MenuScreensFixture {
 protected:
  HighScores() : savedTables_(HighScoreTableParams) {
    EditSettings().highScoreTableParams =
        "record_table={name=0\\max_records=10\\record_structure={param=Score\\param=Player}}\\"
        "record_table={name=1\\max_records=10\\record_structure={param=Score\\param=Player}}";
    engine->preferenceFolder = preferences.Path().string() + "/";
    engine->programFolder = program.Path().string() + "/";
    // The play_mode labels the screen's label shows: table 0 reads Classic and table 1 reads
    // Relax.
    MultiLanguages()->SetString("play_mode0", "Classic");
    MultiLanguages()->SetString("play_mode1", "Relax");
  }
  // Restores the saved description and drops the strings, so tests that run later see the settings
  // unchanged.
  ~HighScores() override {
    EditSettings().highScoreTableParams = savedTables_;
    MultiLanguages()->ClearStrings();
  }

  // A grid, the mode label and the two mode buttons, with the clear-query screen started beside
  // them; the high scores are shown last.
  void StartHighScores() {
    std::string window = R"(<widgets><widget type="HighScoresGridControl"
                            name="high_scores_grid" width="100" height="100" visible="yes"/>
                            <widget type="text_widget" name="label_playmode" visible="yes"/>)" +
                         Button("button_classic") + Button("button_relax") + "</widgets>";
    StartScreens(ScreenXml("GS_HighScores", window, "Tavelor2GameScreenHighScores") +
                 ScreenXml("GS_ClearHighScores"));
    ShowAndSettle("GS_HighScores");
  }
  // A raw pointer to the table, used only to compare identity with what the grid shows.
  IInterface* Table(int index) {
    return Ref<IInterface>(game->GetHighScores()->GetTables()->GetItem(Variant(index)).get()).get();
  }
  // The table the grid holds in its recordtable property.
  IInterface* Shown() {
    return Find("GS_HighScores", "high_scores_grid")
        ->GetProperty("recordtable")
        .RawInterface()
        .get();
  }
  // "classic", "relax" or both: the visible mode buttons; then the label.
  std::string Looks() {
    // Lists the visible buttons, then the label, for example "classic Relax" while table 1 is
    // shown.
    std::string looks;
    if (Find("GS_HighScores", "button_classic")->IsVisible()) looks += "classic ";
    if (Find("GS_HighScores", "button_relax")->IsVisible()) looks += "relax ";
    return looks + Find("GS_HighScores", "label_playmode")->GetProperty("text_utf8").ToString();
  }
  int Rows(int table) {
    return game->GetHighScores()->GetTables()->GetItem(Variant(table))->GetRecords()->Count();
  }
  // Adds a row of the score and the player Ann; the ASSERT stops the helper if the tables refuse
  // the row.
  void AddScore(const std::string& table, int score) {
    Ref<IParamCollection> row = SingleParam("Score", Variant(score));
    row->SetValue("Player", Variant("Ann"));
    ASSERT_TRUE(game->GetHighScores()->AddRecordMatched(row, table));
  }

  // Temporary folder that the engine's program folder points at.
  TempFolder program;

 private:
  std::string savedTables_;
};

// The untimed table 1 comes first, with only the classic button offered. Each button shows the
// other table and swaps which button is visible, and an event code other than a click leaves the
// table unchanged.
TEST_F(HighScores, TheUntimedTableFirstThenTheButtonsSwitch) {
  StartHighScores();
  EXPECT_EQ(Shown(), Table(1));
  EXPECT_EQ(Looks(), "classic Relax");
  Send("GS_HighScores", "button_classic");
  EXPECT_EQ(Shown(), Table(0));
  EXPECT_EQ(Looks(), "relax Classic");
  Send("GS_HighScores", "button_relax", 2);  // not a click
  EXPECT_EQ(Shown(), Table(0));
  Send("GS_HighScores", "button_relax");
  EXPECT_EQ(Shown(), Table(1));
  EXPECT_EQ(Looks(), "classic Relax");
}

// One row in each table; "button_no" keeps both rows and "button_yes" then empties both tables.
// The file must exist in the preferences, and only the clear screen is closed.
TEST_F(HighScores, AYesToTheQueryClearsAndSavesTheTables) {
  StartHighScores();
  AddScore("0", 300);
  AddScore("1", 200);
  for (const char* answer : {"button_no", "button_yes"}) {
    ASSERT_TRUE(game->ShowScreen("GS_ClearHighScores", nullptr));
    game->CloseScreen(Slave("GS_ClearHighScores"), SingleParam("Button", Variant(answer)));
    bool cleared = std::string(answer) == "button_yes";
    EXPECT_EQ(Rows(0), cleared ? 0 : 1) << answer;
    EXPECT_EQ(Rows(1), cleared ? 0 : 1) << answer;
  }
  EXPECT_TRUE(std::filesystem::exists(preferences / "highscores.dat"));
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_HighScores"}));
}

}  // namespace
