// The ten options of the program as process-wide values of the user-interface thread, and their
// defaults. The reader and the play controller read them; the settings file's loader in app/
// (app/settings.h, whose key table takes its defaults from here) writes them.
//
// Before the first load they hold the defaults: the same values the loader gives a file that lacks
// them and the options dialog's "Default" button shows.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kDefaultPlaySpeed = 2;
inline constexpr uint8_t kDefaultAlwaysHint = 1;
inline constexpr uint8_t kDefaultMinimizeToTray = 0;
inline constexpr uint8_t kDefaultAlwaysOnTop = 1;
inline constexpr uint8_t kDefaultAlwaysPlayAgain = 1;
// The PlayTime index that never stops a run; every index below it is a limit.
inline constexpr int32_t PlayTimeNeverStop = 6;

inline constexpr int32_t kDefaultPlayTime = PlayTimeNeverStop;
inline constexpr uint8_t kDefaultPlaySoundOnStart = 0;
inline constexpr char kDefaultSoundFile[] = "Glimmerix.wav";
inline constexpr uint8_t kDefaultPlayForFruits = 0;
inline constexpr uint8_t kDefaultPlayForGapShots = 0;

// Pace of autoplay, 1 (fastest) .. 10: the autoplay tick is re-armed after PlaySpeed x 301 ms.
extern int32_t PlaySpeed;
// Flags, 0 or 1 after a load; readers test them for non-zero.
extern uint8_t AlwaysHint;
extern uint8_t MinimizeToTray;
extern uint8_t AlwaysOnTop;
extern uint8_t AlwaysPlayAgain;
// Play-time limit of an autoplay run as an index: 0..5 = 1, 2, 4, 8, 16, 24 hours, PlayTimeNeverStop.
// Any other value loads unchanged (-1 is what the options dialog writes without a selection).
extern int32_t PlayTime;
extern uint8_t PlaySoundOnStart;
// The WAV file of the start-up sound; a name without a drive is relative to the program's directory.
extern std::string SoundFile;
extern uint8_t PlayForFruits;
extern uint8_t PlayForGapShots;
