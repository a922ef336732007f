#include "foundation/Settings.h"

#include "foundation/EngineDeclarations.h"
#include "foundation/GameDeclarations.h"

namespace {

TSettings settings;

}  // namespace

const TSettings& Settings() {
  return settings;
}

TSettings& EditSettings() {
  return settings;
}

// The names of the declarations headers. Each is bound to its field by its address alone, a
// constant, so it is bound before any code runs, whatever the order of initialisation.
const std::string& StartupParamsFileName = settings.startupParamsFileName;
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
const std::string& EngineFileKey = settings.engineFileKey;
const std::string& MakerFolderName = settings.makerFolderName;
const std::string& DefaultApplicationCaption = settings.defaultApplicationCaption;
const std::string& PreferenceFolderName = settings.preferenceFolderName;
const bool& WindowDoubleClicks = settings.windowDoubleClicks;

const std::string& GlobalOptionsFileName = settings.globalOptionsFileName;
const std::string& GlobalOptionsKey = settings.globalOptionsKey;
const bool& GlobalOptionsInFile = settings.globalOptionsInFile;
const bool& LoadWidgetsWithGameScreen = settings.loadWidgetsWithGameScreen;
const std::string& RegistryKeyPath = settings.registryKeyPath;
const std::string& MirroredOptionNames = settings.mirroredOptionNames;
const std::string& HighScoresFileName = settings.highScoresFileName;
const std::string& HighScoresKey = settings.highScoresKey;
const std::string& HighScoreTableParams = settings.highScoreTableParams;
const std::string& LevelRecordsFileName = settings.levelRecordsFileName;
const std::string& LevelRecordsKey = settings.levelRecordsKey;
const std::string& LevelRecordTableParams = settings.levelRecordTableParams;
const std::string& UserProfilesFileName = settings.userProfilesFileName;
const std::string& UserProfilesKey = settings.userProfilesKey;
const std::string& NewUserCaptionKey = settings.newUserCaptionKey;
