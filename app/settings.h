// The ten options of the program and the settings file's keys that hold them.
//
// The settings are process-wide values of the user-interface thread; before the first load they
// hold the defaults of SettingKeys, the same values the loader gives a file that lacks them and the
// options dialog's "Default" button shows.
#pragma once

#include <cstdint>
#include <string>

#include "app/settings_store.h"

// Pace of autoplay, 1 (fastest) .. 10: the autoplay tick is re-armed after PlaySpeed x 301 ms.
extern int32_t PlaySpeed;
// Flags, 0 or 1 after a load; readers test them for non-zero.
extern uint8_t AlwaysHint;
extern uint8_t MinimizeToTray;
extern uint8_t AlwaysOnTop;
extern uint8_t AlwaysPlayAgain;
// Play-time limit of an autoplay run as an index: 0..5 = 1, 2, 4, 8, 16, 24 hours, 6 = never stop.
// Any other value loads unchanged (-1 is what the options dialog writes without a selection).
extern int32_t PlayTime;
extern uint8_t PlaySoundOnStart;
// The WAV file of the start-up sound; a name without a drive is relative to the program's directory.
extern std::string SoundFile;
extern uint8_t PlayForFruits;
extern uint8_t PlayForGapShots;

// The ten values as one record: what a load reads before it becomes the settings, and what the
// options dialog writes (flags as 0 or 1).
struct SettingValues {
    int32_t playSpeed = 0;
    int32_t alwaysHint = 0;
    int32_t minimizeToTray = 0;
    int32_t alwaysOnTop = 0;
    int32_t alwaysPlayAgain = 0;
    int32_t playTime = 0;
    int32_t playSoundOnStart = 0;
    std::string soundFile;
    int32_t playForFruits = 0;
    int32_t playForGapShots = 0;
};

// What a load does with an entry's value.
enum class SettingRule {
    Number,  // an integer, loaded unchanged
    Speed,   // an integer; below 1 or above 10 it becomes the default
    Flag,    // non-zero = on (1)
    Text,    // text, loaded unchanged
};

// One entry of the settings file. Key strings carry their trailing colon where they have one.
struct SettingKey {
    const char* section;
    const char* key;
    SettingRule rule;
    int32_t defaultNumber;             // Number, Speed, Flag
    const char* defaultText;           // Text
    int32_t SettingValues::*number;    // Number, Speed, Flag
    std::string SettingValues::*text;  // Text
};

// Every entry, in the order the file is read and written. Loading, saving and the defaults all
// come from this one table.
inline constexpr SettingKey SettingKeys[] = {
    {"SPEED", "PlaySpeed:", SettingRule::Speed, 2, nullptr, &SettingValues::playSpeed, nullptr},
    {"GENERAL", "AlwaysHint:", SettingRule::Flag, 1, nullptr, &SettingValues::alwaysHint, nullptr},
    {"GENERAL", "MinimizeToTray:", SettingRule::Flag, 0, nullptr, &SettingValues::minimizeToTray, nullptr},
    {"GENERAL", "AlwaysOnTop:", SettingRule::Flag, 1, nullptr, &SettingValues::alwaysOnTop, nullptr},
    {"AUTO-PLAY", "AlwaysPlayAgain:", SettingRule::Flag, 1, nullptr, &SettingValues::alwaysPlayAgain, nullptr},
    {"AUTO-PLAY", "PlayTime:", SettingRule::Number, 6, nullptr, &SettingValues::playTime, nullptr},
    {"SOUND", "PlaySoundOnStart2:", SettingRule::Flag, 0, nullptr, &SettingValues::playSoundOnStart, nullptr},
    {"SOUND", "SoundFile:", SettingRule::Text, 0, "Glimmerix.wav", nullptr, &SettingValues::soundFile},
    {"GAME", "fruits", SettingRule::Flag, 0, nullptr, &SettingValues::playForFruits, nullptr},
    {"GAME", "gapshot", SettingRule::Flag, 0, nullptr, &SettingValues::playForGapShots, nullptr},
};

// The PlayTime index that never stops a run; below it a run has a limit, which ends the run by
// clearing AlwaysPlayAgain, so a load turns AlwaysPlayAgain on.
constexpr int32_t PlayTimeNeverStop = 6;

// The defaults of the table.
SettingValues DefaultSettingValues();

// Reads every entry in table order and applies the load rules: each entry's rule, then
// AlwaysPlayAgain on when PlayTime < 6.
SettingValues ReadSettingValues(const SettingsStore& store);

// Writes every entry in table order, changed or not: numbers in decimal, flags as 0 or 1, the
// text unchanged.
void WriteSettingValues(SettingsStore& store, const SettingValues& values);

// Makes the values the process-wide settings (flags as 0 or 1).
void ApplySettingValues(const SettingValues& values);

// The process-wide settings as one record.
SettingValues CurrentSettingValues();

// The loader: the settings become what the store holds after the load rules. The main dialog
// calls it with a CConfig at start-up and after the options dialog's OK.
void LoadSettings(const SettingsStore& store);
