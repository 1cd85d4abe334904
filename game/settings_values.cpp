#include "game/settings_values.h"

// Initialised data: the defaults hold from before the program starts.
constinit int32_t PlaySpeed = kDefaultPlaySpeed;
constinit uint8_t AlwaysHint = kDefaultAlwaysHint;
constinit uint8_t MinimizeToTray = kDefaultMinimizeToTray;
constinit uint8_t AlwaysOnTop = kDefaultAlwaysOnTop;
constinit uint8_t AlwaysPlayAgain = kDefaultAlwaysPlayAgain;
constinit int32_t PlayTime = kDefaultPlayTime;
constinit uint8_t PlaySoundOnStart = kDefaultPlaySoundOnStart;
std::string SoundFile = kDefaultSoundFile;  // before the application starts
constinit uint8_t PlayForFruits = kDefaultPlayForFruits;
constinit uint8_t PlayForGapShots = kDefaultPlayForGapShots;
