/*
 * Tests the text translator and the loading of language files. ExpandText replaces each %key%
 * marker with a variable whose name matches exactly, or else with a table string matched in any
 * case, and expands the result again. %% reads as one percent sign, and a lone percent sign stays
 * as written. Self-reference is cut off by a depth limit and a length limit. The LanguageFiles
 * fixture points the program folder and the settings' language file at a temporary folder, then
 * restores both and clears the loaded strings, so no test sees another's table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/EngineDeclarations.h"
#include "foundation/GameDeclarations.h"
#include "foundation/MultiLanguages.h"
#include "foundation/ResourceReader.h"
#include "foundation/XMLStorage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningCapture.h"

namespace {

// Builds the smallest document LoadLanguage reads: a language element whose id is also its name,
// around a strings element.
std::string LanguageFile(const std::string& id, const std::string& strings) {
  return "<language id=\"" + id + "\" name=\"" + id + "\"><strings>" + strings +
         "</strings></language>";
}

// One table entry: the name attribute is the key that a %key% marker looks up.
std::string Entry(const std::string& key, const std::string& text) {
  return "<string name=\"" + key + "\">" + text + "</string>";
}

// A hex marker reads as the C library's error text for that code, so 0x2 gives strerror(2). The
// markers 0x0 and 0xabc expand to nothing, and an unknown key also expands to nothing.
TEST(Translation, PercentSignsKeysAndVariables) {
  TMultiLanguages translator;
  translator.SetString("greeting", "Hello, %player%");
  translator.SetString("NAME", "from the table");
  translator.SetString("padded", "  spaced  ");
  translator.SetString("nested", "[%greeting%]");
  translator.SetVariable("player", "Ann");
  translator.SetVariable("name", "variable");

  struct Case {
    const char* text;
    bool trim;
    std::string expected;
  } cases[] = {
      {"100%", false, "100%"},
      {"50%%", false, "50%"},
      {"%%%%", false, "%%"},
      {"a % b", false, "a % b"},
      {"%name%", false, "variable"},
      {"%NAME%", false, "from the table"},  // variables match their exact case
      {"%Greeting%", false, "Hello, Ann"},
      {"%nested%!", false, "[Hello, Ann]!"},
      {"<%unknown%>", false, "<>"},
      {"%padded%", false, "  spaced  "},
      {"%padded%", true, "spaced"},
      {"%0x0%", false, ""},
      {"%0x2%", false, std::strerror(2)},
      {"%0xabc%", false, ""},
      {"", false, ""},
  };
  // Trim applies to the expanded result: "%padded%" gives "spaced" only when trim is true.
  for (const Case& c : cases)
    EXPECT_EQ(translator.ExpandText(c.text, c.trim), c.expected) << c.text;

  // Setting "PLAYER" replaces the "player" variable in any case and takes its new spelling. The
  // %player% inside greeting then matches no variable exactly and no table key, so it reads as
  // nothing.
  translator.SetVariable("PLAYER", "Bob");  // replaces, without case
  EXPECT_EQ(translator.ExpandText("%greeting%"), "Hello, ")
      << "the variable is now named PLAYER, and the table has no \"player\"";
  EXPECT_EQ(translator.ExpandText("%PLAYER%"), "Bob");
}

// "%self%" grows by one 'x' at each level up to kMaxExpansionDepth, and the innermost marker is
// left as written. The a/b cycle comes back unchanged. "wide" would grow eightfold per level, so
// only the length cap, with some slack, bounds it.
TEST(Translation, KeysThatLeadBackToThemselvesEnd) {
  TMultiLanguages translator;
  translator.SetString("self", "x%self%");
  translator.SetString("a", "%b%");
  translator.SetString("b", "%a%");
  translator.SetString("wide", "%wide%%wide%%wide%%wide%%wide%%wide%%wide%%wide%");

  std::string self = translator.ExpandText("%self%");
  EXPECT_EQ(self, std::string(TMultiLanguages::kMaxExpansionDepth, 'x') + "%self%");
  EXPECT_EQ(translator.ExpandText("(%a%)"), "(%a%)");
  EXPECT_LE(translator.ExpandText("%wide%").size(), TMultiLanguages::kMaxExpandedLength + 1000);
  // GetString expands its table text too, so the stored "x%self%" comes back as a run of x's.
  EXPECT_EQ(translator.GetString("self").substr(0, 3), "xxx");
}

class LanguageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFile_ = LanguageFileName;
    savedFolder_ = ProgramFolder();
    SetProgramFolder(folder.Path().string());
    EditSettings().languageFileName = folder / "default.lng";
  }
  void TearDown() override {
    EditSettings().languageFileName = savedFile_;
    SetProgramFolder(savedFolder_);
    MultiLanguages()->ClearStrings();
  }
  TempFolder folder;

 private:
  std::string savedFile_, savedFolder_;
};

TEST_F(LanguageFiles, TheChosenLanguageOverridesTheDefaultKeyByKey) {
  folder.Write("default.lng",
               LanguageFile("en", Entry("CreateNewUser", "Create new player") +
                                      Entry("Quit", "Quit") + Entry("OnlyDefault", "kept")));
  folder.Write("Languages/de.lng",
               LanguageFile("de", Entry("Quit", "Beenden") + Entry("", "ignored")));

  // An empty id loads only the default file, whose id is "en".
  ASSERT_TRUE(LoadLanguage(""));
  EXPECT_EQ(GetLanguageId(), "en");
  EXPECT_EQ(TranslateText("%Quit%"), "Quit");
  EXPECT_EQ(NewUserCaption(), "Create new player");

  // The "de" file from the Languages folder replaces only the keys it has; OnlyDefault still comes
  // from the default file.
  ASSERT_TRUE(LoadLanguage("de"));
  EXPECT_EQ(GetLanguageId(), "de");
  EXPECT_EQ(TranslateText("%Quit% / %OnlyDefault%"), "Beenden / kept");

  // A damaged file and a key no file has are said once each, naming the files.
  WarningCapture warnings;
  // The damaged file fails to parse, but LoadLanguage still succeeds because the default file
  // loads.
  folder.Write("Languages/broken.lng", "<language><strings><string");
  ASSERT_TRUE(LoadLanguage("broken")) << "the default file still loads";
  // The missing key reads as nothing on both lookups, yet its warning is given only once, which is
  // why two warning lines are expected.
  EXPECT_EQ(TranslateText("%Quit% %Missing%"), "Quit ");
  EXPECT_EQ(TranslateText("%Missing%"), "");
  ASSERT_EQ(warnings.Lines().size(), 2u);
  EXPECT_EQ(warnings.Lines()[0].rfind("warning: %apppath%Languages\\broken.lng: does not parse", 0),
            0u)
      << warnings.Lines()[0];
  EXPECT_EQ(warnings.Lines()[1], "warning: " + (folder / "default.lng") +
                                     ": no text for the key \"Missing\" in " +
                                     (folder / "default.lng") + "; it reads as nothing");
  // A language with no file at all still loads the default, so the call succeeds.
  EXPECT_TRUE(LoadLanguage("absent"));
}

// A default file without a strings element, or no default file at all, makes LoadLanguage fail,
// and every marker then expands to nothing.
TEST_F(LanguageFiles, WithoutStringsNothingLoads) {
  folder.Write("default.lng", "<language id=\"x\"/>");
  EXPECT_FALSE(LoadLanguage(""));
  EditSettings().languageFileName = folder / "missing.lng";
  EXPECT_FALSE(LoadLanguage(""));
  EXPECT_EQ(TranslateText("%anything%"), "");
}

}  // namespace
