/*
 * Tests how loading the three kinds of players' files (profiles, high scores, level records)
 * treats files that are damaged or only partly read. kPlayerData gives each kind its file name, a
 * pointer to its cipher key in TFileKeys, sample documents, and a loader that makes a fresh
 * object, loads it through the engine and returns how many things it holds. Each test writes
 * enciphered bytes into the fixture's preferences or program folder, loads them, and checks the
 * count, the ".damaged" copies and the warnings the fixture captures. A damaged file is moved
 * aside with one warning and loads as empty. A partly read file stays where it is and is copied
 * first. Table files that are damaged fall back to the program folder's copy.
 */
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "shell/HighScores.h"
#include "shell/LevelRecords.h"
#include "shell/UserProfile.h"
#include "tests/shell/PlayerDataTestSupport.h"

namespace fs = std::filesystem;

namespace {

// One kind of player data: its file, key, a valid document, and how much a fresh object
// holds after loading through the engine.
struct PlayerData {
  // File name inside the preferences folder, and inside the program folder for the table kinds.
  const char* file;
  // Pointer to a member of TFileKeys, applied as FileKeys().*data.key to get this kind's key
  // string for Encipher and Decipher.
  std::string TFileKeys::*key;
  const char* validXml;
  // Returns the number of loaded things; each validXml holds exactly one, so a valid file loads as
  // 1 and a damaged one as 0.
  std::function<int(IEngine*)> loadAndCount;
  // The valid document with its things one level deeper, with its item element misspelt,
  // and a document of another kind altogether: each holds something, nothing of it read.
  const char* unread[3];
  // The valid document and one more thing the game does not read.
  const char* partlyRead;
};

// Trace labels in the same order as PlayerData::unread; index 2, the other root, is the one whose
// warning names its document element.
const char* const kUnreadKinds[] = {"extra nesting", "misspelt item element", "other root"};

// Sums the records of every table, reaching the tables by position through Variant(i).
int CountRecords(IRecordTableCollection& tables) {
  int count = 0;
  for (int i = 0; i < tables.Count(); ++i)
    count += tables.GetItem(Variant(i))->GetRecords()->Count();
  return count;
}

// Sums the same way as the high-score version, reaching each table's records through
// TLevelRecordTable.
int CountRecords(ILevelRecordTableCollection& tables) {
  int count = 0;
  for (int i = 0; i < tables.Count(); ++i)
    count +=
        dynamic_cast<TLevelRecordTable*>(tables.GetItem(Variant(i)).get())->GetRecords()->Count();
  return count;
}

// In each partlyRead, the profiles give Bo a second params element, the high scores give table 1
// an extra element, and the records end with a second top-level highscores element.
const PlayerData kPlayerData[] = {
    {"users.dat",
     &TFileKeys::userProfiles,
     R"(<userprofiles current_user_profile_name="Ann"><userprofile name="Ann"/></userprofiles>)",
     [](IEngine* engine) {
       Ref<TUserProfileCollection> profiles = TAbstractObject::Create<TUserProfileCollection>();
       profiles->LoadFromFile(engine);
       // Checks while loading that a collection has no current player exactly when it is empty.
       EXPECT_EQ(profiles->Count() == 0, profiles->GetCurrent() == nullptr);
       return profiles->Count();
     },
     {R"(<userprofiles current_user_profile_name="Ann"><players><userprofile name="Ann">)"
      R"(<datastorage>&lt;usergamedata Level="9"/&gt;</datastorage></userprofile></players>)"
      R"(</userprofiles>)",
      R"(<userprofiles current_user_profile_name="Ann"><userprofle name="Ann"/></userprofiles>)",
      R"(<players><player name="Ann" level="9"/></players>)"},
     R"(<userprofiles current_user_profile_name="Bo"><userprofile name="Ann"/>)"
     R"(<userprofile name="Bo"><params/><params>)"
     R"(<param name="ShowHints" value="no"/></params></userprofile></userprofiles>)"},
    {"highscores.dat",
     &TFileKeys::highScores,
     R"(<highscores><recordtables><recordtable name="0"><records><record><params>)"
     R"(<param name="Score">5</param></params></record></records></recordtable>)"
     R"(</recordtables></highscores>)",
     [](IEngine* engine) {
       Ref<THighScores> scores = TAbstractObject::Create<THighScores>(kHighScoreTables);
       scores->LoadFromFile(engine, false);
       return CountRecords(*scores->GetTables());
     },
     {R"(<highscores><recordtables><recordtable name="0"><records><group><record><params>)"
      R"(<param name="Score">5</param></params></record></group></records></recordtable>)"
      R"(</recordtables></highscores>)",
      R"(<highscores><recordtables><recordtable name="0"><records><recrd><params>)"
      R"(<param name="Score">5</param></params></recrd></records></recordtable>)"
      R"(</recordtables></highscores>)",
      R"(<scores><table name="0"><row score="5"/></table></scores>)"},
     R"(<highscores><recordtables><recordtable name="0"><records><record><params>)"
     R"(<param name="Score">5</param></params></record></records></recordtable>)"
     R"(<recordtable name="1"><records><record><params><param name="Scor">7</param>)"
     R"(</params></record></records><extra/></recordtable></recordtables></highscores>)"},
    {"records.dat",
     &TFileKeys::levelRecords,
     R"(<highscores><levelrecordtables><levelrecordtable name="0"><levelrecords>)"
     R"(<levelrecord name="1"/></levelrecords></levelrecordtable></levelrecordtables>)"
     R"(</highscores>)",
     [](IEngine* engine) {
       Ref<TLevelRecords> records = TAbstractObject::Create<TLevelRecords>(kLevelRecordTables);
       records->LoadFromFile(engine);
       return CountRecords(*records->GetTables());
     },
     {R"(<highscores><levelrecordtables><levelrecordtable name="0"><levelrecords><group>)"
      R"(<levelrecord name="1"/></group></levelrecords></levelrecordtable></levelrecordtables>)"
      R"(</highscores>)",
      R"(<highscores><levelrecordtables><levelrecordtable name="0"><levelrecords>)"
      R"(<levelrecrd name="1"/></levelrecords></levelrecordtable></levelrecordtables>)"
      R"(</highscores>)",
      R"(<records><level number="1" time="20"/></records>)"},
     R"(<highscores><levelrecordtables><levelrecordtable name="0"><levelrecords>)"
     R"(<levelrecord name="1"/></levelrecords></levelrecordtable></levelrecordtables>)"
     R"(</highscores><highscores/>)"},
};

// Plain substring search; the warnings are matched by pieces, not whole lines.
bool Mentions(const std::string& line, const std::string& text) {
  return line.find(text) != std::string::npos;
}

}  // namespace

class DamagedPlayerFilesTest : public PlayerDataTest {
 protected:
  // Full path of a file in the preferences folder, as it appears in warnings.
  std::string Pref(const std::string& name) const { return preferences / name; }
};

// Every valid document loads one thing and warns about nothing.
TEST_F(DamagedPlayerFilesTest, ValidFilesLoad) {
  for (const PlayerData& data : kPlayerData) {
    preferences.Write(data.file, Encipher(data.validXml, FileKeys().*data.key));
    EXPECT_EQ(data.loadAndCount(engine.get()), 1) << data.file;
  }
  EXPECT_TRUE(warnings.Lines().empty());
}

TEST_F(DamagedPlayerFilesTest, DamagedFileIsMovedAsideWithOneWarningAndEmptyData) {
  struct Damage {
    const char* what;
    // A null bytes function puts a folder with a file inside it where the file should be.
    std::function<std::string(const PlayerData&)> bytes;  // nullptr: a folder
  } damages[] = {
      {"truncated hex",
       [](const PlayerData& data) {
         std::string hex = Encipher(data.validXml, FileKeys().*data.key);
         // Keeps two thirds of the hex, rounded down through the division first; e.g. 301
         // characters give 301/3 = 100, times 2 = 200.
         return hex.substr(0, hex.size() / 3 * 2);
       }},
      {"text that is not hex", [](const PlayerData&) { return std::string("not a saved game"); }},
      {"the wrong key",
       [](const PlayerData& data) { return Encipher(data.validXml, "someone-elses-key"); }},
      {"hex of text that is not XML",
       [](const PlayerData& data) {
         return Encipher("plain words, no markup", FileKeys().*data.key);
       }},
      {"an empty file", [](const PlayerData&) { return std::string(); }},
      {"a folder in the file's place", nullptr},
  };
  for (const PlayerData& data : kPlayerData) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(data.file) + ": " + damage.what);
      std::string path = Pref(data.file);
      std::string bytes;
      if (damage.bytes) {
        bytes = damage.bytes(data);
        preferences.Write(data.file, bytes);
      } else {
        // A folder with the file's name, so reading it as a file must fail.
        preferences.Write(std::string(data.file) + "/inside", "kept");
      }
      // Both are cleared before loading so that only this load's warning is counted.
      warnings.Clear();
      ResetWarnings();

      EXPECT_EQ(data.loadAndCount(engine.get()), 0);

      std::string copy = path + ".damaged";
      // symlink_status also finds a dangling link at the path, so this shows that nothing at all
      // is left there.
      EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
      if (damage.bytes) {
        // The moved-aside copy holds exactly the bytes that were written.
        EXPECT_EQ(preferences.Read(std::string(data.file) + ".damaged"), bytes);
      } else {
        EXPECT_EQ(preferences.Read(std::string(data.file) + ".damaged/inside"), "kept");
      }
      ASSERT_EQ(warnings.Lines().size(), 1u);
      const std::string& line = warnings.Lines()[0];
      EXPECT_TRUE(Mentions(line, "warning: " + path + ": damaged (")) << line;
      EXPECT_TRUE(Mentions(line, "moved aside to " + copy)) << line;
      // The copy is removed so that the next case's copy again gets the plain ".damaged" name, not
      // a numbered one.
      fs::remove_all(copy);
    }
  }
}

// A file that parses but gives the game nothing, while it holds something, would be
// saved over by an empty one at the end of the run: it is damaged.
TEST_F(DamagedPlayerFilesTest, AFileOfWhichNothingIsReadIsDamaged) {
  for (const PlayerData& data : kPlayerData) {
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(std::string(data.file) + ": " + kUnreadKinds[kind]);
      std::string path = Pref(data.file);
      std::string bytes = Encipher(data.unread[kind], FileKeys().*data.key);
      preferences.Write(data.file, bytes);
      warnings.Clear();
      ResetWarnings();

      EXPECT_EQ(data.loadAndCount(engine.get()), 0);

      // A file of which nothing is read is moved, not copied, so no file of that name is left to
      // be saved over.
      EXPECT_FALSE(fs::exists(path));
      EXPECT_EQ(preferences.Read(std::string(data.file) + ".damaged"), bytes);
      ASSERT_EQ(warnings.Lines().size(), 1u);
      const std::string& line = warnings.Lines()[0];
      EXPECT_TRUE(Mentions(line, "warning: " + path + ": damaged (nothing in it is read: "))
          << line;
      // The other-root document is described by its root element; the other two by what the game
      // does not read.
      EXPECT_TRUE(
          Mentions(line, kind == 2 ? "its document element is <" : "which the game does not read"))
          << line;
      EXPECT_TRUE(Mentions(line, "moved aside to " + path + ".damaged")) << line;
      // Removing the copy keeps the next kind's copy at the plain name.
      fs::remove(path + ".damaged");
    }
  }
}

// What the game saves for empty data, and empty files of the right root, are no damage.
TEST_F(DamagedPlayerFilesTest, EmptyFilesOfTheRightShapeReadAsEmpty) {
  // Saving empty objects writes the documents the game itself makes for empty data; the loop reads
  // these back.
  Ref<TUserProfileCollection> profiles = TAbstractObject::Create<TUserProfileCollection>();
  profiles->SaveToFile(engine.get());
  Ref<THighScores> scores = TAbstractObject::Create<THighScores>(kHighScoreTables);
  scores->SaveToFile(engine.get());
  Ref<TLevelRecords> records = TAbstractObject::Create<TLevelRecords>(kLevelRecordTables);
  records->SaveToFile(engine.get());
  for (const PlayerData& data : kPlayerData) {
    std::string saved = preferences.Read(data.file);
    // The level records share the highscores root with the high-score file.
    std::string root = std::string(data.file) == "users.dat" ? "userprofiles" : "highscores";
    // The three documents: what the game saved, a bare root, and a root holding only whitespace
    // and a comment.
    for (const std::string& xml : {Decipher(saved, FileKeys().*data.key), "<" + root + "/>",
                                   "<" + root + ">\n  <!-- none yet -->\n</" + root + ">"}) {
      SCOPED_TRACE(std::string(data.file) + ": " + xml);
      preferences.Write(data.file, Encipher(xml, FileKeys().*data.key));
      EXPECT_EQ(data.loadAndCount(engine.get()), 0);
      // An empty file of the right shape is not moved aside.
      EXPECT_TRUE(fs::exists(Pref(data.file)));
    }
  }
  // The streamed message is only evaluated when the check fails, so Lines()[0] is read only when a
  // warning exists.
  EXPECT_TRUE(warnings.Lines().empty()) << warnings.Lines()[0];
  // Only the three saved files are in the folder, so no damaged copy was made.
  EXPECT_EQ(std::distance(fs::directory_iterator(preferences.Path()), fs::directory_iterator()), 3);
}

// What is read is played; what is not is kept in a copy before the next save drops it.
TEST_F(DamagedPlayerFilesTest, WhatIsNotReadBesideWhatIsIsKeptInACopy) {
  for (const PlayerData& data : kPlayerData) {
    SCOPED_TRACE(data.file);
    std::string path = Pref(data.file);
    std::string bytes = Encipher(data.partlyRead, FileKeys().*data.key);
    preferences.Write(data.file, bytes);

    // At least one thing is read; the profiles file gives two players, Ann and Bo.
    EXPECT_GE(data.loadAndCount(engine.get()), 1);

    // The original stays in place and the copy holds the same bytes.
    EXPECT_EQ(preferences.Read(data.file), bytes);
    EXPECT_EQ(preferences.Read(std::string(data.file) + ".damaged"), bytes);
    ASSERT_FALSE(warnings.Lines().empty());
    const std::string& line = warnings.Lines().back();
    EXPECT_TRUE(Mentions(line, "warning: " + path + ": ")) << line;
    EXPECT_TRUE(Mentions(line,
                         " is not read, so the next save leaves it out; the file as it "
                         "was is copied to " +
                             path + ".damaged"))
        << line;
  }
  // The last warning comes from the records file, whose second top-level element is not read.
  EXPECT_TRUE(
      Mentions(warnings.Lines().back(), ": <highscores> beside the document element is not read"))
      << warnings.Lines().back();
  // A line each, and the reader's note on the second top-level element.
  ASSERT_EQ(warnings.Lines().size(), 4u);
  EXPECT_TRUE(Mentions(warnings.Lines()[0], ": <params> in <userprofile> is not read"))
      << warnings.Lines()[0];
  EXPECT_TRUE(Mentions(warnings.Lines()[1], ": <extra> in <recordtable> is not read"))
      << warnings.Lines()[1];
  // The records document's first element is 162 characters on one line, so the second highscores
  // begins at column 163.
  EXPECT_TRUE(Mentions(warnings.Lines()[2],
                       ": line 1, column 163: a second top-level element <highscores>"))
      << warnings.Lines()[2];
}

// Each new damage gets a fresh name, ".damaged", then "-2", then "-3", so an earlier copy is never
// overwritten.
TEST_F(DamagedPlayerFilesTest, ASecondDamageKeepsTheFirstCopy) {
  // Text that is not hex, so every load fails the same way.
  preferences.Write("users.dat", "first damage");
  kPlayerData[0].loadAndCount(engine.get());
  preferences.Write("users.dat", "second damage");
  kPlayerData[0].loadAndCount(engine.get());
  preferences.Write("users.dat", "third damage");
  kPlayerData[0].loadAndCount(engine.get());
  EXPECT_EQ(preferences.Read("users.dat.damaged"), "first damage");
  EXPECT_EQ(preferences.Read("users.dat.damaged-2"), "second damage");
  EXPECT_EQ(preferences.Read("users.dat.damaged-3"), "third damage");
  ASSERT_EQ(warnings.Lines().size(), 3u);
  EXPECT_TRUE(Mentions(warnings.Lines()[2], "moved aside to " + Pref("users.dat.damaged-3")));
}

TEST_F(DamagedPlayerFilesTest, AFileThatCannotBeMovedIsNeverSavedOver) {
  // Every move aside fails with EACCES, which the warning reports as "Permission denied".
  SetMoveAsideFaultHook([](const std::string&) { return EACCES; });
  preferences.Write("users.dat", "damaged, and stuck");
  Ref<TUserProfileCollection> profiles = TAbstractObject::Create<TUserProfileCollection>();
  profiles->LoadFromFile(engine.get());
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_TRUE(Mentions(warnings.Lines()[0], "could not be moved aside (Permission denied)"))
      << warnings.Lines()[0];
  EXPECT_TRUE(Mentions(warnings.Lines()[0], "not saved over in this run")) << warnings.Lines()[0];

  profiles->GetOrCreate("Ann");
  // Both saves leave the stuck file untouched and count no save, and no copy is made.
  profiles->SaveToFile(engine.get());
  profiles->SaveToFile(engine.get());
  EXPECT_EQ(preferences.Read("users.dat"), "damaged, and stuck");
  EXPECT_EQ(engine->preferenceSaves, 0);
  EXPECT_FALSE(fs::exists(Pref("users.dat.damaged")));

  // Other files are saved as usual.
  Ref<THighScores> scores = TAbstractObject::Create<THighScores>(kHighScoreTables);
  // The refusal holds only for users.dat; the high scores save and are counted.
  scores->SaveToFile(engine.get());
  EXPECT_EQ(engine->preferenceSaves, 1);
}

TEST_F(DamagedPlayerFilesTest, TablesFallBackToTheProgramFolderInTheSameRun) {
  // Only the two table kinds, indexes 1 and 2, because only they are read from the program folder
  // as well.
  for (int i = 1; i < 3; ++i) {
    const PlayerData& data = kPlayerData[i];
    preferences.Write(data.file, "damaged");
    program.Write(data.file, Encipher(data.validXml, FileKeys().*data.key));
    // The valid program copy loads after the damaged preferences file is moved aside, so the count
    // is 1 and each kind warns once.
    EXPECT_EQ(data.loadAndCount(engine.get()), 1) << data.file;
    EXPECT_EQ(preferences.Read(std::string(data.file) + ".damaged"), "damaged");
  }
  EXPECT_EQ(warnings.Lines().size(), 2u);
}

TEST_F(DamagedPlayerFilesTest, DamagedDefaultIsReportedAndLeftInPlace) {
  for (int i = 1; i < 3; ++i) {
    const PlayerData& data = kPlayerData[i];
    // Only the program folder holds this file, so the damaged default is what gets loaded.
    program.Write(data.file, "damaged default");
    warnings.Clear();
    EXPECT_EQ(data.loadAndCount(engine.get()), 0) << data.file;
    EXPECT_EQ(program.Read(data.file), "damaged default");
    // A damaged default is reported but never moved or copied.
    EXPECT_FALSE(fs::exists(program / (std::string(data.file) + ".damaged")));
    ASSERT_EQ(warnings.Lines().size(), 1u) << data.file;
    EXPECT_TRUE(Mentions(warnings.Lines()[0], program / data.file)) << warnings.Lines()[0];
    EXPECT_TRUE(Mentions(warnings.Lines()[0], "left in place")) << warnings.Lines()[0];
  }
}

TEST_F(DamagedPlayerFilesTest, LinksToOtherStoragesAreNotFollowed) {
  // A player file stands alone: an overlay would be read from anywhere and its object
  // saved back there.
  program.Write("elsewhere.xml", R"(<userprofiles><userprofile name="Planted"/></userprofiles>)");
  // The same spec is put on the root and on Ann, who is also marked as a template.
  std::string spec = "file=" + (program / "elsewhere.xml");
  preferences.Write("users.dat", Encipher("<userprofiles _outstorage=\"" + spec +
                                              "\"><userprofile name=\"Ann\" template=\"yes\" "
                                              "_outstorage=\"" +
                                              spec + "\"/></userprofiles>",
                                          FileKeys().userProfiles));
  Ref<TUserProfileCollection> profiles = TAbstractObject::Create<TUserProfileCollection>();
  profiles->LoadFromFile(engine.get());
  // Only Ann is loaded; the Planted profile from the linked file is not.
  EXPECT_EQ(profiles->Count(), 1);
  EXPECT_FALSE(profiles->GetItem(Variant("Planted")));
  profiles->SaveToFile(engine.get());
  // Saving writes nothing back to the linked file.
  EXPECT_EQ(program.Read("elsewhere.xml"),
            R"(<userprofiles><userprofile name="Planted"/></userprofiles>)");
  EXPECT_EQ(SavedXml("users.dat", FileKeys().userProfiles).find("_outstorage"), std::string::npos);
  ASSERT_EQ(warnings.Lines().size(), 1u);
  // The counts are per attribute: _outstorage on two elements, on the root and on Ann, and
  // template on one.
  EXPECT_EQ(warnings.Lines()[0], "warning: " + Pref("users.dat") +
                                     ": \"_outstorage\" (2 elements), \"template\" (1 element) "
                                     "dropped: a player's file leans on no other file and is saved "
                                     "nowhere else");
}

// Every shape of a players' file of which the game reads only a part: the part it does
// not take would be gone at the next save, so the file as it is goes to a copy first,
// named in a warning, and stays there whatever is saved after.
TEST_F(DamagedPlayerFilesTest, EveryPartTheReaderDoesNotTakeIsKeptInACopyBeforeASave) {
  // Ann is read whole in every shape, so she always loads and the damage lies only in Bo or in
  // what follows.
  const std::string ann = R"(<userprofile name="Ann"><params><param name="ShowHints" value="no"/>)"
                          R"(</params></userprofile>)";
  struct Shape {
    const char* what;
    std::string xml;
    const char* said;  // in the warning
  } shapes[] = {
      {"params nested one level deeper",
       "<userprofiles>" + ann +
           R"(<userprofile name="Bo"><params><params><param name="ShowHints" value="no"/>)"
           R"(</params></params></userprofile></userprofiles>)",
       "<params> in <params>"},
      {"a param named twice",
       "<userprofiles>" + ann +
           R"(<userprofile name="Bo"><params><param name="Volume" value="1"/>)"
           R"(<param name="volume" value="2"/></params></userprofile></userprofiles>)",
       "<param> named \"volume\" a second time in <params>"},
      {"a param without a name",
       "<userprofiles>" + ann +
           R"(<userprofile name="Bo"><params><param value="1"/></params></userprofile>)"
           R"(</userprofiles>)",
       "<param> without a name in <params>"},
      {"a param with a child element",
       "<userprofiles>" + ann +
           R"(<userprofile name="Bo"><params><param name="a" value="1"><note/></param>)"
           R"(</params></userprofile></userprofiles>)",
       "<note> in <param>"},
      {"a param with an unknown attribute",
       "<userprofiles>" + ann +
           R"(<userprofile name="Bo"><params><param name="a" value="1" since="2020"/>)"
           R"(</params></userprofile></userprofiles>)",
       "attribute \"since\" of <param>"},
      {"progress written as an element",
       "<userprofiles>" + ann +
           R"(<userprofile name="Bo"><datastorage><usergamedata Level="9"/></datastorage>)"
           R"(</userprofile></userprofiles>)",
       "<usergamedata> in <datastorage>"},
      {"a param whose value is text content",
       "<userprofiles>" + ann +
           R"(<userprofile name="Bo"><params><param name="a">yes</param></params>)"
           R"(</userprofile></userprofiles>)",
       "text in <param>"},
      {"everything after a zero byte",
       "<userprofiles>" + ann + std::string("</userprofiles>\0", 16) +
           R"(<userprofiles><userprofile name="Bo"/></userprofiles>)",
       "what follows a zero byte"},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    std::string path = Pref("users.dat");
    std::string bytes = Encipher(shape.xml, FileKeys().userProfiles);
    preferences.Write("users.dat", bytes);
    warnings.Clear();
    ResetWarnings();

    Ref<TUserProfileCollection> profiles = TAbstractObject::Create<TUserProfileCollection>();
    profiles->LoadFromFile(engine.get());
    EXPECT_TRUE(profiles->GetItem(Variant("Ann"))) << "what is read is played";
    EXPECT_EQ(preferences.Read("users.dat.damaged"), bytes);
    // An empty fallback keeps back() from being called on an empty list.
    const std::string line = warnings.Lines().empty() ? "" : warnings.Lines().back();
    EXPECT_TRUE(Mentions(line, "warning: " + path + ": ")) << line;
    EXPECT_TRUE(Mentions(line, shape.said)) << line;
    EXPECT_TRUE(Mentions(line, "the file as it was is copied to " + path + ".damaged")) << line;

    // Saving after adding Cy rewrites users.dat, but the copy stays as it was.
    profiles->GetOrCreate("Cy");
    profiles->SaveToFile(engine.get());
    EXPECT_EQ(preferences.Read("users.dat.damaged"), bytes) << "the copy outlives the save";
    // Removing the copy lets the next shape's copy take the plain ".damaged" name.
    fs::remove(path + ".damaged");
  }
}

// What the game writes itself is read whole: no copy, no warning.
TEST_F(DamagedPlayerFilesTest, WhatTheGameSavesIsReadWhole) {
  Ref<TUserProfileCollection> profiles = TAbstractObject::Create<TUserProfileCollection>();
  Ref<IUserProfile> ann = profiles->GetOrCreate("Ann");
  ann->GetParams()->SetValue("ShowHints", Variant("no"));
  ann->GetParams()->SetValue("Volume", Variant(3));
  // Storage with nested markup, which the save must write so that loading it back is not seen as
  // damage.
  ann->SetDataStorage(R"(<usergamedata Level="9"><case n="1"/></usergamedata>)");
  profiles->GetOrCreate("Bo");
  profiles->SetCurrent("Ann");
  profiles->SaveToFile(engine.get());

  Ref<TUserProfileCollection> again = TAbstractObject::Create<TUserProfileCollection>();
  again->LoadFromFile(engine.get());
  EXPECT_EQ(again->Count(), 2);
  // The message is streamed only on failure, so Lines()[0] is read only when a warning exists.
  EXPECT_TRUE(warnings.Lines().empty()) << warnings.Lines()[0];
  EXPECT_FALSE(fs::exists(Pref("users.dat.damaged")));
}
