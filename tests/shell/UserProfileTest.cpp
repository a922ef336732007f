/*
 * Checks how the user profile collection saves to and loads from users.dat in the preferences
 * folder, and how it handles bad content in that file. Each test either builds profiles in memory
 * or writes an enciphered users.dat with Encipher and the profile key. It then calls LoadFromFile
 * or SaveToFile with the fixture's engine and compares the profiles, the stored text and the
 * captured warnings. A name used more than once makes the loader copy the file to
 * users.dat.damaged, and if that copy fails the collection does not save over the file in that
 * run.
 */
#include <cerrno>
#include <string>
#include <vector>

#include "foundation/XMLStorage.h"
#include "shell/UserProfile.h"
#include "tests/shell/PlayerDataTestSupport.h"

namespace {

// Each call gives a new empty collection, so a test that reloads reads into a different object
// from the one that saved.
Ref<TUserProfileCollection> Profiles() {
  return TAbstractObject::Create<TUserProfileCollection>();
}

// Feeds XML text straight into the collection's LoadObject, skipping users.dat and its cipher, so
// the test sees exactly the elements it wrote.
void LoadXml(TUserProfileCollection& profiles, const std::string& xml) {
  Ref<IHierStorageRoot> storage = LoadXmlStorageFromText(xml);
  ASSERT_TRUE(storage);
  storage->LoadObject(&profiles);
}

}  // namespace

// The empty body adds nothing, so every test here shares PlayerDataTest's setup.
class UserProfileTest : public PlayerDataTest {};

TEST_F(UserProfileTest, RoundTripUnderTheRealKeyAndWithoutOne) {
  // Markup, entities, both quote kinds and multi-byte characters must survive a save and a load
  // byte for byte, so the datastorage text has to be escaped on writing and restored on reading.
  const std::string progress = "<usergamedata level=\"3\" note='a &amp; b'/> \"quoted\" & é ✓ 日本";
  // Two passes: one with the key set and one with it cleared. The same value is assigned before
  // saving and used below to decipher, so both directions of each pass use one key.
  for (const std::string& key : {std::string("913064vbsw8n[571k06tyc"), std::string()}) {
    keys.keys.userProfiles = key;
    Ref<TUserProfileCollection> profiles = Profiles();
    Ref<IUserProfile> ann = profiles->GetOrCreate("Ann");
    ann->GetParams()->SetValue("ShowHints", Variant("yes"));
    ann->SetDataStorage(progress);
    profiles->GetOrCreate("Bö");  // nothing stored yet
    profiles->SetCurrent("Ann");
    profiles->SaveToFile(engine.get());

    std::string text = preferences.Read("users.dat");
    // Only the keyed pass is deciphered; the other pass must already be plain XML.
    std::string xml = key.empty() ? text : Decipher(text, key);
    if (!key.empty()) {
      // find_first_not_of returns npos only when every character is an upper-case hex digit, CR or
      // LF, so the enciphered file carries no raw XML.
      EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF\r\n"), std::string::npos);
    }
    // find and rfind are equal only when "<datastorage" occurs at most once, so Ann's data is
    // written once and Bö, who has none, gets no element. Two occurrences would give find < rfind.
    EXPECT_EQ(xml.find("<datastorage"), xml.rfind("<datastorage")) << "one data storage: " << xml;
    // Bö is written with its name as given and an empty params element and nothing else.
    EXPECT_NE(xml.find("<userprofile name=\"Bö\"><params/></userprofile>"), std::string::npos)
        << xml;

    Ref<TUserProfileCollection> loaded = Profiles();
    loaded->LoadFromFile(engine.get());
    // The key is streamed on failure so the report shows which pass went wrong.
    ASSERT_EQ(loaded->Count(), 2) << key;
    ASSERT_TRUE(loaded->GetCurrent());
    EXPECT_EQ(loaded->GetCurrent()->GetName(), "Ann");
    EXPECT_EQ(loaded->GetCurrent()->GetDataStorage(), progress);
    EXPECT_EQ(loaded->GetCurrent()->GetParams()->GetValue("ShowHints").ToString(), "yes");
    // The profile that was never given data reads back with an empty data string, not with a
    // missing one.
    EXPECT_EQ(loaded->GetItem(Variant(1))->GetDataStorage(), "");
  }
  // Both passes together must produce no warning.
  EXPECT_TRUE(warnings.Lines().empty());
}

// A progress that names another file loses that name as the profile is read, so a run
// that never plays it (one that stops at the main menu) does not save it back.
TEST_F(UserProfileTest, ProgressNamingOtherFilesIsCleanedWhenTheProfileIsRead) {
  // Escapes only <, > and double quotes. The three progress texts below contain no & or ', so the
  // datastorage element holds their raw XML escaped exactly once.
  auto escaped = [](std::string text) {
    std::string out;
    for (char c : text)
      out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
  };
  const std::string leaning =
      R"(<usergamedata Level="50" _outstorage="file={data\ini\Tavelor2.ini}">)"
      R"(<cases><case name="c1" template="yes"/></cases></usergamedata>)";
  const std::string wordsOnly = R"(<usergamedata note="a template, an _outstorage"/>)";
  const std::string noXml = R"(level 50 _outstorage="x)";
  // Writes the enciphered file directly rather than through SaveToFile, so the loader meets
  // progress that a save would not produce.
  preferences.Write(
      "users.dat",
      Encipher("<userprofiles><userprofile name=\"Ann\"><datastorage>" + escaped(leaning) +
                   "</datastorage></userprofile><userprofile name=\"Bo\"><datastorage>" +
                   escaped(wordsOnly) +
                   "</datastorage></userprofile><userprofile name=\"Cy\">"
                   "<datastorage>" +
                   escaped(noXml) + "</datastorage></userprofile></userprofiles>",
               FileKeys().userProfiles));
  Ref<TUserProfileCollection> profiles = Profiles();
  profiles->LoadFromFile(engine.get());
  ASSERT_EQ(profiles->Count(), 3);
  EXPECT_EQ(profiles->GetItem(Variant("Ann"))->GetDataStorage(),
            R"(<usergamedata Level="50"><cases><case name="c1"/></cases></usergamedata>)");
  EXPECT_EQ(profiles->GetItem(Variant("Bo"))->GetDataStorage(), wordsOnly);
  EXPECT_EQ(profiles->GetItem(Variant("Cy"))->GetDataStorage(), noXml);
  // One warning, for Ann only, names each dropped attribute with the number of elements it was
  // removed from.
  EXPECT_EQ(warnings.Lines(),
            std::vector<std::string>{
                "warning: users.dat: player \"Ann\": progress: \"_outstorage\" (1 element), "
                "\"template\" (1 element) dropped: a player's file leans on no other file and is "
                "saved nowhere else"});

  // A save right after loading carries the cleaned text, so nothing from the dropped attributes
  // reaches the file.
  profiles->SaveToFile(engine.get());
  std::string saved = SavedXml("users.dat", FileKeys().userProfiles);
  // Searches for the escaped form, because inside datastorage a double quote is written as &quot;.
  EXPECT_EQ(saved.find("_outstorage=&quot;file"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("template=&quot;yes"), std::string::npos) << saved;
  // After the warnings are cleared, a reload of what was just saved must say nothing, which shows
  // the saved file is clean.
  warnings.Clear();
  Profiles()->LoadFromFile(engine.get());
  EXPECT_TRUE(warnings.Lines().empty());
}

TEST_F(UserProfileTest, CurrentNameThatNamesNobodyLeavesNoCurrentProfile) {
  Ref<TUserProfileCollection> profiles = Profiles();
  // The current name "Zed" matches no profile.
  LoadXml(*profiles, R"(<userprofiles current_user_profile_name="Zed">)"
                     R"(<userprofile name="Ann"/></userprofiles>)");
  EXPECT_EQ(profiles->Count(), 1);
  EXPECT_FALSE(profiles->GetCurrent());
  // Lower-case "ann" finds "Ann", so lookup by name ignores case.
  profiles->SetCurrent("ann");
  ASSERT_TRUE(profiles->GetCurrent());
  // A name that matches nobody, here the empty one, clears the current profile.
  profiles->SetCurrent("");
  EXPECT_FALSE(profiles->GetCurrent());
}

TEST_F(UserProfileTest, ANameMetAgainKeepsTheFirstProfileAndACopyOfTheFile) {
  // Ann at level 50 first, then again (in another case) at level 2, and Bo twice.
  const std::string xml =
      R"(<userprofiles current_user_profile_name="Ann">)"
      R"(<userprofile name="Ann"><params><param name="a" value="1"/></params>)"
      R"(<datastorage>level 50</datastorage></userprofile>)"
      R"(<userprofile name="Bo"/>)"
      R"(<userprofile name="ANN"><params><param name="b" value="2"/></params>)"
      R"(<datastorage>level 2</datastorage></userprofile>)"
      R"(<userprofile name="Bo"><datastorage>late</datastorage></userprofile></userprofiles>)";
  // The enciphered bytes are kept so the .damaged copy can be compared with them exactly.
  const std::string file = Encipher(xml, FileKeys().userProfiles);
  preferences.Write("users.dat", file);
  Ref<TUserProfileCollection> profiles = Profiles();
  profiles->LoadFromFile(engine.get());

  // ANN is the same name as Ann in another case, so four elements give two profiles.
  ASSERT_EQ(profiles->Count(), 2);
  Ref<IUserProfile> ann = profiles->GetCurrent();
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->GetName(), "Ann");
  EXPECT_EQ(ann->GetParams()->GetValue("a").ToString(), "1");
  // The later ANN's param b is not merged into the first Ann.
  EXPECT_TRUE(ann->GetParams()->GetValue("b").IsClear());
  EXPECT_EQ(ann->GetDataStorage(), "level 50");
  // The first Bo has no data, and the later Bo's "late" is dropped rather than merged.
  EXPECT_EQ(profiles->GetItem(Variant("Bo"))->GetDataStorage(), "");
  // Lists the names as written in the later elements, in file order, each name once.
  EXPECT_EQ(profiles->DuplicateNames(), (std::vector<std::string>{"ANN", "Bo"}));

  // The file as it was stays readable beside it, and the warning says so.
  EXPECT_EQ(preferences.Read("users.dat.damaged"), file);
  // The path in the warning is the full one, built with preferences / "users.dat".
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_EQ(warnings.Lines()[0], "warning: " + (preferences / "users.dat") +
                                     ": players \"ANN\", \"Bo\" are named more than once: only "
                                     "the first of each name is kept; the file as it was is "
                                     "copied to " +
                                     (preferences / "users.dat.damaged"));

  // What is saved from now on is what the game plays: the first of each.
  profiles->SaveToFile(engine.get());
  // The save keeps current_user_profile_name and writes Bo with an empty params element, because
  // it writes the profiles in memory, not the elements that were read.
  EXPECT_EQ(SavedXml("users.dat", FileKeys().userProfiles),
            R"(<userprofiles current_user_profile_name="Ann">)"
            R"(<userprofile name="Ann"><params><param name="a" value="1"/></params>)"
            R"(<datastorage>level 50</datastorage></userprofile>)"
            R"(<userprofile name="Bo"><params/></userprofile></userprofiles>)");
  // Saving leaves the copy made at load time untouched.
  EXPECT_EQ(preferences.Read("users.dat.damaged"), file);
}

TEST_F(UserProfileTest, ANameMetAgainInAFileThatCannotBeCopiedIsNotSavedOver) {
  const std::string file = Encipher(R"(<userprofiles><userprofile name="Ann"/>)"
                                    R"(<userprofile name="Ann"/></userprofiles>)",
                                    FileKeys().userProfiles);
  preferences.Write("users.dat", file);
  // The hook makes every move aside fail with ENOSPC, and the warning shows the matching system
  // message.
  SetMoveAsideFaultHook([](const std::string&) { return ENOSPC; });
  Ref<TUserProfileCollection> profiles = Profiles();
  profiles->LoadFromFile(engine.get());
  EXPECT_EQ(profiles->Count(), 1);
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_NE(warnings.Lines()[0].find("could not be copied aside (No space left on device), so "
                                     "it is not saved over in this run"),
            std::string::npos)
      << warnings.Lines()[0];
  profiles->SaveToFile(engine.get());
  // Neither users.dat nor any other preference file is written, and the file keeps its original
  // bytes, duplicates included.
  EXPECT_EQ(engine->preferenceSaves, 0);
  EXPECT_EQ(preferences.Read("users.dat"), file);
}

TEST_F(UserProfileTest, DeletingTheCurrentProfileLeavesNone) {
  Ref<TUserProfileCollection> profiles = Profiles();
  profiles->GetOrCreate("Ann");
  profiles->GetOrCreate("Bob");
  profiles->SetCurrent("Bob");
  // Deleting a profile that is not current keeps the current one.
  profiles->Delete(Variant("Ann"));
  ASSERT_TRUE(profiles->GetCurrent());
  EXPECT_EQ(profiles->GetCurrent()->GetName(), "Bob");
  // Variant(0) deletes by position. Bob, the only profile left, is current, so deleting him clears
  // the current profile.
  profiles->Delete(Variant(0));
  EXPECT_FALSE(profiles->GetCurrent());
  EXPECT_EQ(profiles->Count(), 0);
  // Without a current profile the file has no attribute for it.
  profiles->GetOrCreate("Cid");
  profiles->SaveToFile(engine.get());
  // Without a current profile the root element has no current_user_profile_name attribute.
  EXPECT_EQ(SavedXml("users.dat", FileKeys().userProfiles),
            "<userprofiles><userprofile name=\"Cid\"><params/></userprofile></userprofiles>");
}

TEST_F(UserProfileTest, NoFileNoPlayersAndNoFallbackToTheProgramFolder) {
  // users.dat exists only in the program folder. Loading reads only the preferences folder, so it
  // finds no players and gives no warning about a missing file.
  program.Write("users.dat", Encipher(R"(<userprofiles><userprofile name="Ann"/></userprofiles>)",
                                      FileKeys().userProfiles));
  Ref<TUserProfileCollection> profiles = Profiles();
  profiles->LoadFromFile(engine.get());
  EXPECT_EQ(profiles->Count(), 0);
  EXPECT_TRUE(warnings.Lines().empty());
}

// A file of thousands of copies of one name, or of many names each twice, says each name
// once and only the first few; a name that holds control characters reaches the terminal
// as escapes.
TEST_F(UserProfileTest, AWarningAboutNamesMetAgainListsAFewOfThemPrintably) {
  std::string xml = "<userprofiles>";
  // 20000 copies of one name whose &#27; character reference puts a control character into it.
  for (int i = 0; i < 20000; ++i) xml += R"(<userprofile name="Ann&#27;[2J"/>)";
  // 40 more names, each written twice.
  for (int i = 0; i < 40; ++i)
    for (int copy = 0; copy < 2; ++copy)
      xml += "<userprofile name=\"P" + std::to_string(i) + "\"/>";
  xml += "</userprofiles>";
  preferences.Write("users.dat", Encipher(xml, FileKeys().userProfiles));
  Ref<TUserProfileCollection> profiles = Profiles();
  profiles->LoadFromFile(engine.get());
  // 1 + 40 = 41 distinct names survive.
  EXPECT_EQ(profiles->Count(), 41);
  ASSERT_EQ(warnings.Lines().size(), 1u);
  // 41 repeated names: the first five in file order are listed, followed by "and 36 more" (41 -
  // 5). The control character is shown as \x1B.
  EXPECT_EQ(warnings.Lines()[0], "warning: " + (preferences / "users.dat") +
                                     ": players \"Ann\\x1B[2J\", \"P0\", \"P1\", \"P2\", \"P3\" "
                                     "and 36 more are named more than once: only the first of "
                                     "each name is kept; the file as it was is copied to " +
                                     (preferences / "users.dat.damaged"));
}
