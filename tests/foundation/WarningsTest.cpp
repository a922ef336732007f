#include <gtest/gtest.h>

#include "foundation/Warnings.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningCapture.h"

TEST(Warnings, LineNamesTheFileThenWhatWasDropped) {
  EXPECT_EQ(FormatWarning("data\\ini\\a.ini", "resource \"x\": no such file"),
            "warning: data\\ini\\a.ini: resource \"x\": no such file");
  EXPECT_EQ(FormatWarning("", "no file"), "warning: no file");
}

TEST(Warnings, EachDistinctLineIsSaidOncePerRun) {
  WarningCapture capture;
  Warn("a.xml", "type \"ghost\" is not registered");
  Warn("a.xml", "type \"ghost\" is not registered");
  Warn("b.xml", "type \"ghost\" is not registered");
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0], "warning: a.xml: type \"ghost\" is not registered");
  EXPECT_EQ(capture.Lines()[1], "warning: b.xml: type \"ghost\" is not registered");
}

TEST(Warnings, ResetLetsALineBeSaidAgain) {
  WarningCapture capture;
  Warn("a.xml", "bad");
  ResetWarnings();
  Warn("a.xml", "bad");
  EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST(Warnings, ALineWithoutAFileNamesTheFileBeingRead) {
  WarningCapture capture;
  {
    TWarningFileScope outer("data\\ini\\a.ini");
    Warn({}, "x");
    {
      TWarningFileScope inner("data\\scenes\\b.xml");
      Warn({}, "y");
      Warn("c.xml", "z");
    }
    Warn({}, "w");
  }
  Warn({}, "v");
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"warning: data\\ini\\a.ini: x",
                                      "warning: data\\scenes\\b.xml: y", "warning: c.xml: z",
                                      "warning: data\\ini\\a.ini: w", "warning: v"}));
}

// With the author's sources known, a file of the program folder is named by the source the
// build made it from; what has no source there keeps the name the data gives it.
TEST(Warnings, AFileIsNamedByItsSourceWhenTheSourcesAreKnown) {
  TempFolder sources;
  for (const char* file : {"ini/Tavelor2.xml", "ini/scenes.ini", "scenes/atelier.xml",
                           "lang/default.lng", "highscores.xml", "ini/notes.ini.txt"})
    sources.Write(file, "<a/>");
  SetWarningSourceFolder(sources.Path().string() + "/");
  const std::string folder = sources.Path().string();
  struct Case {
    const char* file;
    std::string named;
  } cases[] = {
      {"data\\ini\\Tavelor2.ini", folder + "/ini/Tavelor2.xml"},  // enciphered from the XML
      {"DATA/ini/scenes.ini", folder + "/ini/scenes.ini"},        // copied as it is
      {"data\\scenes\\atelier.xml", folder + "/scenes/atelier.xml"},
      {"lang\\default.lng", folder + "/lang/default.lng"},
      {"highscores.dat", folder + "/highscores.xml"},
      {"users.dat", "users.dat"},                              // the player's: no source
      {"data\\images\\ghost.png", "data\\images\\ghost.png"},  // made by the build
      {"data\\ini\\notes.ini", "data\\ini\\notes.ini"},
      {"/tmp/elsewhere.xml", "/tmp/elsewhere.xml"},
      {"%apppath%data\\ini\\Tavelor2.ini", "%apppath%data\\ini\\Tavelor2.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(WarningFileName(c.file), c.named) << c.file;
  WarningCapture capture;
  Warn("data\\ini\\Tavelor2.ini", "line 3, column 5: bad");
  SetWarningSourceFolder("");
  Warn("data\\ini\\Tavelor2.ini", "line 3, column 5: bad");
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{
                                 "warning: " + folder + "/ini/Tavelor2.xml: line 3, column 5: bad",
                                 "warning: data\\ini\\Tavelor2.ini: line 3, column 5: bad"}));
}
