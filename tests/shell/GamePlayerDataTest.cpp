// The game keeps the player data: made with the game, loaded at its start, the profiles
// saved at its end.

#include "foundation/GameDeclarations.h"
#include "shell/PlayerProgress.h"
#include "tests/shell/PlayerDataTestSupport.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScopedFileKeys.h"

namespace {

// Fixture configuring two high-score tables and two level-record tables, an empty profile key
// list, and the preferences folder the game reads and writes. The destructor restores the two
// table settings it replaced.
class GamePlayerData : public GameFixture {
 protected:
  // Copies the current table settings first, so the destructor can put them back whatever the test
  // changes; index 0 holds high scores, index 1 level records.
  GamePlayerData() : savedTables_{HighScoreTableParams, LevelRecordTableParams} {
    EditSettings().highScoreTableParams = kHighScoreTables;
    EditSettings().levelRecordTableParams = kLevelRecordTables;
    keys_.keys.userProfiles.clear();
    engine->preferenceFolder = preferences.Path().string();
  }
  ~GamePlayerData() override {
    EditSettings().highScoreTableParams = savedTables_[0];
    EditSettings().levelRecordTableParams = savedTables_[1];
  }

 private:
  std::string savedTables_[2];
  ScopedFileKeys keys_;
};

}  // namespace

// users.dat is written before any game exists, so only a started game can have read it.
TEST_F(GamePlayerData, MadeWithTheGameLoadedAtTheStartProfilesSavedAtTheEnd) {
  const std::string users =
      R"(<userprofiles current_user_profile_name="Ann"><userprofile name="Ann"><params/>)"
      R"(</userprofile></userprofiles>)";
  preferences.Write("users.dat", users);
  // Load only makes the game: both collections have their two tables, and the profiles stay empty
  // even though users.dat exists.
  Ref<TGame> made = Load(GameXml(""));
  ASSERT_TRUE(made->GetHighScores());
  EXPECT_EQ(made->GetHighScores()->GetTables()->Count(), 2);
  EXPECT_EQ(made->GetLevelRecords()->GetTables()->Count(), 2);
  ASSERT_TRUE(made->GetUserProfiles());
  EXPECT_EQ(made->GetUserProfiles()->Count(), 0);

  // Start loads users.dat, so Ann is the current profile.
  Start(GameXml(""));
  Ref<IUserProfileCollection> profiles = game->GetUserProfiles();
  ASSERT_TRUE(profiles->GetCurrent());
  EXPECT_EQ(profiles->GetCurrent()->GetName(), "Ann");
  profiles->GetOrCreate("Bob");

  // Done saves the profiles: Bob is appended after Ann. No high-score or record file is written.
  game->Done();
  game = nullptr;
  EXPECT_EQ(preferences.Read("users.dat"),
            R"(<userprofiles current_user_profile_name="Ann"><userprofile name="Ann"><params/>)"
            R"(</userprofile><userprofile name="Bob"><params/></userprofile></userprofiles>)");
  EXPECT_FALSE(std::filesystem::exists(preferences / "highscores.dat"));
  EXPECT_FALSE(std::filesystem::exists(preferences / "records.dat"));
}

// Every save of player data goes through one seam, which writes the files it is asked for
// and nothing without a game.
TEST_F(GamePlayerData, OneSeamSavesWhatItIsAskedFor) {
  Start(GameXml(""));
  struct Case {
    // A bit mask of pd flags that chooses which files one save writes.
    uint8_t what;
    bool users, scores, records;
  } cases[] = {
      {pdProfiles, true, false, false},
      {pdHighScores, false, true, false},
      {pdLevelRecords, false, false, true},
      {pdHighScores | pdLevelRecords | pdProfiles, true, true, true},
  };
  auto saved = [&](const char* name) { return std::filesystem::exists(preferences / name); };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.what));
    // The files are removed before every case, so existence shows what this one call wrote.
    for (const char* name : {"users.dat", "highscores.dat", "records.dat"})
      std::filesystem::remove(preferences / name);
    SavePlayerProgress(game.get(), c.what);
    EXPECT_EQ(saved("users.dat"), c.users);
    EXPECT_EQ(saved("highscores.dat"), c.scores);
    EXPECT_EQ(saved("records.dat"), c.records);
  }
  std::filesystem::remove(preferences / "users.dat");
  // Without a game and with no flags given, nothing is written.
  SavePlayerProgress(nullptr);
  EXPECT_FALSE(saved("users.dat"));
}
