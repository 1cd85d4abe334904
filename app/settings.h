// The settings file's keys that hold the ten options of the program (game/settings_values.h), and
// loading and saving them.
#pragma once

#include <cstdint>
#include <string>

#include "app/settings_store.h"
#include "game/settings_values.h"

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
    {"SPEED", "PlaySpeed:", SettingRule::Speed, kDefaultPlaySpeed, nullptr, &SettingValues::playSpeed, nullptr},
    {"GENERAL", "AlwaysHint:", SettingRule::Flag, kDefaultAlwaysHint, nullptr, &SettingValues::alwaysHint, nullptr},
    {"GENERAL", "MinimizeToTray:", SettingRule::Flag, kDefaultMinimizeToTray, nullptr, &SettingValues::minimizeToTray, nullptr},
    {"GENERAL", "AlwaysOnTop:", SettingRule::Flag, kDefaultAlwaysOnTop, nullptr, &SettingValues::alwaysOnTop, nullptr},
    {"AUTO-PLAY", "AlwaysPlayAgain:", SettingRule::Flag, kDefaultAlwaysPlayAgain, nullptr, &SettingValues::alwaysPlayAgain,
     nullptr},
    {"AUTO-PLAY", "PlayTime:", SettingRule::Number, kDefaultPlayTime, nullptr, &SettingValues::playTime, nullptr},
    {"SOUND", "PlaySoundOnStart2:", SettingRule::Flag, kDefaultPlaySoundOnStart, nullptr, &SettingValues::playSoundOnStart,
     nullptr},
    {"SOUND", "SoundFile:", SettingRule::Text, 0, kDefaultSoundFile, nullptr, &SettingValues::soundFile},
    {"GAME", "fruits", SettingRule::Flag, kDefaultPlayForFruits, nullptr, &SettingValues::playForFruits, nullptr},
    {"GAME", "gapshot", SettingRule::Flag, kDefaultPlayForGapShots, nullptr, &SettingValues::playForGapShots, nullptr},
};

// The defaults of the table.
SettingValues DefaultSettingValues();

// Reads every entry in table order and applies the load rules: each entry's rule, then
// AlwaysPlayAgain on when PlayTime needs it (app/play_again.h).
SettingValues ReadSettingValues(const SettingsStore& store);

// Writes every entry in table order, changed or not: numbers in decimal, flags as 0 or 1, the
// text unchanged.
void WriteSettingValues(SettingsStore& store, const SettingValues& values);

// The whole settings file that holds the values, as WriteSettingValues writes it into an empty
// file: every entry in table order, CR LF line ends. Scripts and tests give the program its
// settings with it.
std::string SettingsFileText(const SettingValues& values);

// Makes the values the process-wide settings (flags as 0 or 1).
void ApplySettingValues(const SettingValues& values);

// The process-wide settings as one record.
SettingValues CurrentSettingValues();

// The loader: the settings become what the store holds after the load rules. The main dialog
// calls it with a CConfig at start-up and after the options dialog's OK.
void LoadSettings(const SettingsStore& store);
