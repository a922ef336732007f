#pragma once
// The engine's settings by name, read only: fields of the one settings object
// (foundation/Settings.h) that the game's declarations fill at start-up. The key of the
// engine's enciphered files is the game's own, lent through FileKeys().

#include <cstdint>
#include <string>

#include "foundation/FileKeys.h"
#include "foundation/Settings.h"

extern const std::string& StartupParamsFileName;
extern const std::string& LanguageFileName;
extern const int32_t& DesignWidth;
extern const int32_t& DesignHeight;
extern const float& MinAspectRatio;
extern const float& MaxAspectRatio;
extern const uint16_t& FrameInterval;
extern const uint16_t& MaxFrameStep;
extern const int32_t& MusicFadeTime;
extern const int32_t& MusicPauseFadeTime;
extern const int32_t& MusicResumeFadeTime;
extern const int32_t& SoundFadeInTime;
extern const int32_t& SoundStopFadeTime;
extern const double& FloatPrecision;
extern const std::string& GameFileName;
extern const std::string& MakerFolderName;
extern const std::string& DefaultApplicationCaption;
extern const std::string& PreferenceFolderName;
extern const bool& WindowDoubleClicks;
