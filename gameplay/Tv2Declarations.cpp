/*
 * Fills the shared settings with this game's values and lends the engine its file keys, once per
 * process. The data-file names are backslash paths relative to the game folder. The high-score and
 * level-record table parameters are built as text, each from two tables named "0" and "1".
 */
#include "gameplay/Tv2Declarations.h"

#include "foundation/FileKeys.h"
#include "foundation/Settings.h"

const std::string DefaultScenarioFileName = "data\\ini\\scenarios\\default.ini";
const std::string ScenesFileName = "data\\ini\\scenes.ini";
const std::string CategoriesFileName = "data\\ini\\categories.ini";
const std::string ParticipantsFileName = "data\\ini\\participants.ini";

namespace {

// Each table declares at most ten records of four fields; for example, HighScoreTable("0") starts
// with "\record_table={name=0\max_records=10\" and closes with the record structure in braces.
std::string HighScoreTable(const std::string& name) {
  return "\\record_table={name=" + name + "\\max_records=10\\" + "record_structure={param=" +
         "Score" + "\\param=" + "Player" + "\\param=" + "Level" + "\\param=" + "Const" + "}}";
}

std::string LevelRecordTable(const std::string& name) {
  return "\\level_record_table={name=" + name + "}";
}

// Keys of the enciphered files; a file written under one key reads back only with it.
const TFileKeys& GameFileKeys() {
  // The function-local static lives for the whole program, so the pointer given to LendFileKeys
  // stays valid after Tv2DeclarationsInit returns.
  static const TFileKeys keys{
      .engine = "k4wz8qe1vn-7tj3hm0d",
      .globalOptions = "p2xg9c0rw5ly7ke3q1nbzu",
      .highScores = "58m207xjdkaufwjb31cnwz",
      .levelRecords = "zt41ka[wmcuyeb07d5rxfv",
      .userProfiles = "913064vbsw8n[571k06tyc",
  };
  return keys;
}

}  // namespace

void Tv2DeclarationsInit() {
  static bool done = false;
  // The flag makes every call after the first return at once, so the settings are written only
  // once.
  if (done) return;
  done = true;
  TSettings& s = EditSettings();

  s.designWidth = 1024;
  s.designHeight = 768;
  s.minAspectRatio = 4.0f / 3.0f;
  // The allowed aspect range runs from 4:3 (about 1.333) up to the 1366 by 768 shape (about
  // 1.779).
  s.maxAspectRatio = 1366.0f / 768.0f;
  s.floatPrecision = 0.01;
  s.gameFileName = "data\\ini\\Tavelor2.ini";
  s.defaultApplicationCaption = "tavelor2";
  s.preferenceFolderName = "Tavelor2";
  s.windowDoubleClicks = false;

  s.registryKeyPath = "Software\\OstrelGames\\Tavelor2\\";
  // Each name sits between semicolons, including the first and the last.
  s.mirroredOptionNames = ";FullScreenMode;WideScreenMode;MusicVolume;SoundVolume;";
  s.highScoreTableParams = HighScoreTable("0") + HighScoreTable("1");
  s.levelRecordTableParams = LevelRecordTable("0") + LevelRecordTable("1");
  s.userProfilesFileName = "users.dat";
  LendFileKeys(&GameFileKeys());
}
