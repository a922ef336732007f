/*
 * Holds one TSettings object with its member defaults and hands it out in two ways: Settings for
 * reading and EditSettings for writing. EditSettings works only until SealSettings is called;
 * after that it prints a message to stderr and aborts. The named references at the end alias
 * single fields, so a reader sees whatever start-up wrote through EditSettings. The order of calls
 * is: edit, then seal, then read only.
 */
#include "foundation/Settings.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/EngineDeclarations.h"
#include "foundation/GameDeclarations.h"

namespace {

// The only instance. Settings, EditSettings and every named reference below all reach this same
// object.
TSettings settings;
// Only SealSettings sets this, and nothing here clears it, so sealing cannot be undone.
bool sealed = false;

}  // namespace

const TSettings& Settings() {
  return settings;
}

// This returns the same object that Settings returns, so an edit is seen at once by every reader
// and by every alias below.
TSettings& EditSettings() {
  if (sealed) {
    std::fputs("settings are read only once the game has started\n", stderr);
    // abort cannot be caught, so no handler can swallow a late edit and let the program run on.
    std::abort();
  }
  return settings;
}

void SealSettings() {
  sealed = true;
}

// The names of the declarations headers. Each is bound to its field by its address alone, a
// constant, so it is bound before any code runs, whatever the order of initialisation.
const std::string& StartupParamsFileName = settings.startupParamsFileName;
const std::string& LanguageFileName = settings.languageFileName;
const int32_t& DesignWidth = settings.designWidth;
const int32_t& DesignHeight = settings.designHeight;
const float& MinAspectRatio = settings.minAspectRatio;
const float& MaxAspectRatio = settings.maxAspectRatio;
const uint16_t& FrameInterval = settings.frameInterval;
const uint16_t& MaxFrameStep = settings.maxFrameStep;
const int32_t& MusicFadeTime = settings.musicFadeTime;
const int32_t& MusicPauseFadeTime = settings.musicPauseFadeTime;
const int32_t& MusicResumeFadeTime = settings.musicResumeFadeTime;
const int32_t& SoundFadeInTime = settings.soundFadeInTime;
const int32_t& SoundStopFadeTime = settings.soundStopFadeTime;
const double& FloatPrecision = settings.floatPrecision;
const std::string& GameFileName = settings.gameFileName;
const std::string& MakerFolderName = settings.makerFolderName;
const std::string& DefaultApplicationCaption = settings.defaultApplicationCaption;
const std::string& PreferenceFolderName = settings.preferenceFolderName;
const bool& WindowDoubleClicks = settings.windowDoubleClicks;

const std::string& GlobalOptionsFileName = settings.globalOptionsFileName;
const bool& GlobalOptionsInFile = settings.globalOptionsInFile;
const bool& LoadWidgetsWithGameScreen = settings.loadWidgetsWithGameScreen;
const std::string& RegistryKeyPath = settings.registryKeyPath;
const std::string& MirroredOptionNames = settings.mirroredOptionNames;
const std::string& HighScoresFileName = settings.highScoresFileName;
const std::string& HighScoreTableParams = settings.highScoreTableParams;
const std::string& LevelRecordsFileName = settings.levelRecordsFileName;
const std::string& LevelRecordTableParams = settings.levelRecordTableParams;
const std::string& UserProfilesFileName = settings.userProfilesFileName;
const std::string& NewUserCaptionKey = settings.newUserCaptionKey;
