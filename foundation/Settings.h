#pragma once
// The program's settings: one object that the game's declarations fill once at start-up
// (Tv2DeclarationsInit), before anything reads it, and that is read only afterwards.
// EngineDeclarations.h and GameDeclarations.h name each value for its readers, read only;
// EditSettings is for the start-up and for tests that try another value (and put the old
// one back).

#include <cstdint>
#include <string>

struct TSettings {
  // The engine's.
  std::string startupParamsFileName = "data\\ini\\startupParams.ini";
  // The default language file; the start-up routine and the start-up parameters name
  // the game's.
  std::string languageFileName = "res:iniresource/default.lng";
  int32_t designWidth = 640;
  int32_t designHeight = 480;
  float minAspectRatio = 4.0f / 3.0f;
  float maxAspectRatio = 4.0f / 3.0f;
  uint16_t frameInterval = 8;
  uint16_t maxFrameStep = 500;
  int32_t musicFadeTime = 2000;
  int32_t musicPauseFadeTime = 350;
  int32_t musicResumeFadeTime = 500;
  int32_t soundFadeInTime = 350;
  int32_t soundStopFadeTime = 350;
  double floatPrecision = 0.001;
  std::string gameFileName;
  std::string makerFolderName = "OstrelGames";
  std::string defaultApplicationCaption = "OstrelGames";
  std::string preferenceFolderName = "OstrelGames";
  bool windowDoubleClicks = true;

  // The game shell's.
  std::string globalOptionsFileName = "options.dat";
  bool globalOptionsInFile = true;
  bool loadWidgetsWithGameScreen = true;
  std::string registryKeyPath = "Software\\OstrelGames";
  std::string mirroredOptionNames;
  std::string highScoresFileName = "highscores.dat";
  std::string highScoreTableParams;
  std::string levelRecordsFileName = "records.dat";
  std::string levelRecordTableParams;
  std::string userProfilesFileName = "users.dat";
  std::string newUserCaptionKey = "%CreateNewUser%";
};

const TSettings& Settings();
// The start-up's (and a test's) way to change a value. Once the game has started the
// settings are read only: a call then stops the program, naming the mistake.
TSettings& EditSettings();
// The game has started: from now on the settings are only read.
void SealSettings();
