#pragma once
// The game shell's settings by name, read only: fields of the one settings object
// (foundation/Settings.h) that the game's declarations fill at start-up. The keys of the
// enciphered files are the game's own, lent through FileKeys().

#include <string>

#include "foundation/FileKeys.h"
#include "foundation/Settings.h"

extern const std::string& GlobalOptionsFileName;
extern const bool& GlobalOptionsInFile;
extern const bool& LoadWidgetsWithGameScreen;
extern const std::string& RegistryKeyPath;
extern const std::string& MirroredOptionNames;
extern const std::string& HighScoresFileName;
extern const std::string& HighScoreTableParams;
extern const std::string& LevelRecordsFileName;
extern const std::string& LevelRecordTableParams;
extern const std::string& UserProfilesFileName;
extern const std::string& NewUserCaptionKey;
