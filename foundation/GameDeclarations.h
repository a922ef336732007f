#pragma once
// The game shell's settings by name, read only: fields of the one settings object
// (foundation/Settings.h) that the game's declarations fill at start-up.

#include <string>

#include "foundation/Settings.h"

extern const std::string& GlobalOptionsFileName;
extern const std::string& GlobalOptionsKey;
extern const bool& GlobalOptionsInFile;
extern const bool& LoadWidgetsWithGameScreen;
extern const std::string& RegistryKeyPath;
extern const std::string& MirroredOptionNames;
extern const std::string& HighScoresFileName;
extern const std::string& HighScoresKey;
extern const std::string& HighScoreTableParams;
extern const std::string& LevelRecordsFileName;
extern const std::string& LevelRecordsKey;
extern const std::string& LevelRecordTableParams;
extern const std::string& UserProfilesFileName;
extern const std::string& UserProfilesKey;
extern const std::string& NewUserCaptionKey;
