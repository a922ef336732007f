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

// A warning is one line of text for a terminal: names read from a player's file may hold
// escape sequences, line breaks or bytes that are no UTF-8, and none of it reaches the
// terminal as it is.
TEST(Warnings, WhatATerminalWouldObeyIsWrittenAsEscapes) {
  struct Case {
    std::string what;
    std::string said;
  } cases[] = {
      {"player \"\x1B]0;owned\x07\x1B[2J\"", "player \"\\x1B]0;owned\\x07\\x1B[2J\""},
      {"two\nlines\r\tand\x7F", "two\\x0Alines\\x0D\\x09and\\x7F"},
      {"C1 \xC2\x9B[31m", "C1 \\u009B[31m"},           // the one-character CSI
      {"lone \x9B and \xC3", "lone \\x9B and \\xC3"},  // no UTF-8
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2 \xC2\xA0",
       "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2 \xC2\xA0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatWarning("users.dat", c.what), "warning: users.dat: " + c.said) << c.said;
  EXPECT_EQ(FormatWarning("dir\x1B/users.dat", "x"), "warning: dir\\x1B/users.dat: x");
}

TEST(Warnings, OneLineDoesNotGrowWithWhatItLists) {
  std::string names;
  for (int i = 0; i < 20000; ++i) names += "\"Ann\", ";
  const std::string line = FormatWarning("users.dat", "players " + names + "are named twice");
  EXPECT_LT(line.size(), 2100u);
  EXPECT_EQ(line.rfind("warning: users.dat: players \"Ann\", \"Ann\"", 0), 0u);
  EXPECT_NE(line.find(" more bytes of this warning are not shown)"), std::string::npos) << line;
  // Cut between characters, never inside one.
  std::string wide;
  for (int i = 0; i < 1000; ++i) wide += "\xC3\xA9";
  const std::string cut = FormatWarning("f", wide);
  const size_t kept = cut.find(" ...");
  ASSERT_NE(kept, std::string::npos);
  EXPECT_EQ((kept - std::string("warning: f: ").size()) % 2, 0u);
}
